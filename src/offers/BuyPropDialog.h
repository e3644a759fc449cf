#pragma once
// A dialog that sells a prop: a gold button (GoldData[1] props for GoldData[0] gold) and an advert
// button (WatchAdsGetNumber props for one rewarded video), with the remaining adverts of the day.
//
// Too little gold closes the dialog without a sale. A rewarded video that does not finish leaves the
// dialog open and grants nothing. Presses on the advert button while a video is under way are ignored,
// so one video grants once. The dialog hides the banner while it is open.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "economy/PropID.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class MButton;

class BuyPropDialog : public DialogBase {
public:
    explicit BuyPropDialog(const Authoring<BuyPropDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> closeButton, goldButton, adsButton;
    platform::Ref<platform::ui::Text> goldPriceTex, goldGetValueTex, adsGetValueTex, getValueTex;
    std::vector<platform::Ref<platform::ui::Image>> iconImages;
    platform::Ref<platform::ui::Text> _adTimes;
    platform::Ref<platform::SceneObject> _adTimeBg;

    PropID PropType = PropID::Money;
    std::vector<std::int32_t> GoldData;  // [gold price, props bought]
    std::int32_t WatchAdsGetNumber = 0;

    void Init(PropID type, std::int32_t goldCount, std::int32_t propCount);
    // The price entry, the icons and the counts on both buttons. An entry shorter than two sells
    // nothing for gold; a prop without an advert amount gets no advert button.
    void Init(PropID type, std::vector<std::int32_t> goldData);

    virtual void ClickClose();
    virtual void ClickGold();
    virtual void ClickAds();

    // Called once when the dialog goes, with whether the player came away with what it sells.
    void SetOfferClosed(std::function<void(bool obtained)> closed) { _offerClosed = std::move(closed); }
    bool obtained() const { return _obtained; }
    bool adPending() const { return _adPending; }
    // Closing or gone: the buttons do nothing any more.
    bool closing() const { return _closing || disposed(); }

    // Closes once; the buttons stop at the first close.
    void CloseSelf() override;

protected:
    void Awake() override;
    void OnDestroy() override;

    // The remaining adverts of the day: the counter shows limit - used; no limit (-1) hides the counter,
    // a used-up limit hides the advert button.
    void ShowDailyAds(std::int32_t limit, std::int32_t used);
    // Asks for a rewarded video at placement; granted runs on "succ" (the dialog still open).
    void WatchAd(std::int32_t placement, std::function<void()> granted);
    // A single button left stands in the middle; two stand side by side.
    void LayOutButtons();
    // Marks what the player came away with and closes.
    void Grant();
    std::int32_t Price() const { return GoldData.empty() ? 0 : GoldData[0]; }
    std::int32_t GoldAmount() const { return GoldData.size() < 2 ? 0 : GoldData[1]; }

private:
    void OnCloseButtonClick(MButton& button);
    void OnGoldButtonClick(MButton& button);
    void OnAdsButtonClick(MButton& button);
    void NotifyClosed();

    std::function<void(bool)> _offerClosed;
    bool _obtained = false;
    bool _adPending = false;
    bool _closing = false;
    bool _notified = false;
    float _buttonHalfGap = -1.0f;  // not noted yet
};

}  // namespace quillo
