#pragma once
// What the analytics report about the machine: its kind of hardware and its operating system.

#include <string>

namespace quillo::platform {

// "x86_64 desktop" and the like.
std::string DeviceModelText();
// "Linux 6.1.0-13-amd64".
std::string OsVersionText();

}  // namespace quillo::platform
