// The loading screen: the configuration check beside the 3-second counter, the routine one step a
// frame, the bar and its percentage, and the switch that follows.

#include <algorithm>
#include <string>
#include <vector>

#include "l10n/LanguageManager.h"
#include "l10n/TextFormat.h"
#include "platform/Clock.h"
#include "screens/LoadingPlan.h"
#include "screens/LoadingScene.h"
#include "screens/ScreenFixture.h"
#include "ui/UISeams.h"

namespace quillo::test {
namespace {

class LoadingSceneTest : public ScreenFixture {
protected:
    LoadingSceneTest() {
        // The percentage as the game writes it, in the default language.
        UILanguage::SetLookup([](std::string_view key, const std::vector<std::string>& params) {
            const std::optional<std::string> text = LanguageManager::Instance().GetLanguageDataByKey(key);
            return FormatComposite(text ? *text : std::string(key), params);
        });
        LoadingPlan& p = plan();
        p.initRecords = [this] { Note("records"); };
        p.initAnalytics = [this] { Note("analytics"); };
        p.startSteps = {[this] { Note("A"); }, [this] { Note("B"); }};
        p.loadData = [this] { Note("data"); };
        p.endSteps = {[this] { Note("C"); }, [this] { Note("D"); }};
        p.loaded = [this] { Note("loaded"); };
        p.realClock = &real;
    }
    LoadingPlan& plan() { return context.Get<LoadingPlan>(); }
    void Note(const std::string& what) { steps.push_back(what + "@" + std::to_string(frame)); }
    // One frame of the game; the real clock moves by realSeconds meanwhile.
    void Frame(double realSeconds = 1.0 / 60.0) {
        real.Advance(realSeconds);
        ++frame;
        Step();
    }
    // Opens the screen; its Start runs on the first frame after.
    LoadingScene& Open() {
        platform::SceneObject* screen = SceneMgr::LoadScene(LoadingScene::kPath);
        EXPECT_NE(screen, nullptr);
        Frame();
        return *screen->GetComponent<LoadingScene>();
    }
    // With the check given: it ends when finish is called.
    void HoldCheck() {
        plan().checkVersion = [this](std::function<void()> done) {
            Note("check");
            finish = std::move(done);
        };
        plan().abandonCheck = [this] { Note("abandon"); };
    }
    std::string Percent() { return TextOf("textProgress"); }

    platform::ManualClock real;
    int frame = 0;
    std::vector<std::string> steps;
    std::function<void()> finish;
};

TEST_F(LoadingSceneTest, WithoutACheckTheRoutineRunsOneStepAFrameFromTheNextFrame) {
    LoadingScene& loading = Open();
    EXPECT_FLOAT_EQ(loading.fMax, 7.0f);
    EXPECT_EQ(Percent(), "Loading… 0%");
    std::vector<std::string> percents;
    for (int i = 0; i < 6; ++i) {
        Frame();
        percents.push_back(Percent());
    }
    // Start steps a frame each, the data with the last of them, a frame of its own, then the end steps.
    EXPECT_EQ(steps, (std::vector<std::string>{"records@1", "analytics@1", "A@2", "B@3", "data@3", "C@5",
                                               "D@6", "loaded@6"}));
    EXPECT_EQ(percents, (std::vector<std::string>{"Loading… 14%", "Loading… 42%", "Loading… 57%",
                                                  "Loading… 71%", "Loading… 85%", "Loading… 85%"}));
    EXPECT_TRUE(loading.routineDone());
}

TEST_F(LoadingSceneTest, ACheckEndingAfterOneSecondStopsTheCounterThereAndTheBarFills) {
    HoldCheck();
    LoadingScene& loading = Open();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(loading.routineStarted());
    EXPECT_NEAR(loading.usedTime, 1.0f, 0.02f);
    EXPECT_EQ(Percent(), "Loading… 14%");  // 1 of 7
    finish();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(loading.routineDone());
    // The counter stopped with the check: the routine's 6 steps add to its 1 second.
    EXPECT_NEAR(loading.fCur, 7.0f, 0.02f);
    EXPECT_EQ(Percent(), "Loading… 100%");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "loaded@66"), 1);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const std::string& s) { return s.rfind("abandon", 0) == 0; }),
              0);
}

TEST_F(LoadingSceneTest, ACheckStillRunningAfterThreeSecondsOfRealTimeIsLeftBehindOnce) {
    HoldCheck();
    LoadingScene& loading = Open();
    // Frames that stall: each lasts a whole second of real time.
    Frame(1.0);
    Frame(1.0);
    EXPECT_FALSE(loading.routineStarted());
    Frame(1.0);
    EXPECT_TRUE(loading.routineStarted());
    EXPECT_FLOAT_EQ(loading.usedTime, 3.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(loading.routineDone());
    EXPECT_EQ(Percent(), "Loading… 100%");
    // The check's late end starts nothing again.
    const std::vector<std::string> before = steps;
    finish();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(steps, before);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "abandon@4"), 1);
    EXPECT_EQ(
        std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("A@", 0) == 0; }),
        1);
}

TEST_F(LoadingSceneTest, ACheckThatEndsAtOnceStartsLoadingOnTheNextFrame) {
    plan().checkVersion = [](std::function<void()> done) { done(); };
    LoadingScene& loading = Open();
    EXPECT_TRUE(loading.routineStarted());
    EXPECT_EQ(steps, (std::vector<std::string>{"records@1", "analytics@1"}));
    Frame();
    EXPECT_EQ(steps.back(), "A@2");
}

}  // namespace
}  // namespace quillo::test
