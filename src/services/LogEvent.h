#pragma once
// The game's one way to analytics. A caller names an event, adds its parameters and sends it:
//
//     LogEvent::Instance().Track("Game_Pause").CommonAttr().Send(false);
//
// Each Track() builds an event of its own, so an event built while another is being built (a
// parameter that itself reports something) cannot mix the two. Send(false) reaches the product
// analytics only; Send(true) also the attribution service and, unless the name is excluded
// ("Level_Start"), the app analytics. The social service hears bare app events.
//
// The level, advert and milestone events the game sends are methods here; they read the player's
// records and the running level. One instance per game context; without a recorder nothing is sent.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "economy/AnalyticsSeam.h"
#include "services/AdImpressionData.h"
#include "services/AdPlaces.h"
#include "services/AnalyticsRecorder.h"

namespace quillo {

class LogEvent {
public:
    static LogEvent& Instance();

    class Builder {
    public:
        Builder(LogEvent& owner, std::string name) : _owner(&owner) { _event.name = std::move(name); }

        Builder& Add(std::string key, std::string_view value);
        Builder& Add(std::string key, const char* value) {
            return Add(std::move(key), std::string_view(value));
        }
        Builder& Add(std::string key, std::int32_t value) { return Add(std::move(key), std::int64_t{value}); }
        Builder& Add(std::string key, std::int64_t value);
        Builder& Add(std::string key, double value);
        Builder& Add(std::string key, float value) { return Add(std::move(key), static_cast<double>(value)); }
        Builder& Add(std::string key, bool value);
        // A missing value is sent as 0.
        Builder& Add(std::string key, std::optional<double> value) {
            return Add(std::move(key), value.value_or(0.0));
        }
        Builder& Add(std::string key, const std::string& value) {
            return Add(std::move(key), std::string_view(value));
        }
        Builder& AddValue(std::string key, AnalyticsValue value);

        // "Level_ID" (the current level) and "IsNew" (the first day of play).
        Builder& CommonAttr();
        Builder& IsNew();
        // "ChapterID" of the current chapter.
        Builder& AddChapter();
        // "AdsType" and the common parameters.
        Builder& Ads_CommonAttr(std::string_view placement);

        void Send(bool toAll);
        void SendAttribution();
        // The parameters as user properties of the product analytics (the name is not used).
        void UserSet();
        void UserSetOnce();
        void UserAdd();

        const AnalyticsEvent& event() const { return _event; }

    private:
        LogEvent* _owner;
        AnalyticsEvent _event;
    };

    static constexpr std::string_view LoginType = "app";
    static constexpr std::array<std::string_view, 1> sAppAnalyticsExclusions = {"Level_Start"};
    static constexpr std::array<int, 23> _milestonesAdRewardAD = {
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 40, 80};
    static constexpr std::array<int, 28> _milestonesInsertionADs = {1,  2,  3,  4,  5,  6,  7,   8,  9,  10,
                                                                    11, 12, 13, 14, 15, 16, 17,  18, 19, 20,
                                                                    25, 30, 35, 40, 50, 80, 100, 150};
    // The revenue postback event: the mediation's short name and "_sdk_postbacks".
    static constexpr std::string_view kMediationShortName = "house";
    static constexpr std::string_view kAdPlatform = "Quillo house adverts";

    // Where events go (null: nowhere).
    void SetRecorder(std::shared_ptr<IAnalyticsRecorder> recorder) { _recorder = std::move(recorder); }
    IAnalyticsRecorder* Recorder() const { return _recorder.get(); }

    Builder Track(std::string key) { return Builder(*this, std::move(key)); }
    void TimeEvent(std::string key);
    // A bare event of the social service.
    void AppEvent(std::string name);

    // The level events. Level_Start, Level_Reset: the level being started (the chapter, hard and
    // repeat state are worked out for it first).
    void Level_Start(bool isFixed, std::int32_t level);
    void Level_Generate(bool isRestart);
    void Level_Reset(bool isFixed, std::int32_t level);
    void Level_Quit();
    void Level_Victory();
    void Game_Pause();
    void Game_Pause_Close(std::string_view type);
    void Start_Begin_Game();

    // Advertising.
    void SetInterPlace(InterPlace place) { _inter_place = place; }
    void Ads_RewardVideoClick(std::string_view placement);
    void Ads_RewardVideoSuc(std::string_view placement);
    void Ads_RewardVideoReturn(std::string_view placement, std::string_view source);
    void Ads_Interstitial(InterPlace place);
    void Ads_RewardImpression(const AdImpressionData* data);
    void Ads_InterstitialImpression(const AdImpressionData* data);
    void Ads_BannerImpression(const AdImpressionData* data);
    void Ads_Impression_Revenue(const AdImpressionData* data);
    void Ads_Impression_Postback(const AdImpressionData* data);

    // "af_"/"fb_" + key, and key + "_" + value when value is a milestone.
    void TrackMilestones(std::string_view key, std::int32_t value, std::span<const int> milestones);
    void Milestone_AdRewardAD();
    void Milestone_InsertionADs();
    void FirstLogin();

    std::int32_t ChapterID();
    bool IsHard() const { return _isHard; }
    bool RepeatLevel() const { return _bRepeatLevel; }

private:
    friend class Builder;
    void Emit(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event);
    void ComputeChapter();
    void SetLevel(bool isFixed, std::int32_t level);
    Builder LevelEvent(std::string name, bool withChapter);

    std::shared_ptr<IAnalyticsRecorder> _recorder;
    std::string _adRewardPlace;
    InterPlace _inter_place = InterPlace::PauseInterstitial;
    bool _bRepeatLevel = false;
    bool _isHard = false;
    std::int32_t _chapterID = -1;
};

// Gives the game's analytics seams (GameServices' level hooks and the economy's event seam) to the
// facade, writing to <data>/analytics when recorder is null.
void InstallAnalytics(class GameContext& context, std::shared_ptr<IAnalyticsRecorder> recorder = nullptr);

}  // namespace quillo
