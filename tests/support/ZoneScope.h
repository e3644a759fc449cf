#pragma once
// Runs with the process time zone set to a POSIX zone text (no zone database needed), restored after.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quillo::test {

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> _old;
};

}  // namespace quillo::test
