/*
 * Keeps one sound player and one text lookup per game context and forwards calls to whichever is
 * set at that moment, so a context must be installed first.
 */
#include "ui/UISeams.h"

#include "util/GameContext.h"

namespace quillo {
namespace {
struct UISeamState {
    UIAudio::Player player;
    UILanguage::Lookup lookup;
};

UISeamState& State() {
    return GameContext::Current().Get<UISeamState>();
}
}  // namespace

void UIAudio::SetPlayer(Player player) {
    State().player = std::move(player);
}

void UIAudio::PlaySound(std::string_view key) {
    const Player player = State().player;  // the player may replace itself
    if (player) player(key);
}

void UILanguage::SetLookup(Lookup lookup) {
    State().lookup = std::move(lookup);
}

std::string UILanguage::Get(std::string_view key, const std::vector<std::string>& params) {
    // Copied like the player above, so a lookup that calls SetLookup does not destroy itself while
    // running.
    const Lookup lookup = State().lookup;
    return lookup ? lookup(key, params) : std::string(key);
}

}  // namespace quillo
