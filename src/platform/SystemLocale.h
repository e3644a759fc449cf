#pragma once
// The languages the user prefers, most preferred first, as SDL reads them from the desktop's settings
// (LC_ALL, LC_MESSAGES, LANG, LANGUAGE): "zh_CN", "en_US", "de".

#include <string>
#include <vector>

namespace quillo::platform {

std::vector<std::string> PreferredLocales();

}  // namespace quillo::platform
