/*
 * Holds the advertising settings as plain values and describes them to the JSON loader.
 * Deserialize() takes the holder from Instance(), asks it for Fields() and passes that table with
 * kResourcePath to the parser, which fills the members through the pointers. Members hold zero,
 * false or an empty map until a load sets them.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/ConstField.h"

namespace quillo {

// Advertising pacing, from "Json/Const/ads_const". Times are in seconds.
struct ads_const {
    static constexpr std::string_view kResourcePath = "Json/Const/ads_const";

    // The member name and its key in Fields() are tied only by spelling, so renaming one does not
    // rename the other.
    std::int32_t StopInterstitialUnlockLevel = 0;
    std::int32_t StopInterstitialTime = 0;
    std::int32_t RestartInterstitialUnlockLevel = 0;
    std::int32_t RestartInterstitialTime = 0;
    std::int32_t PassLevelInterstitialUnlockLevel = 0;
    std::int32_t PassLevelInterstitialTime = 0;
    std::int32_t BannerUnlockLevel = 0;
    IntMap PropWatchAdsData;  // prop id -> props one rewarded ad gives
    std::int32_t GameInterstitialUnlockLevel = 0;
    std::int32_t GameInterstitialIntervalTime = 0;
    std::int32_t customAdsVideoTimeMax = 0;
    std::int32_t unfocusTime = 0;
    std::int32_t unfocusTimeCD = 0;
    std::int32_t customAdsVideoUnlockLv = 0;
    std::int32_t BackstageInterstitialUnlockLevel = 0;
    std::int32_t BackstageInterstitialTime = 0;
    std::int32_t PropIncentiveUnlockLevel = 0;
    std::int32_t PropIncentiveTime = 0;
    std::int32_t PropIncentivePerGet = 0;
    std::int32_t PowerIncentiveUnlockLevel = 0;
    std::int32_t PowerIncentiveTime = 0;
    std::int32_t PowerIncentivePerGet = 0;
    std::int32_t GoldIncentiveUnlockLevel = 0;
    std::int32_t GoldIncentiveTime = 0;
    bool isOpenCustomAdsVideo = false;

    // The object belongs to the current GameContext, so a reference kept across a change of
    // context still points at the earlier context's settings.
    static ads_const& Instance();
    // A false result means the problem has already been handed to ConfigManager::ReportProblem.
    static bool Deserialize();

    // Pairs each JSON key with the address of its member. The pointers refer to this very object,
    // so the table must not outlive it or be used for a copy. A new setting needs a row here as
    // well as a member, or it is left out of loading.
    std::vector<ConstField> Fields() {
        return {
            {"StopInterstitialUnlockLevel", &StopInterstitialUnlockLevel},
            {"StopInterstitialTime", &StopInterstitialTime},
            {"RestartInterstitialUnlockLevel", &RestartInterstitialUnlockLevel},
            {"RestartInterstitialTime", &RestartInterstitialTime},
            {"PassLevelInterstitialUnlockLevel", &PassLevelInterstitialUnlockLevel},
            {"PassLevelInterstitialTime", &PassLevelInterstitialTime},
            {"BannerUnlockLevel", &BannerUnlockLevel},
            {"PropWatchAdsData", &PropWatchAdsData},
            {"GameInterstitialUnlockLevel", &GameInterstitialUnlockLevel},
            {"GameInterstitialIntervalTime", &GameInterstitialIntervalTime},
            {"customAdsVideoTimeMax", &customAdsVideoTimeMax},
            {"unfocusTime", &unfocusTime},
            {"unfocusTimeCD", &unfocusTimeCD},
            {"customAdsVideoUnlockLv", &customAdsVideoUnlockLv},
            {"BackstageInterstitialUnlockLevel", &BackstageInterstitialUnlockLevel},
            {"BackstageInterstitialTime", &BackstageInterstitialTime},
            {"PropIncentiveUnlockLevel", &PropIncentiveUnlockLevel},
            {"PropIncentiveTime", &PropIncentiveTime},
            {"PropIncentivePerGet", &PropIncentivePerGet},
            {"PowerIncentiveUnlockLevel", &PowerIncentiveUnlockLevel},
            {"PowerIncentiveTime", &PowerIncentiveTime},
            {"PowerIncentivePerGet", &PowerIncentivePerGet},
            {"GoldIncentiveUnlockLevel", &GoldIncentiveUnlockLevel},
            {"GoldIncentiveTime", &GoldIncentiveTime},
            {"isOpenCustomAdsVideo", &isOpenCustomAdsVideo},
        };
    }
};

}  // namespace quillo
