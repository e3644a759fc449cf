/*
 * Grants the level's gold and its advert extra to the bag, and plays the extra as coins flying to
 * the gold entry. SetGold comes first, since both grants use the amount it stores. StarAdsMultiple
 * puts the extra in the bag at once and launches one tween per coin; the coins only move the shown
 * number. Arrivals share a counter, and the last one settles the exact total and runs the
 * callback.
 */
#include "screens/victory/VictoryRewardView.h"

#include <algorithm>
#include <memory>

#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/PropID.h"
#include "offers/RewardItemBase.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIKit.h"
#include "util/GameContext.h"
#include "util/GameRandom.h"

namespace quillo {
namespace {

using platform::ui::RectTransform;

// The centre of an object's rect in the space of a layer's rect; nothing without both rects.
std::optional<glm::vec2> CentreIn(platform::SceneObject* object, RectTransform& layer) {
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    glm::vec2 local{0.0f};
    if (!rect || !layer.ScreenToLocal(rect->ScreenRect().center(), local)) return std::nullopt;
    return local;
}

glm::vec2 Bezier(glm::vec2 a, glm::vec2 control, glm::vec2 b, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * control + t * t * b;
}

}  // namespace

void VictoryRewardView::SetGold(std::int32_t gold) {
    _goldNum = gold;
    _shown = gold;
    if (RewardItemBase* item = _rewardItem.Get()) item->SetInfo(PropID::Money, gold);
}

void VictoryRewardView::GetReward() {
    if (_goldNum > 0) DB::Bag().Modify(PropID::Money, _goldNum, true, "PassLevel");
}

std::int32_t VictoryRewardView::AddMultipliedGold(std::int32_t multiple) {
    // The 64-bit product cannot overflow before the cap: 600,000,000 gold with a multiple of 5
    // gives 2,400,000,000 and is granted as 1,000,000,000. A multiple of 1 gives 0 and leaves the
    // bag alone.
    const std::int64_t extra = std::int64_t{std::max(multiple, 1) - 1} * _goldNum;
    const auto granted = static_cast<std::int32_t>(std::min<std::int64_t>(extra, 1'000'000'000));
    if (granted > 0) DB::Bag().Modify(PropID::Money, granted, true, "StarAdsMultiple");
    return granted;
}

void VictoryRewardView::StarAdsMultiple(std::int32_t multiple, std::function<void()> callback) {
    const std::int32_t extra = AddMultipliedGold(multiple);
    // An extra of 0 still launches one coin, so the callback still comes. With 50 gold and a
    // multiple of 3, extra is 100, num is 40 and one is 2.
    const std::int32_t num = std::clamp(extra / 2, 1, kMaxCoins);
    const std::int32_t one = extra / num;
    _coinCount = num;
    _arrived = 0;
    _shown = _goldNum;
    _callback = std::move(callback);
    for (std::int32_t i = 0; i < num; ++i)
        Fly(i, extra, one);
}

void VictoryRewardView::Fly(std::int32_t index, std::int32_t extra, std::int32_t one) {
    platform::SceneObject* prefab = starIconPrefab.Get();
    platform::SceneObject* layerObject = prefab ? prefab->parent() : nullptr;
    auto* layer = layerObject ? layerObject->GetComponent<RectTransform>() : nullptr;
    const std::optional<glm::vec2> from = layer ? CentreIn(startPositionTf.Get(), *layer) : std::nullopt;
    const std::optional<glm::vec2> to = layer ? CentreIn(endPositionTf.Get(), *layer) : std::nullopt;

    // The coin: a copy of the prefab's picture at its size.
    platform::SceneObject* coin = nullptr;
    // Without both positions coin stays null, but the tween below still runs and its arrival still
    // counts.
    if (from && to) {
        auto* prefabRect = prefab->GetComponent<RectTransform>();
        const glm::vec2 size = prefabRect ? prefabRect->sizeDelta() : glm::vec2(64.0f);
        coin = &uikit::AddCentred(sceneObject().scene(), layerObject, "Coin", size, *from)->sceneObject();
        auto* image = coin->AddComponent<platform::ui::Image>();
        if (auto* look = prefab->GetComponent<platform::ui::Image>()) image->SetSprite(look->sprite());
        image->SetRaycastTarget(false);
        coin->SetActive(false);
    }
    const float bend = static_cast<float>(GameRandom::Current().RangeReal(-kMaxBend, kMaxBend));
    const glm::vec2 a = from.value_or(glm::vec2(0.0f));
    const glm::vec2 b = to.value_or(glm::vec2(0.0f));
    // Level with the end point, so the coin arrives sideways: from (0, 0) to (200, 100) with no
    // bend, it is at (100, 75) halfway.
    const glm::vec2 control{a.x + (b.x - a.x) * 0.5f + bend, b.y};
    const platform::Ref<platform::SceneObject> coinRef(coin);

    auto move = [coinRef, a, control, b](float t) {
        if (platform::SceneObject* c = coinRef.Get())
            if (auto* rect = c->GetComponent<RectTransform>())
                rect->SetAnchoredPosition(Bezier(a, control, b, t));
    };
    auto arrive = [this, coinRef, extra, one] {
        if (platform::SceneObject* c = coinRef.Get()) c->scene().Destroy(c);
        ++_arrived;
        _shown += one;
        const bool last = _arrived >= _coinCount;
        // The division above drops a remainder, made up here: with 50 gold and an extra of 100, 39
        // coins bring the entry to 128 and the last sets 150.
        if (last) _shown = _goldNum + extra;
        if (RewardItemBase* item = _rewardItem.Get()) item->SetValue(_shown);
        if (!last) return;
        // Moved out and cleared before the call, so a callback that starts another StarAdsMultiple
        // does not have its new callback wiped.
        std::function<void()> done = std::move(_callback);
        _callback = nullptr;
        if (done) done();
    };
    // The fortieth coin starts after 0.39 s and lands at 1.39 s. The link ties the tween to this
    // view, which arrive captures as a bare pointer.
    GameContext::Current()
        .Runtime()
        .tweens()
        .Counter(0.0f, 1.0f, kFlightSeconds, move)
        .SetDelay(kLaunchGap * static_cast<float>(index))
        .SetId(kTweenId)
        .SetLink(*this)
        .OnStart([coinRef] {
            if (platform::SceneObject* c = coinRef.Get()) c->SetActive(true);
        })
        .OnComplete(arrive);
}

}  // namespace quillo
