#include <emscripten.h>

#include "platform/Browser.h"
#include "platform/Log.h"

namespace quillo::platform {

bool SystemBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("browser: not a web address, not opened");
        return false;
    }
    const std::string address(url);
    // The address reaches the page as a string argument, never as script text.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
}

}  // namespace quillo::platform
