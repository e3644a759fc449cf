/*
 * Defines the field table behind the Track record: stored name, member, default and storage policy
 * for each counter. The constructor fills the members from that table, and a later InitData call
 * resets them the same way.
 */
#include "economy/Track.h"

#include "economy/RecordPolicies.h"

namespace quillo {

// The members have no initializers of their own, so this call gives them their first values.
// During construction the virtual call resolves to BaseTrack's own InitData.
BaseTrack::BaseTrack() {
    InitData();
}

// A member without a row here would get no default. Track's dtCurDay has none, so InitData leaves
// it as it is. The two daily ad counters use kSaveMax, whose merge type is Max; the other rows use
// kSaveRemote.
RecordFields BaseTrack::Fields() {
    using namespace policy;
    return {
        DBField("openAppCount", &BaseTrack::openAppCount, 0, kSaveRemote),
        DBField("lastLoginDay", &BaseTrack::lastLoginDay, 0, kSaveRemote),
        DBField("playDays", &BaseTrack::playDays, 0, kSaveRemote),
        DBField("loginTime", &BaseTrack::loginTime, "", kSaveRemote),
        DBField("afAdRewardAD", &BaseTrack::afAdRewardAD, 0, kSaveRemote),
        DBField("afInsertionADs", &BaseTrack::afInsertionADs, 0, kSaveRemote),
        DBField("totalInterstitialSucNum", &BaseTrack::totalInterstitialSucNum, 0, kSaveRemote),
        DBField("totalRewardVideoSucNum", &BaseTrack::totalRewardVideoSucNum, 0, kSaveRemote),
        DBField("totalResurgenceCount", &BaseTrack::totalResurgenceCount, 0, kSaveRemote),
        DBField("totalGetGoldNum", &BaseTrack::totalGetGoldNum, 0, kSaveRemote),
        DBField("totalUseGoldNum", &BaseTrack::totalUseGoldNum, 0, kSaveRemote),
        DBField("adsNumBanner", &BaseTrack::adsNumBanner, 0, kSaveRemote),
        DBField("adForPropTrack", &BaseTrack::adForPropTrack, 0, kSaveMax),
        DBField("adForEnergy", &BaseTrack::adForEnergy, 0, kSaveMax),
        DBField("adsRevenue", &BaseTrack::adsRevenue, 0.0f, kSaveRemote),
        DBField("adsRevenueMax", &BaseTrack::adsRevenueMax, 0.0f, kSaveRemote),
        DBField("lifetimeRevenue", &BaseTrack::lifetimeRevenue, 0.0f, kSaveRemote),
        DBField("thatDayResurgenceCount", &BaseTrack::thatDayResurgenceCount, 0, kSaveRemote),
        DBField("bestSocreRefreshCount", &BaseTrack::bestSocreRefreshCount, 0, kSaveRemote),
        DBField("enterRankNum", &BaseTrack::enterRankNum, 0, kSaveRemote),
        DBField("lumberRow_GameNum", &BaseTrack::lumberRow_GameNum, 0, kSaveRemote),
        DBField("totalGetStarNum", &BaseTrack::totalGetStarNum, 0, kSaveRemote),
        DBField("gashaponNum", &BaseTrack::gashaponNum, 0, kSaveRemote),
    };
}

}  // namespace quillo
