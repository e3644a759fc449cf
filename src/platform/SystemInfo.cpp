/*
 * Both texts are built afresh from uname at each call; should uname fail, a fixed word is returned
 * instead.
 */
#include "platform/SystemInfo.h"

#include <sys/utsname.h>

namespace quillo::platform {

std::string DeviceModelText() {
    utsname name{};
    if (uname(&name) != 0) return "desktop";
    return std::string(name.machine) + " desktop";
}

std::string OsVersionText() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace quillo::platform
