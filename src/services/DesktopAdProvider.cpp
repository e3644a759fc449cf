/*
 * Answers advert requests on a timer instead of from an advert network. Each call reads the
 * current context's overrides to decide whether an advert is ready and how it ends. A rewarded
 * request puts up a card, and a delayed TimeManager callback removes it and then answers; an
 * interstitial answers before the call returns.
 */
#include "services/DesktopAdProvider.h"

#include <string>

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "services/AdPlaces.h"
#include "timing/TimeManager.h"
#include "ui/UIKit.h"
#include "ui/UIMgr.h"
#include "util/AdOverrides.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using namespace uikit;

// Gives a copy, with defaults when there is no context or it holds no overrides, so callers need
// no null check.
AdOverrides Overrides() {
    if (!GameContext::HasCurrent()) return {};
    const AdOverrides* o = GameContext::Current().Find<AdOverrides>();
    return o ? *o : AdOverrides{};
}

// The card standing in for the advert: a dark screen that swallows touches, a panel naming it.
platform::SceneObject* BuildCard(std::string_view placement) {
    // With no super layer there is no card, but ShowRewardedVideo still waits and answers.
    platform::SceneObject* layer = UIMgr::SuperRoot();
    if (!layer) return nullptr;
    platform::Scene& scene = GameContext::Current().Runtime().scene();
    platform::SceneObject& card = AddFill(scene, layer, DesktopAdProvider::kCardName)->sceneObject();
    AddImage(card, {palette::kMask.r, palette::kMask.g, palette::kMask.b, 0.92f});
    platform::SceneObject* panel = AddPanel(scene, &card, "Root", {820.0f, 520.0f});
    platform::SceneObject* body = panel->Find("Body");
    AddText(AddCentred(scene, body, "Title", {700.0f, 120.0f}, {0.0f, 120.0f})->sceneObject(), "Advert",
            font::kTitle, palette::kInk);
    AddText(AddCentred(scene, body, "Placement", {700.0f, 90.0f}, {0.0f, 0.0f})->sceneObject(),
            std::string(placement), font::kSmall, palette::kInk);
    AddText(AddCentred(scene, body, "Note", {740.0f, 90.0f}, {0.0f, -120.0f})->sceneObject(),
            "A short advert plays here", font::kSmall, palette::kInk);
    return &card;
}

}  // namespace

bool DesktopAdProvider::IsInterstitialReady() {
    return Overrides().interstitial != AdOverrides::Interstitial::None;
}

bool DesktopAdProvider::IsRewardedVideoReady() {
    return Overrides().rewarded != AdOverrides::Rewarded::None;
}

void DesktopAdProvider::ShowInterstitial(std::string_view, Done done) {
    if (done) done(IsInterstitialReady() ? kAdSucc : kAdFail);
}

void DesktopAdProvider::ShowRewardedVideo(std::string_view placement, Done done) {
    if (!IsRewardedVideoReady()) {
        if (done) done(kAdFail);
        return;
    }
    // Fixed when the card goes up: overrides changed during the wait do not alter this answer.
    const bool succeeds = Overrides().rewarded != AdOverrides::Rewarded::Fail;
    platform::Ref<platform::SceneObject> card(BuildCard(placement));
    TimeManager::SetupInvoke(kCardSeconds, [card, succeeds, done = std::move(done)] {
        // The card may have gone with its layer by now, so it is looked up again. It is destroyed
        // before the answer, which may open something else.
        if (platform::SceneObject* c = card.Get()) GameContext::Current().Runtime().scene().Destroy(c);
        if (done) done(succeeds ? kAdSucc : kAdFail);
    });
}

}  // namespace quillo
