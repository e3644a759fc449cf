/*
 * Turns panel names into template paths and registers panel factories under them.
 */
#include "screens/MainPanels.h"

#include <utility>

namespace quillo {

// "Home" becomes "MainPanel/HomePanel".
std::string MainPanelPath(std::string_view name) {
    return std::string(kMainPanelPrefix) + std::string(name) + "Panel";
}

void RegisterMainPanel(platform::Resources& resources, std::string_view name,
                       platform::Resources::Factory factory) {
    resources.RegisterTemplate(MainPanelPath(name), std::move(factory));
}

void RegisterMainPanelPlaceholder(platform::Resources& resources, std::string_view name,
                                  platform::Resources::Factory factory) {
    // An existing template is left alone, so a module's panel survives whichever of the two
    // registrations comes first.
    const std::string path = MainPanelPath(name);
    if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, std::move(factory));
}

}  // namespace quillo
