#pragma once
// A manager stepped by hand, with the platform log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/tween/TweenManager.h"

namespace quillo::platform::testing {

class TweenFixture : public ::testing::Test {
protected:
    struct Logged {
        LogType type;
        std::string text;
    };

    void SetUp() override {
        _log.SetSink([this](LogType type, std::string_view text) {
            logs.push_back({type, std::string(text)});
        });
        _log.SetConsole(false);
    }

    // n frames of dt seconds, scaled and real time alike.
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            tweens.Update(dt, dt);
            now += dt;
        }
    }
    void Step(float dt) { Run(1, dt); }

    int Count(LogType type) const {
        int n = 0;
        for (const auto& entry : logs)
            n += entry.type == type ? 1 : 0;
        return n;
    }

private:
    // The tweens write through the Log facade; this fixture's logger is the one bound while it lives.
    Logger _log;
    LogScope _logScope{_log};

protected:
    TweenManager tweens;
    std::vector<Logged> logs;
    double now = 0.0;  // seconds stepped so far
};

}  // namespace quillo::platform::testing
