#pragma once
// Time sources. Game code asks the clock, never the operating system, so tests and tools can run on a
// manual clock that moves only when told.

#include <cstdint>

namespace quillo::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Real seconds since the application started; unaffected by the game's time scale.
    virtual double RealtimeSinceStartup() const = 0;
    // Wall-clock time: Unix milliseconds, UTC.
    virtual int64_t UnixMillis() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double RealtimeSinceStartup() const override;
    int64_t UnixMillis() const override;

private:
    int64_t _startNanos;
};

// Moves only when told. The wall clock moves along with the real-time clock.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixMillis = 1767225600000 /* 2026-01-01 00:00:00 UTC */)
        : _unixMillis(unixMillis) {}
    double RealtimeSinceStartup() const override { return _seconds; }
    int64_t UnixMillis() const override { return _unixMillis + static_cast<int64_t>(_seconds * 1000.0); }

    void Advance(double seconds) { _seconds += seconds; }
    // Sets the wall clock without moving the real-time clock.
    void SetUnixMillis(int64_t unixMillis) {
        _unixMillis = unixMillis - static_cast<int64_t>(_seconds * 1000.0);
    }

private:
    double _seconds = 0.0;
    int64_t _unixMillis;
};

}  // namespace quillo::platform
