/*
 * Connects a context's game code to its LogEvent. It first gives LogEvent a recorder, then makes
 * it the target of the analytics seam, and last fills the game services' logging callbacks. From
 * then on both routes end in the same LogEvent and so in the same recorder.
 */
#include <memory>
#include <utility>

#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Runtime.h"
#include "services/JsonLinesAnalytics.h"
#include "services/LogEvent.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The economy's and level selection's events: the chapter and the common parameters are added here,
// and they go to the product analytics.
class SeamToLogEvent final : public IAnalyticsSink {
public:
    // Keeps a plain reference, so the LogEvent must outlive this sink's stay in the seam.
    explicit SeamToLogEvent(LogEvent& log) : _log(log) {}
    void Send(const AnalyticsEvent& event) override {
        LogEvent::Builder b = _log.Track(event.name);
        for (const AnalyticsParam& p : event.params)
            b.AddValue(p.name, p.value);
        // The home screen's buttons report no chapter.
        if (event.name != "Home_Button_Click") b.AddChapter();
        // The common parameters go last, and false keeps the event off the attribution and app
        // streams.
        b.CommonAttr().Send(false);
    }

private:
    LogEvent& _log;
};

}  // namespace

void InstallAnalytics(GameContext& context, std::shared_ptr<IAnalyticsRecorder> recorder) {
    LogEvent& log = context.Get<LogEvent>();
    // A recorder passed in is used as it is; the JSON-lines files are set up only without one.
    if (!recorder) {
        platform::Runtime& runtime = context.Runtime();
        recorder = std::make_shared<JsonLinesAnalytics>(runtime.resources().dataDir(), runtime.clock());
    }
    log.SetRecorder(std::move(recorder));
    AnalyticsSeam::SetSink(std::make_shared<SeamToLogEvent>(log));

    GameServices& s = GameScope::Of(context).Services();
    // The callbacks copy this pointer and do not own it, so they must not be called after the
    // context's LogEvent is gone.
    LogEvent* l = &log;
    s.logLevelStart = [l](bool isFixed, std::int32_t level) { l->Level_Start(isFixed, level); };
    s.logLevelGenerate = [l](bool isRestart) { l->Level_Generate(isRestart); };
    s.logLevelReset = [l](bool isFixed, std::int32_t level) { l->Level_Reset(isFixed, level); };
    s.logLevelQuit = [l] { l->Level_Quit(); };
    s.logLevelVictory = [l] { l->Level_Victory(); };
    s.logGamePause = [l] { l->Game_Pause(); };
    s.logGamePauseClose = [l](std::string_view how) { l->Game_Pause_Close(how); };
    s.logBeginGame = [l] { l->Start_Begin_Game(); };
}

}  // namespace quillo
