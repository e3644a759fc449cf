#pragma once
// The gold of the victory dialog: the gold entry, the grant, and the multiplied gold of an advert shown
// as coins that fly from the advert button to the entry, each adding its share to the shown amount.

#include <cstdint>
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class RewardItemBase;

class VictoryRewardView : public platform::Component {
public:
    static constexpr const char* kTweenId = "VictoryReward_StarMult";
    static constexpr std::int32_t kMaxCoins = 40;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kLaunchGap = 0.01f;
    static constexpr float kMaxBend = 100.0f;

    explicit VictoryRewardView(const Authoring<VictoryRewardView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<RewardItemBase> _rewardItem;
    platform::Ref<platform::SceneObject> startPositionTf, endPositionTf;
    // The coin as it flies, kept hidden; its parent is the layer the coins fly on.
    platform::Ref<platform::SceneObject> starIconPrefab;

    std::int32_t _goldNum = 0;

    // Shows gold on the entry.
    void SetGold(std::int32_t gold);
    // Adds the shown gold to the bag ("PassLevel").
    void GetReward();
    // Adds (multiple - 1) x the gold to the bag at once ("StarAdsMultiple") and returns it; a multiple
    // below 1 counts as 1.
    std::int32_t AddMultipliedGold(std::int32_t multiple);
    // AddMultipliedGold, then the coins' flight; callback runs when the last coin has arrived and the
    // entry shows the whole amount.
    void StarAdsMultiple(std::int32_t multiple, std::function<void()> callback);

    // Coins launched by the last StarAdsMultiple, and how many of them have arrived.
    std::int32_t coinCount() const { return _coinCount; }
    std::int32_t coinsArrived() const { return _arrived; }

private:
    void Fly(std::int32_t index, std::int32_t extra, std::int32_t one);

    std::int32_t _coinCount = 0;
    std::int32_t _arrived = 0;
    std::int32_t _shown = 0;
    std::function<void()> _callback;
};

}  // namespace quillo
