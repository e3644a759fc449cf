/*
 * Copies SDL's locale list into owned strings and frees it; without a list the result is empty.
 */
#include "platform/SystemLocale.h"

#include <SDL.h>

namespace quillo::platform {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // An entry with a null language ends the array.
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) +
                      (l->country ? std::string("_") + l->country : std::string{}));
    SDL_free(locales);
    return out;
}

}  // namespace quillo::platform
