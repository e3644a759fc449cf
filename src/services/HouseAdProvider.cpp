/*
 * Shows the game's own offers as adverts, one card at a time. A show request checks the overrides,
 * dismisses a card still up, takes the next offer, builds the scene objects and attaches a
 * HouseAdCard that owns the answer from then on. That card keeps the time, calls back on its first
 * frame so that the impression is reported, and answers when it ends or is closed. The provider
 * keeps a reference to the card for the time left and for Cancel. The offers are loaded on first
 * use and shared by both kinds of advert.
 */
#include "services/HouseAdProvider.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "res/ResMgr.h"
#include "services/AdPlaces.h"
#include "services/HouseAdCard.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UIMgr.h"
#include "util/AdOverrides.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using namespace uikit;
using platform::SceneObject;

// Looked up on each call, so a change of overrides takes effect at the next question or advert.
AdOverrides Overrides() {
    if (!GameContext::HasCurrent()) return {};
    const AdOverrides* o = GameContext::Current().Find<AdOverrides>();
    return o ? *o : AdOverrides{};
}

std::vector<HouseAd> BuiltInAds() {
    return {
        {"endless", "Endless lines", "Past the last chapter the rails go on: a fresh board every time."},
        {"chapter", "A new chapter", "New stations, new cars, new puzzles. Your next chapter is waiting."},
        {"hard", "A hard level", "Think you have it all worked out? A star-locked level is waiting for you."},
    };
}

constexpr glm::vec4 kSky{0.62f, 0.82f, 0.93f, 1.0f};
constexpr glm::vec4 kHill{0.55f, 0.76f, 0.42f, 1.0f};
constexpr glm::vec4 kHillFar{0.70f, 0.84f, 0.55f, 1.0f};
constexpr glm::vec4 kRail{0.45f, 0.33f, 0.25f, 1.0f};
constexpr glm::vec4 kSleeper{0.66f, 0.47f, 0.30f, 1.0f};
constexpr glm::vec4 kCar{0.93f, 0.42f, 0.33f, 1.0f};
constexpr glm::vec4 kEngine{0.28f, 0.50f, 0.73f, 1.0f};
constexpr glm::vec4 kWheel{0.25f, 0.20f, 0.18f, 1.0f};

void Box(platform::Scene& scene, SceneObject* parent, const std::string& name, glm::vec2 size, glm::vec2 at,
         glm::vec4 colour) {
    AddImage(AddCentred(scene, parent, name, size, at)->sceneObject(), colour, false);
}

// A little railway: hills, a track with sleepers, an engine pulling two cars.
void AddPicture(platform::Scene& scene, SceneObject* parent) {
    SceneObject& pic = AddCentred(scene, parent, "Picture", {820.0f, 420.0f}, {0.0f, 150.0f})->sceneObject();
    AddImage(pic, kSky, false);
    Box(scene, &pic, "HillFar", {500.0f, 150.0f}, {-160.0f, -60.0f}, kHillFar);
    Box(scene, &pic, "Hill", {520.0f, 120.0f}, {150.0f, -90.0f}, kHill);
    Box(scene, &pic, "Ground", {820.0f, 110.0f}, {0.0f, -155.0f}, kHill);
    // Eleven sleepers 75 apart, from x = -375 to 375, centred on the picture.
    for (int i = 0; i < 11; ++i)
        Box(scene, &pic, "Sleeper" + std::to_string(i), {26.0f, 56.0f}, {-375.0f + 75.0f * i, -140.0f},
            kSleeper);
    Box(scene, &pic, "RailTop", {820.0f, 10.0f}, {0.0f, -122.0f}, kRail);
    Box(scene, &pic, "RailBottom", {820.0f, 10.0f}, {0.0f, -158.0f}, kRail);
    const float carY = -60.0f;
    Box(scene, &pic, "Engine", {170.0f, 110.0f}, {200.0f, carY}, kEngine);
    Box(scene, &pic, "Chimney", {34.0f, 50.0f}, {250.0f, carY + 75.0f}, kWheel);
    Box(scene, &pic, "Car1", {150.0f, 90.0f}, {20.0f, carY - 10.0f}, kCar);
    Box(scene, &pic, "Car2", {150.0f, 90.0f}, {-150.0f, carY - 10.0f}, kCar);
    // Two wheels a vehicle: i = 0 to 3 gives x = -195, -120, -45 and 30, under Car2 and Car1. The
    // last two are moved on by 60 to 165 and 240, under the wider engine. Moving a vehicle means
    // changing these numbers too.
    for (int i = 0; i < 6; ++i)
        Box(scene, &pic, "Wheel" + std::to_string(i), {36.0f, 36.0f},
            {-195.0f + 75.0f * i + (i > 3 ? 60.0f : 0.0f), -112.0f}, kWheel);
}

// What the show methods need of a built card. A null card means that nothing was built, and the
// other two are then null as well.
struct Built {
    SceneObject* card = nullptr;
    SceneObject* close = nullptr;
    platform::ui::Text* countdown = nullptr;
};

Built BuildCard(const char* name, const HouseAd& ad, std::string_view note) {
    Built built;
    SceneObject* layer = UIMgr::SuperRoot();
    if (!layer) return built;
    platform::Scene& scene = GameContext::Current().Runtime().scene();
    SceneObject& card = AddFill(scene, layer, name)->sceneObject();
    AddImage(card, {palette::kMask.r, palette::kMask.g, palette::kMask.b, 0.94f});
    SceneObject* panel = AddPanel(scene, &card, "Root", {900.0f, 1240.0f});
    SceneObject* body = panel->Find("Body");
    AddLabel(scene, body, "Badge", {300.0f, 60.0f}, {-270.0f, 560.0f}, "Advert", font::kSmall, palette::kInk);
    AddPicture(scene, body);
    AddLabel(scene, body, "Title", {800.0f, 110.0f}, {0.0f, -140.0f}, ad.title, font::kTitle,
             palette::kHeaderEdge);
    platform::ui::Text* text =
        AddLabel(scene, body, "Text", {780.0f, 230.0f}, {0.0f, -310.0f}, ad.text, font::kBody, palette::kInk);
    (void)text;
    AddLabel(scene, body, "Note", {780.0f, 80.0f}, {0.0f, -460.0f}, note, font::kSmall, palette::kInk);
    built.countdown = AddLabel(scene, body, "Countdown", {600.0f, 80.0f}, {0.0f, -540.0f}, "", font::kButton,
                               palette::kYesShade);
    // A child of the panel and not of its body, so that it can be pinned to the panel's corner
    // below.
    ButtonShape close = AddButtonShape(scene, panel, "closeButton", {112.0f, 112.0f}, {0.0f, 0.0f},
                                       palette::kNo, palette::kNoShade, "X");
    if (auto* rect = close.object->GetComponent<platform::ui::RectTransform>()) {
        // Both anchors at (1, 1) hold the button to the top right corner; the offset then brings
        // it 30 units in and 30 down, whatever the panel's size.
        rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetAnchoredPosition({-30.0f, -30.0f});
    }
    built.card = &card;
    built.close = close.object;
    return built;
}

}  // namespace

std::vector<HouseAd> LoadHouseAds() {
    const std::optional<std::string> text = ResMgr::LoadText(HouseAdProvider::kTablePath, ".json");
    if (!text) {
        platform::Log::Warning("ads: no house advert table; the built-in adverts show");
        return BuiltInAds();
    }
    // With exceptions off, malformed text gives a discarded value that is not an array, so it ends
    // in the built-in adverts like an empty list.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    std::vector<HouseAd> ads;
    if (json.is_array()) {
        for (const nlohmann::json& entry : json) {
            if (!entry.is_object()) continue;
            // A missing key and a value that is not a string both read as empty. Title and text
            // are required, so such an entry is dropped below; an empty kind is let through.
            const auto field = [&](const char* key) {
                const auto it = entry.find(key);
                return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            HouseAd ad{field("kind"), field("title"), field("text")};
            if (ad.title.empty() || ad.text.empty()) continue;
            ads.push_back(std::move(ad));
        }
    }
    // The result is never empty, and NextAd relies on that when it divides by the size.
    if (ads.empty()) {
        platform::Log::Warning(std::string("ads: ") + HouseAdProvider::kTablePath +
                               " holds no advert (a list of {kind, title, text}); the built-in adverts show");
        return BuiltInAds();
    }
    return ads;
}

bool HouseAdProvider::IsInterstitialReady() {
    const AdOverrides o = Overrides();
    return !o.off && o.interstitial != AdOverrides::Interstitial::None;
}

bool HouseAdProvider::IsRewardedVideoReady() {
    const AdOverrides o = Overrides();
    return !o.off && o.rewarded != AdOverrides::Rewarded::None;
}

// Takes the offers in turn for both kinds together: with three of them the shows use 0, 1, 2, 0
// and so on. The reference points into _ads, so the list must not change while a card is being
// built from it.
const HouseAd& HouseAdProvider::NextAd() {
    if (_ads.empty()) _ads = LoadHouseAds();
    const HouseAd& ad = _ads[_next % _ads.size()];
    ++_next;
    return ad;
}

// Runs from the card's first update, not from the show call, so a card dismissed before that
// reports no impression.
void HouseAdProvider::Report(AdKind kind, std::string_view placement) {
    if (!onImpression) return;
    AdImpressionData data;
    data.AdsType = kind == AdKind::Rewarded       ? "Rewarded"
                   : kind == AdKind::Interstitial ? "Interstitial"
                                                  : "Banner";
    data.Mediation = "house";
    data.AdUnit = kind == AdKind::Rewarded ? "house-rewarded" : "house-interstitial";
    data.Value = 0.0;  // the game's own content earns nothing
    data.Precision = "exact";
    data.Placement = std::string(placement);
    data.CurrencyCode = "USD";
    onImpression(kind, data);
}

void HouseAdProvider::ShowInterstitial(std::string_view placement, Done done) {
    if (!IsInterstitialReady()) {
        if (done) done(kAdFail);
        return;
    }
    // Only one card may be up. The earlier one is dismissed without calling its answer, and this
    // happens after the readiness check, so a refused request leaves it alone.
    Cancel();
    // NextAd runs before BuildCard, so the turn is used up even when there is no layer to build
    // on.
    const Built built = BuildCard(kInterstitialCardName, NextAd(), "From the Quillo railway company");
    if (!built.card) {
        if (done) done(kAdFail);
        return;
    }
    HouseAdCard::Rules rules;
    rules.seconds = kInterstitialSeconds;
    rules.closeAfter = kInterstitialCloseSeconds;
    // An interstitial succeeds either way: closed by the player from 2 seconds on, or run out at
    // 5.
    rules.atEnd = kAdSucc;
    rules.whenClosed = kAdSucc;
    // The answer moves into the card here, so the failure paths that call it directly must stay
    // above this line.
    HouseAdCard* card = built.card->AddComponent<HouseAdCard>(rules, std::move(done));
    // Hides the close button, since closeAfter is above zero; the card's update shows it again
    // when the time comes.
    card->Bind(built.close, built.countdown);
    if (MButton* button = built.close->AddComponent<MButton>())
        button->AddClick(MButton::Handler(card, [card](MButton&) { card->Close(); }));
    _card = card;
    // The name is copied because the view may not outlive this call. Holding this is sound because
    // the destructor cancels the card, and a dismissed card returns from its update before it
    // reaches onShown.
    card->onShown = [this, p = std::string(placement)] { Report(AdKind::Interstitial, p); };
}

void HouseAdProvider::ShowRewardedVideo(std::string_view placement, Done done) {
    if (!IsRewardedVideoReady()) {
        if (done) done(kAdFail);
        return;
    }
    Cancel();
    const Built built = BuildCard(kRewardedCardName, NextAd(), "Watch to the end for your reward");
    if (!built.card) {
        if (done) done(kAdFail);
        return;
    }
    HouseAdCard::Rules rules;
    rules.seconds = kRewardedSeconds;
    // The close button is there from the start, so the player can leave at the price of the
    // reward.
    rules.closeAfter = 0.0;
    rules.countdown = true;
    // Read once, as the advert starts; later changes to the overrides do not reach this card.
    rules.atEnd = Overrides().rewarded == AdOverrides::Rewarded::Fail ? kAdFail : kAdSucc;
    // Applies just to a card closed early: once the full time has passed, the card's Close answers
    // with atEnd.
    rules.whenClosed = kAdFail;
    HouseAdCard* card = built.card->AddComponent<HouseAdCard>(rules, std::move(done));
    card->Bind(built.close, built.countdown);
    if (MButton* button = built.close->AddComponent<MButton>())
        button->AddClick(MButton::Handler(card, [card](MButton&) { card->Close(); }));
    _card = card;
    card->onShown = [this, p = std::string(placement)] { Report(AdKind::Rewarded, p); };
}

// Every kind but the rewarded one gets the interstitial's length.
double HouseAdProvider::ExpectedSeconds(AdKind kind) const {
    return kind == AdKind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
}

// Zero when no card is up.
double HouseAdProvider::SecondsLeft() const {
    const HouseAdCard* card = _card.Get();
    return card ? card->SecondsLeft() : 0.0;
}

// Called by both show methods and the destructor, with or without a card. A card that has already
// finished ignores Dismiss, so an answer may itself ask for the next advert.
void HouseAdProvider::Cancel() {
    if (HouseAdCard* card = _card.Get()) card->Dismiss();
    _card = nullptr;
}

}  // namespace quillo
