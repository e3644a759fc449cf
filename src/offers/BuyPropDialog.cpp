/*
 * Runs the buy dialog from its set-up to the single report to its opener. Init fills the labels
 * and decides which buttons have something to sell, and LayOutButtons places those that remain. A
 * press passes the closing check and reaches a virtual Click method, which subclasses replace to
 * sell in their own way. A completed sale ends in Grant, which records the success before closing,
 * and NotifyClosed then passes that flag on and brings the banner back.
 */
#include "offers/BuyPropDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datacenter/EnumText.h"
#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/ads_const.h"
#include "offers/PropText.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "ui/MButton.h"

namespace quillo {
namespace {

void SetText(const platform::Ref<platform::ui::Text>& text, const std::string& value) {
    if (platform::ui::Text* t = text.Get()) t->SetText(value);
}

void SetShown(platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

platform::SceneObject* ObjectOf(const platform::Ref<MButton>& button) {
    MButton* b = button.Get();
    return b ? &b->sceneObject() : nullptr;
}

}  // namespace

void BuyPropDialog::Awake() {
    DialogBase::Awake();
    if (MButton* b = closeButton.Get())
        b->AddClick(MButton::Handler::Member(this, &BuyPropDialog::OnCloseButtonClick));
    if (MButton* b = goldButton.Get())
        b->AddClick(MButton::Handler::Member(this, &BuyPropDialog::OnGoldButtonClick));
    if (MButton* b = adsButton.Get())
        b->AddClick(MButton::Handler::Member(this, &BuyPropDialog::OnAdsButtonClick));
    AdManager::Instance().HideBanner();
    SetCloseCallback([this] { NotifyClosed(); });
}

void BuyPropDialog::OnDestroy() {
    // Gone with its screen rather than closed: the opener still hears of it, once.
    NotifyClosed();
    DialogBase::OnDestroy();
}

// Reached both from the close callback and from OnDestroy, so the flag lets just the first call
// through. It is set before anything else runs, and the callback is moved into a local, so a
// callback that leads back here finds nothing left to do.
void BuyPropDialog::NotifyClosed() {
    if (_notified) return;
    _notified = true;
    AdManager::Instance().ShowBanner();
    const std::function<void(bool)> closed = std::move(_offerClosed);
    _offerClosed = nullptr;
    if (closed) closed(_obtained);
}

void BuyPropDialog::Init(PropID type, std::int32_t goldCount, std::int32_t propCount) {
    Init(type, std::vector<std::int32_t>{goldCount, propCount});
}

// With {100, 3} the gold button shows "x3" at price 100. With {100} GoldAmount() is 0 and the
// button is hidden.
void BuyPropDialog::Init(PropID type, std::vector<std::int32_t> goldData) {
    GoldData = std::move(goldData);
    PropType = type;
    for (const auto& icon : iconImages)
        if (platform::ui::Image* image = icon.Get())
            image->SetSprite(PropIconSprite(static_cast<std::int32_t>(type)));

    SetShown(ObjectOf(goldButton), GoldAmount() > 0);
    SetText(goldGetValueTex, "x" + std::to_string(GoldAmount()));
    SetText(goldPriceTex, std::to_string(Price()));
    // This second label repeats the gold count by reading it back from the first, so it must come
    // after that one is set. Without the first label it keeps its authored text.
    if (platform::ui::Text* copy = getValueTex.Get()) {
        if (platform::ui::Text* from = goldGetValueTex.Get()) copy->SetText(from->text());
    }

    // A prop the advert table does not name gets nothing from an advert: no button.
    const IntMap& perAd = ads_const::Instance().PropWatchAdsData;
    const auto it = perAd.find(static_cast<std::int32_t>(type));
    WatchAdsGetNumber = it == perAd.end() ? 0 : it->second;
    SetShown(ObjectOf(adsButton), WatchAdsGetNumber > 0);
    SetText(adsGetValueTex, "x" + std::to_string(WatchAdsGetNumber));
    LayOutButtons();
}

void BuyPropDialog::LayOutButtons() {
    platform::SceneObject* gold = ObjectOf(goldButton);
    platform::SceneObject* ads = ObjectOf(adsButton);
    if (!gold || !ads) return;
    auto* goldRect = gold->GetComponent<platform::ui::RectTransform>();
    auto* adsRect = ads->GetComponent<platform::ui::RectTransform>();
    if (!goldRect || !adsRect) return;
    // The pair's places as authored, symmetric about the middle, noted before the first move.
    if (_buttonHalfGap < 0.0f)
        _buttonHalfGap =
            std::max(std::abs(goldRect->anchoredPosition().x), std::abs(adsRect->anchoredPosition().x));
    // With authored x positions of -150 and 150 the half gap is 150: two active buttons go to -150
    // and 150, a single one to 0. Reading the positions again after such a centring could give 0
    // and stack the pair, hence the stored value.
    const float half = _buttonHalfGap;
    const bool both = gold->activeSelf() && ads->activeSelf();
    goldRect->SetAnchoredPosition({both ? -half : 0.0f, goldRect->anchoredPosition().y});
    adsRect->SetAnchoredPosition({both ? half : 0.0f, adsRect->anchoredPosition().y});
}

// A limit of 5 with 3 used shows "2"; with 5 used the advert button goes and the gold button is
// centred. This method never shows the button, so one that Init hid for lack of an advert amount
// stays hidden.
void BuyPropDialog::ShowDailyAds(std::int32_t limit, std::int32_t used) {
    SetText(_adTimes, std::to_string(limit - used));
    if (limit == -1) {
        SetShown(_adTimeBg.Get(), false);
        return;
    }
    if (used >= limit) SetShown(ObjectOf(adsButton), false);
    LayOutButtons();
}

// The flag goes up before the base class closes, so a repeated call from within that close returns
// at once.
void BuyPropDialog::CloseSelf() {
    if (_closing) return;
    _closing = true;
    DialogBase::CloseSelf();
}

void BuyPropDialog::ClickClose() {
    CloseSelf();
}

void BuyPropDialog::ClickGold() {
    Bag& bag = DB::Bag();
    // Gold equal to the price is enough: 100 gold at price 100 leaves 0. Both bag changes come
    // before Grant, so they are booked by the time the dialog starts to close.
    if (GoldAmount() <= 0 || bag.GetProp(PropID::Money) < Price()) {
        CloseSelf();
        return;
    }
    bag.Modify(PropID::Money, -Price(), true, "Buy" + KeyText(PropType));
    bag.Modify(PropType, GoldAmount(), true, "Gold");
    Grant();
}

void BuyPropDialog::ClickAds() {
    WatchAd(static_cast<std::int32_t>(PropType) + kPropRewardPlaceOffset, [this] {
        // Only the track prop counts towards a daily advert total here; other props are granted
        // without touching it.
        if (PropType == PropID::Track) DB::Track().SetAdForPropTrack(DB::Track().AdForPropTrack() + 1);
        DB::Bag().Modify(PropType, WatchAdsGetNumber, true, "Ads");
        Grant();
    });
}

void BuyPropDialog::WatchAd(std::int32_t placement, std::function<void()> granted) {
    if (_adPending || closing()) return;
    // Set before the request, because a result delivered during the call itself would otherwise be
    // overwritten and leave the button blocked.
    _adPending = true;
    AdManager::Instance().ShowRewardedVideo(
        AdManager::Result(this,
                          [this, granted = std::move(granted)](std::string_view result) {
                              // Cleared for every result, so after a failed video the player can
                              // try again. The test is for disposed() and not closing(), so a
                              // reward that arrives while the dialog is still closing is paid out.
                              _adPending = false;
                              if (result != kAdSucc || disposed()) return;
                              granted();
                          }),
        static_cast<AdRewardPlace>(placement));
}

void BuyPropDialog::Grant() {
    // Must precede the close, since NotifyClosed reads this flag to tell the opener how the offer
    // ended.
    _obtained = true;
    CloseSelf();
}

void BuyPropDialog::OnCloseButtonClick(MButton&) {
    if (!closing()) ClickClose();
}

void BuyPropDialog::OnGoldButtonClick(MButton&) {
    if (!closing()) ClickGold();
}

void BuyPropDialog::OnAdsButtonClick(MButton&) {
    if (!closing()) ClickAds();
}

}  // namespace quillo
