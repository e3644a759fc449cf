#pragma once
// Counters for analytics and the daily limits, stored under "Track".

#include <cstdint>
#include <string>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/RecordProperty.h"
#include "timing/DateTime.h"

namespace quillo {

class BaseTrack : public DataModel {
public:
    BaseTrack();
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    QUILLO_RECORD_PROPERTY(std::int32_t, OpenAppCount, openAppCount)
    // Day of the year (UTC, 1 to 366) of the last start that began a new day.
    QUILLO_RECORD_PROPERTY(std::int32_t, LastLoginDay, lastLoginDay)
    QUILLO_RECORD_PROPERTY(std::int32_t, PlayDays, playDays)
    // Local time of the last start, "MM/dd/yyyy HH:mm:ss".
    QUILLO_RECORD_PROPERTY(std::string, LoginTime, loginTime)
    QUILLO_RECORD_PROPERTY(std::int32_t, AfAdRewardAD, afAdRewardAD)
    QUILLO_RECORD_PROPERTY(std::int32_t, AfInsertionADs, afInsertionADs)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalInterstitialSucNum, totalInterstitialSucNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalRewardVideoSucNum, totalRewardVideoSucNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalResurgenceCount, totalResurgenceCount)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalGetGoldNum, totalGetGoldNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalUseGoldNum, totalUseGoldNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, AdsNumBanner, adsNumBanner)
    // Rewarded ads watched today for the track prop and for energy; reset at the first start of a day.
    QUILLO_RECORD_PROPERTY(std::int32_t, AdForPropTrack, adForPropTrack)
    QUILLO_RECORD_PROPERTY(std::int32_t, AdForEnergy, adForEnergy)
    QUILLO_RECORD_PROPERTY(float, AdsRevenue, adsRevenue)
    QUILLO_RECORD_PROPERTY(float, AdsRevenueMax, adsRevenueMax)
    QUILLO_RECORD_PROPERTY(float, LifetimeRevenue, lifetimeRevenue)
    QUILLO_RECORD_PROPERTY(std::int32_t, ThatDayResurgenceCount, thatDayResurgenceCount)
    QUILLO_RECORD_PROPERTY(std::int32_t, BestSocreRefreshCount, bestSocreRefreshCount)
    QUILLO_RECORD_PROPERTY(std::int32_t, EnterRankNum, enterRankNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, LumberRow_GameNum, lumberRow_GameNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, TotalGetStarNum, totalGetStarNum)
    QUILLO_RECORD_PROPERTY(std::int32_t, GashaponNum, gashaponNum)

protected:
    std::int32_t openAppCount;
    std::int32_t lastLoginDay;
    std::int32_t playDays;
    std::string loginTime;
    std::int32_t afAdRewardAD;
    std::int32_t afInsertionADs;
    std::int32_t totalInterstitialSucNum;
    std::int32_t totalRewardVideoSucNum;
    std::int32_t totalResurgenceCount;
    std::int32_t totalGetGoldNum;
    std::int32_t totalUseGoldNum;
    std::int32_t adsNumBanner;
    std::int32_t adForPropTrack;
    std::int32_t adForEnergy;
    float adsRevenue;
    float adsRevenueMax;
    float lifetimeRevenue;
    std::int32_t thatDayResurgenceCount;
    std::int32_t bestSocreRefreshCount;
    std::int32_t enterRankNum;
    std::int32_t lumberRow_GameNum;
    std::int32_t totalGetStarNum;
    std::int32_t gashaponNum;
};

class Track final : public BaseTrack {
public:
    // The local date of the current start, set by the daily bookkeeping. Not stored.
    DateTime dtCurDay;
};

}  // namespace quillo
