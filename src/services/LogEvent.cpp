/*
 * Builds the game's analytics events and hands them to the recorder. A Builder gathers parameters
 * in order, and its closing call chooses the streams and the record type; everything then passes
 * through Emit. The level events share a chapter, a hard flag and a repeat flag, which SetLevel
 * refreshes when a level starts or is reset and the later events of that level read. The advert
 * events also raise counters in the player's data, and some of them go on to the milestone events.
 */
#include "services/LogEvent.h"

#include <algorithm>
#include <set>
#include <utility>

#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/level_const.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "progression/LevelManager.h"
#include "services/JsonLinesAnalytics.h"
#include "ui/SceneMgr.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// Texts the level events send as they are, the trailing spaces included.
constexpr const char* kNormalSpaced = "Normal ";
constexpr const char* kNormal = "Normal";
constexpr const char* kHard = "Hard";
constexpr const char* kNew = "New";
constexpr const char* kNewSpaced = "New ";
constexpr const char* kRepeat = "Repeat";
constexpr const char* kManualSpaced = "Manual ";

// Null when there is no context, and possibly when no level is running; the events then send
// zeros.
const Level* RunningLevel() {
    if (!GameContext::HasCurrent()) return nullptr;
    return GameScope::Of(GameContext::Current()).Game().Level();
}

std::int32_t ResetTime() {
    if (!GameContext::HasCurrent()) return 0;
    return GameScope::Of(GameContext::Current()).Game().ResetTime();
}

// Counts distinct chapter ids, since many levels share one. It walks the whole table at each call.
std::int32_t FixedChapterCount() {
    std::set<std::int32_t> chapters;
    for (const cfgLevelFixed& level : ConfigManager::cfgLevelFixed())
        chapters.insert(level.LevelChapterId);
    return static_cast<std::int32_t>(chapters.size());
}

// The chapter of endless level n: its endless chapter after the fixed ones.
std::int32_t EndlessChapter(std::int32_t level) {
    // A limit of zero or less is taken as 1, which keeps the division below valid.
    const std::int32_t perChapter = std::max(1, level_const::Instance().EndlessChapterLevelShowLimit);
    // Rounds up, since levels count from 1. With 10 levels a chapter and 5 fixed chapters, level
    // 10 gives 19 / 10 = 1, so chapter 6, and level 11 gives 20 / 10 = 2, so chapter 7. Levels
    // below 1 count as 1.
    return (std::max(level, 1) + perChapter - 1) / perChapter + FixedChapterCount();
}

}  // namespace

// Needs a current context, unlike the helpers above that test for one.
LogEvent& LogEvent::Instance() {
    return GameContext::Current().Get<LogEvent>();
}

// --- building ---

LogEvent::Builder& LogEvent::Builder::AddValue(std::string key, AnalyticsValue value) {
    // A parameter given twice keeps its last value in its first place.
    for (AnalyticsParam& p : _event.params) {
        if (p.name == key) {
            p.value = std::move(value);
            return *this;
        }
    }
    _event.params.push_back({std::move(key), std::move(value)});
    return *this;
}

LogEvent::Builder& LogEvent::Builder::Add(std::string key, std::string_view value) {
    return AddValue(std::move(key), AnalyticsValue(std::string(value)));
}
LogEvent::Builder& LogEvent::Builder::Add(std::string key, std::int64_t value) {
    return AddValue(std::move(key), AnalyticsValue(value));
}
LogEvent::Builder& LogEvent::Builder::Add(std::string key, double value) {
    return AddValue(std::move(key), AnalyticsValue(value));
}
LogEvent::Builder& LogEvent::Builder::Add(std::string key, bool value) {
    return AddValue(std::move(key), AnalyticsValue(value));
}

// The level id is sent as text, not as a number.
LogEvent::Builder& LogEvent::Builder::CommonAttr() {
    Add("Level_ID", std::to_string(DB::User().CurLv()));
    return IsNew();
}

// True just while the count of play days is exactly 1.
LogEvent::Builder& LogEvent::Builder::IsNew() {
    return Add("IsNew", DB::Track().PlayDays() == 1);
}

// Asks the owner's ChapterID, which works the chapter out first if none is known yet.
LogEvent::Builder& LogEvent::Builder::AddChapter() {
    return Add("ChapterID", _owner->ChapterID());
}

LogEvent::Builder& LogEvent::Builder::Ads_CommonAttr(std::string_view placement) {
    Add("AdsType", placement);
    return CommonAttr();
}

// The product stream gets every event sent this way; toAll adds the attribution stream and, unless
// excluded, the app stream.
void LogEvent::Builder::Send(bool toAll) {
    _owner->Emit(AnalyticsStream::Product, record_type::kEvent, _event);
    if (toAll) SendAttribution();
}

void LogEvent::Builder::SendAttribution() {
    _owner->Emit(AnalyticsStream::Attribution, record_type::kEvent, _event);
    // The exclusion list holds back the app stream alone; attribution has had the event by now.
    const bool excluded = std::find(sAppAnalyticsExclusions.begin(), sAppAnalyticsExclusions.end(),
                                    _event.name) != sAppAnalyticsExclusions.end();
    if (!excluded) _owner->Emit(AnalyticsStream::App, record_type::kEvent, _event);
}

// The three user records carry parameters with an empty event name, so a name given to the builder
// is dropped.
void LogEvent::Builder::UserSet() {
    _owner->Emit(AnalyticsStream::Product, record_type::kUserSet, {"", _event.params});
}
void LogEvent::Builder::UserSetOnce() {
    _owner->Emit(AnalyticsStream::Product, record_type::kUserSetOnce, {"", _event.params});
}
void LogEvent::Builder::UserAdd() {
    _owner->Emit(AnalyticsStream::Product, record_type::kUserAdd, {"", _event.params});
}

// The single way to the recorder. Without one, events are dropped silently.
void LogEvent::Emit(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event) {
    if (!_recorder) return;
    try {
        _recorder->Record(stream, type, event);
    } catch (const std::exception& e) {
        // Analytics never stops the game.
        platform::Log::Warning(std::string("analytics: ") + event.name + " not recorded: " + e.what());
    }
}

// Sends the name of an event and no parameters; Level_Start sends one for each way a level can end
// or be reset.
void LogEvent::TimeEvent(std::string key) {
    Emit(AnalyticsStream::Product, record_type::kTimeEvent, {std::move(key), {}});
}

void LogEvent::AppEvent(std::string name) {
    Emit(AnalyticsStream::Social, record_type::kEvent, {std::move(name), {}});
}

// --- chapter and level state ---

void LogEvent::ComputeChapter() {
    // The guess made from the player's progress, for events sent before a level has been set.
    // Levels count from 1 and rows from 0, so level 1 reads row 0. A level counts as hard when it
    // takes stars to unlock.
    const std::int32_t maxLv = DB::User().MaxLv();
    const auto& fixed = ConfigManager::cfgLevelFixed();
    if (maxLv >= 1 && maxLv < static_cast<std::int32_t>(fixed.size())) {
        _chapterID = fixed[static_cast<std::size_t>(maxLv - 1)].LevelChapterId;
        _isHard = fixed[static_cast<std::size_t>(maxLv - 1)].UnlockStars > 0;
    } else {
        const std::int32_t endless = DB::User().MaxEndlessLv();
        _chapterID = EndlessChapter(endless);
        _isHard = LevelManager::Instance().GetUnlockStarNumberInEndlessLevel(endless) > 0;
    }
}

std::int32_t LogEvent::ChapterID() {
    // -1 marks a chapter not yet known. One already set is returned as it stands, even if the
    // player's progress has moved on.
    if (_chapterID == -1) ComputeChapter();
    return _chapterID;
}

void LogEvent::SetLevel(bool isFixed, std::int32_t level) {
    const auto& stars = isFixed ? DB::User().LevelStars : DB::User().EndlessLevelStars;
    // A level with a star entry was won before. Quit and victory events reuse this flag, so stars
    // added by the win itself do not turn a first win into a repeat.
    _bRepeatLevel = stars.ContainsKey(level);
    const auto& fixed = ConfigManager::cfgLevelFixed();
    if (isFixed) {
        // A fixed level outside the table leaves the chapter and the hard flag as they were; the
        // repeat flag has already changed.
        if (level >= 1 && level <= static_cast<std::int32_t>(fixed.size())) {
            const cfgLevelFixed& row = fixed[static_cast<std::size_t>(level - 1)];
            _chapterID = row.LevelChapterId;
            _isHard = row.UnlockStars > 0;
        }
    } else {
        _chapterID = EndlessChapter(level);
        _isHard = LevelManager::Instance().GetUnlockStarNumberInEndlessLevel(level) > 0;
    }
}

// The common start of the level events. The level's data index is sent as 0 when no level is
// running.
LogEvent::Builder LogEvent::LevelEvent(std::string name, bool withChapter) {
    Builder b = Track(std::move(name));
    const Level* level = RunningLevel();
    b.Add("OriginalLevel_ID", std::int64_t{level ? level->LevelDataIndex() : 0});
    if (withChapter) b.AddChapter();
    return b;
}

namespace {

// Pieces the player laid: ordinary ones from the budget and the extra pieces of the prop.
std::int64_t RailPlaceNum(const Level* level) {
    // Widened before the addition, so the sum is made in 64 bits.
    return level ? std::int64_t{level->UsedTrackNumber()} + level->PropTrackUsing() : 0;
}

// How the running level was played so far; withPieces adds the pieces of each kind in use now.
LogEvent::Builder& AddPlay(LogEvent::Builder& b, const Level* running, bool withPieces) {
    // Adds to the caller's builder and returns it, so that the chain can go on to CommonAttr and
    // Send.
    b.Add("UseSteps", running ? running->UseSteps() : 0)
        .Add("ResetTime", ResetTime())
        .Add("RailPlaceNum", RailPlaceNum(running));
    if (withPieces)
        b.Add("CurrentRailPlaceNum", running ? running->UsedTrackNumber() : 0)
            .Add("CurrentSuperRailNum", running ? running->PropTrackUsing() : 0);
    return b;
}

}  // namespace

void LogEvent::Level_Start(bool isFixed, std::int32_t level) {
    // Must come before LevelEvent, which adds the chapter, and before the two flags are read.
    SetLevel(isFixed, level);
    Builder b = LevelEvent("Level_Start", true);
    b.Add("LevelType", _bRepeatLevel ? kRepeat : kNew).Add("LevelGameType", _isHard ? kHard : kNormalSpaced);
    b.CommonAttr().Send(true);
    // Sent after the start event, one for each event that may follow it.
    TimeEvent("Level_Quit");
    TimeEvent("Level_Victory");
    TimeEvent("Level_Reset");
}

void LogEvent::Level_Generate(bool isRestart) {
    // Does not set the level, so chapter and flags are those already held. Adding the chapter
    // comes first for a reason: if none is known, ChapterID works it out and sets the hard flag
    // that the next line reads.
    Builder b = LevelEvent("Level_generate", true);
    b.Add("LevelType", isRestart ? kNew : kRepeat).Add("LevelGameType", _isHard ? kHard : kNormalSpaced);
    b.CommonAttr().Send(true);
}

void LogEvent::Level_Reset(bool isFixed, std::int32_t level) {
    // Refreshes the repeat flag too, so a level won since its start now counts as won before.
    SetLevel(isFixed, level);
    const Level* running = RunningLevel();
    // Sent without a chapter, although SetLevel has just updated it.
    Builder b = LevelEvent("Level_Reset", false);
    // The level type of a reset reads the other way round from the other level events: "New " for a
    // level won before. Kept as the reports have always had it.
    b.Add("LevelGameType", _isHard ? kHard : kNormal)
        .Add("LevelType", _bRepeatLevel ? kNewSpaced : kRepeat)
        .Add("ResetType", kManualSpaced);
    AddPlay(b, running, true).CommonAttr().Send(false);
}

void LogEvent::Level_Quit() {
    const Level* running = RunningLevel();
    Builder b = LevelEvent("Level_Quit", true);
    b.Add("LevelType", _bRepeatLevel ? kRepeat : kNew).Add("LevelGameType", _isHard ? kHard : kNormal);
    // A quit leaves out the pieces now in use and sends just the totals.
    AddPlay(b, running, false).CommonAttr().Send(false);
}

void LogEvent::Level_Victory() {
    const Level* running = RunningLevel();
    Builder b = LevelEvent("Level_Victory", true);
    // The flag dates from the last start or reset, not from this win.
    b.Add("LevelType", _bRepeatLevel ? kRepeat : kNew)
        .Add("LevelGameType", _isHard ? kHard : kNormalSpaced)
        .Add("StarNum", running ? running->StarNum() : 0);
    AddPlay(b, running, true).CommonAttr().Send(false);
}

void LogEvent::Game_Pause() {
    Track("Game_Pause").CommonAttr().Send(false);
}

void LogEvent::Game_Pause_Close(std::string_view type) {
    Track("Game_Pause_Close").Add("Type", type).CommonAttr().Send(false);
}

void LogEvent::Start_Begin_Game() {
    // Sends IsNew alone, without the level id that CommonAttr would add.
    Track("Start_Begin_Game").IsNew().Send(false);
}

// --- advertising ---

namespace {

// What the advert provider told of an impression, as the product events send it.
LogEvent::Builder& AddImpression(LogEvent::Builder& b, const AdImpressionData& data) {
    // AdsType is the placement here, while the revenue events below send the advert's format from
    // the field of that name.
    return b.Add("AdsType", data.Placement)
        .Add("AdNetwork", data.Mediation)
        .Add("Precision", data.Precision)
        .Add("Value", data.Value)
        .Add("Currency", data.CurrencyCode);
}

// The same impression as the revenue events name it, in dollars.
LogEvent::Builder& AddRevenue(LogEvent::Builder& b, const AdImpressionData& data) {
    return b.Add("ad_source", data.Mediation)
        .Add("ad_unit_name", data.AdUnit)
        .Add("ad_format", data.AdsType)
        .Add("value", data.Value)
        .Add("currency", "USD")
        .Add("precision", data.Precision);
}

}  // namespace

void LogEvent::Ads_RewardVideoClick(std::string_view placement) {
    _adRewardPlace = std::string(placement);
    Track("Ads_Click").Add("AdsType", placement).AddChapter().CommonAttr().Send(false);
}

void LogEvent::Ads_RewardVideoSuc(std::string_view placement) {
    // Written with its namespace because inside LogEvent the plain name Track means the member
    // function.
    quillo::Track& track = DB::Track();
    // Raised before the records are built, so both the event's time and the user property belong
    // to the new total: after 4 successes this one sends 5.
    track.SetTotalRewardVideoSucNum(track.TotalRewardVideoSucNum() + 1);
    Track("Ads_Suc").Ads_CommonAttr(placement).Send(true);
    Track("").Add("Ad_excitation", track.TotalRewardVideoSucNum()).UserSet();
}

void LogEvent::Ads_RewardVideoReturn(std::string_view placement, std::string_view source) {
    (void)source;  // every rewarded video of the game comes back from the advert provider
    Track("Ads_Return").AddChapter().Ads_CommonAttr(placement).Send(false);
    // The user record carries the step of 1, not a total.
    Track("").Add("AdsNum", 1).UserAdd();
}

void LogEvent::Ads_Interstitial(InterPlace place) {
    quillo::Track& track = DB::Track();
    // Counted first, so Times includes this advert.
    track.SetTotalInterstitialSucNum(track.TotalInterstitialSucNum() + 1);
    Track("Ads_Interstitial")
        .AddChapter()
        .Add("AdsType", PlaceName(place))
        .Add("Times", track.TotalInterstitialSucNum())
        .CommonAttr()
        .Send(true);
    Track("").Add("AdsInterstitialNum", 1).UserSet();
}

void LogEvent::Ads_RewardImpression(const AdImpressionData* data) {
    // An impression without data sends nothing and leaves the milestone counter alone.
    if (!data) return;
    Builder b = Track("Ads_Suc_Impression");
    // AddChapter returns the same builder, so the chapter comes first and all the calls fill one
    // event.
    AddImpression(b.AddChapter(), *data)
        .Add("OpenUi", SceneMgr::GetCurSceneName())
        .Add("Number", DB::Track().TotalRewardVideoSucNum())
        .CommonAttr()
        .Send(true);
    // Raises a counter of its own, apart from the success total sent as Number above.
    Milestone_AdRewardAD();
}

void LogEvent::Ads_InterstitialImpression(const AdImpressionData* data) {
    if (!data) return;
    Builder b = Track("Ads_Interstitial_Impression");
    AddImpression(b.AddChapter(), *data)
        .Add("Times", DB::Track().TotalInterstitialSucNum())
        .CommonAttr()
        .Send(true);
    Milestone_InsertionADs();
}

void LogEvent::Ads_BannerImpression(const AdImpressionData* data) {
    if (!data) return;
    quillo::Track& track = DB::Track();
    // The banner's count is raised here, on the impression itself, and has no milestones.
    track.SetAdsNumBanner(track.AdsNumBanner() + 1);
    Track("Ads_Banner").Add("Times", track.AdsNumBanner()).CommonAttr().Send(false);
}

void LogEvent::Ads_Impression_Revenue(const AdImpressionData* data) {
    if (!data) return;
    Builder b = Track("ad_impression_revenue");
    AddRevenue(b.Add("ad_platform", kAdPlatform), *data);
    // Emitted directly to the app stream alone, so neither the product stream nor the exclusion
    // list plays a part.
    Emit(AnalyticsStream::App, record_type::kEvent, b.event());
}

void LogEvent::Ads_Impression_Postback(const AdImpressionData* data) {
    if (!data) return;
    Builder b = Track(std::string(kMediationShortName) + "_sdk_postbacks");
    // Goes to the product stream only, under a name built from the mediation prefix.
    AddRevenue(b, *data).Send(false);
}

// --- milestones and the first login ---

void LogEvent::TrackMilestones(std::string_view key, std::int32_t value, std::span<const int> milestones) {
    // Sends one pair of events at every call and a second pair when the value is a milestone. With
    // key AdRewardAD, value 5 and 5 in the list, these are af_AdRewardAD and fb_AdRewardAD, then
    // af_AdRewardAD_5 and fb_AdRewardAD_5. The product stream gets none of them.
    const std::string k(key);
    Track("af_" + k).Add(k, value).SendAttribution();
    AppEvent("fb_" + k);
    // The match is exact, so a counter that jumped past a milestone would miss it; both callers
    // below raise theirs by one.
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end()) return;
    const std::string suffix = "_" + std::to_string(value);
    Track("af_" + k + suffix).Add(k, value).SendAttribution();
    AppEvent("fb_" + k + suffix);
}

void LogEvent::Milestone_AdRewardAD() {
    quillo::Track& track = DB::Track();
    // Stored before the events go out, so the value compared with the milestones includes this
    // advert.
    track.SetAfAdRewardAD(track.AfAdRewardAD() + 1);
    TrackMilestones("AdRewardAD", track.AfAdRewardAD(), _milestonesAdRewardAD);
}

void LogEvent::Milestone_InsertionADs() {
    quillo::Track& track = DB::Track();
    track.SetAfInsertionADs(track.AfInsertionADs() + 1);
    TrackMilestones("InsertionADs", track.AfInsertionADs(), _milestonesInsertionADs);
}

void LogEvent::FirstLogin() {
    // Nothing here remembers that it was sent: the caller must see to it that this runs once.
    Track("af_First_Login").Add("First_Login", "").SendAttribution();
    AppEvent("fb_First_Login");
}

}  // namespace quillo
