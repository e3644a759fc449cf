#include <emscripten.h>

#include "platform/Browser.h"
#include "platform/Log.h"

namespace {

// The address reaches the page as a string argument, never as script text.
EM_JS(void, quillo_open_page_js, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

}  // namespace

namespace quillo::platform {

bool SystemBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("browser: not a web address, not opened");
        return false;
    }
    const std::string address(url);
    quillo_open_page_js(address.c_str());
    return true;
}

}  // namespace quillo::platform
