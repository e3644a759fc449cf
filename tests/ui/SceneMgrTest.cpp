/*
 * Checks how SceneMgr replaces one screen with another: which screen is current, what is cleared
 * at once, what fades, and when input and the completion callback arrive. The fixture registers
 * templates whose screens subscribe to the event bus while they are being built, so the tests can
 * tell whether the bus is cleared before or after that. A switch takes effect inside LoadScene,
 * while the old screen's fade and the destruction of removed objects need later frames, so tests
 * check once right after the call and again after stepping. The remaining tests cover the 3D half,
 * the data a screen carries, dialogs that outlive a switch, and the measuring of the canvas.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "UITestFixture.h"
#include "events/EventMgr.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/DialogEvents.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"

namespace quillo::test {
namespace {

using platform::ui::CanvasGroup;

class SceneMgrTest : public UITest {
protected:
    SceneMgrTest() {
        for (const char* path : {"LoadScene", "MainScene", "GameScene", "Screens/Shop"})
            RegisterScreen(path);
        // A bare object without a RectTransform or bus handler, found by the screen's name with
        // "3D" appended.
        runtime().resources().RegisterTemplate(
            "GameScene3D",
            [](platform::Scene& scene, SceneObject* parent) { return scene.CreateObject("x", parent); });
    }

    // A full-screen screen template; while it is built it registers a regular handler on the bus, as a
    // screen's objects do.
    void RegisterScreen(const std::string& path) {
        // The builder runs later, on each load, so it holds its own copy of the path. The handler
        // it registers records that path, which tells the tests whose handler answered an event.
        runtime().resources().RegisterTemplate(path, [this, path](platform::Scene& scene,
                                                                  SceneObject* parent) {
            SceneObject* screen = scene.CreateObject("x", parent);
            screen->AddComponent<RectTransform>()->Stretch();
            EventMgr::On("ScreenEvent", BusHandler::Bind(screen, 1, [this, path] { heard.push_back(path); }));
            return screen;
        });
    }

    SceneMgr::Action Count(int& counter) {
        // Holds a reference, so the counter must live until the switch has completed or been
        // replaced.
        return [&counter] { ++counter; };
    }

    static CanvasGroup* GroupOf(SceneObject* o) { return o->GetComponent<CanvasGroup>(); }

    std::vector<std::string> heard;
};

TEST_F(SceneMgrTest, BeforeTheFirstSwitchThereIsNoScreen) {
    EXPECT_EQ(SceneMgr::GetCurSceneName(), "");
    EXPECT_EQ(SceneMgr::GetCurScene(), nullptr);
    EXPECT_EQ(SceneMgr::GetData(), nullptr);
    // Without a screen the untyped getter gives null, but the typed one gives a default value,
    // here 0. Data added now has nowhere to go and is dropped.
    EXPECT_EQ(SceneMgr::GetData<int>(), 0);
    SceneMgr::AddData(5);
    EXPECT_EQ(SceneMgr::GetData(), nullptr);
}

TEST_F(SceneMgrTest, TheFirstSwitchCompletesWithoutAFadeOnTheNextFrame) {
    int done = 0;
    SceneObject* screen = SceneMgr::LoadScene("LoadScene", Count(done));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SceneMgr::GetCurScene(), screen);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), "LoadScene");
    EXPECT_EQ(screen->parent(), Layer(UILayer::Main));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(GroupOf(screen)->interactable);
    // Even with nothing to fade, completion waits for a frame, so the caller has the returned
    // screen before its callback runs. The extra second afterwards shows that it does not run
    // twice.
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(GroupOf(screen)->interactable);
    EXPECT_FLOAT_EQ(GroupOf(screen)->alpha(), 1.0f);
    RunFor(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(SceneMgrTest, TheOldScreenFadesOutOverTheNewOneWithoutInput) {
    SceneObject* old = SceneMgr::LoadScene("LoadScene");
    MakeFullScreen("Dialog", Layer(UILayer::Main));  // something else on the main layer, drawn in front
    Step();
    int done = 0;
    SceneObject* next = SceneMgr::LoadScene("Screens/Shop", Count(done));
    const Ref<SceneObject> oldRef(old);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), "Shop") << "the name after the last slash";
    // Siblings later in the order are drawn in front, so index 0 lets the old screen fade away
    // over the new one.
    EXPECT_EQ(next->SiblingIndex(), 0u) << "behind everything else on the main layer";
    EXPECT_FALSE(GroupOf(old)->interactable);
    EXPECT_FALSE(GroupOf(next)->interactable);
    RunFor(0.1);
    EXPECT_GT(GroupOf(old)->alpha(), 0.0f);
    EXPECT_LT(GroupOf(old)->alpha(), 1.0f);
    EXPECT_EQ(done, 0);
    // 0.22 s in all. The fade was unfinished at 0.1 s and is over now; only then do the callback
    // and the new screen's input arrive.
    RunFor(0.12);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(GroupOf(next)->interactable);
    EXPECT_TRUE(GroupOf(next)->blocksRaycasts);
}

TEST_F(SceneMgrTest, OnlyTheLatestSwitchesCallbackRunsOnceWhicheverFadeEndsFirst) {
    SceneMgr::LoadScene("LoadScene");
    Step();
    int first = 0, second = 0;
    SceneObject* main = SceneMgr::LoadScene("MainScene", Count(first));
    RunFor(0.1);
    SceneObject* game = SceneMgr::LoadScene("GameScene", Count(second));
    // The first fade began 0.1 s before the second, so at 0.22 s it is over while the second is
    // only 0.12 s old. Its end runs the callback stored last, which is the second one; the first
    // was replaced and is not called at all. The new screen still gets its input only when its own
    // fade ends.
    RunFor(0.12);  // the first fade ends
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(GroupOf(game)->interactable) << "its own fade is still running";
    EXPECT_FALSE(GroupOf(main)->interactable) << "a replaced screen takes no input while it fades out";
    RunFor(0.12);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(GroupOf(game)->interactable);
    EXPECT_EQ(Layer(UILayer::Main)->ChildCount(), 1u) << "both old screens are gone";
}

TEST_F(SceneMgrTest, EverySwitchClearsTheBusBeforeTheNewScreenRegisters) {
    SceneMgr::LoadScene("LoadScene");
    // Registered with OnG, so it survives the clearing, whereas the handler for "Other" goes.
    // Clearing must come before the template is built, or the new screen's own handler would be
    // lost too.
    EventMgr::OnG("ScreenEvent", BusHandler::Bind(this, 2, [this] { heard.emplace_back("global"); }));
    EventMgr::On("Other", BusHandler::Bind(this, 3, [] {}));
    SceneMgr::LoadScene("MainScene");
    EventMgr::Emit("ScreenEvent");
    EXPECT_EQ(heard, (std::vector<std::string>{"global", "MainScene"}))
        << "the old screen's handler is gone, the global one and the new screen's stay";
    EXPECT_EQ(EventMgr::CountOn("Other"), 0);
}

TEST_F(SceneMgrTest, ASwitchUnloadsLooseRootsAndKeepsPersistentOnes) {
    SceneMgr::LoadScene("LoadScene");
    Step();
    SceneObject* loose = scene().CreateObject("BoardOfTheOldScreen");
    SceneObject* kept = scene().CreateObject("Keeper");
    scene().MarkPersistent(kept);
    const Ref<SceneObject> looseRef(loose), keptRef(kept);
    runtime().resources().RegisterTemplate("Screens/WithRoot", [](platform::Scene& s, SceneObject* parent) {
        // Created while the switch is under way; it must survive, so the unload may take only
        // roots that were there before the new screen was built.
        s.CreateObject("RootOfTheNewScreen");
        return s.CreateObject("x", parent);
    });
    SceneMgr::LoadScene("Screens/WithRoot");
    EXPECT_FALSE(loose->activeSelf()) << "out of play at once";
    // Deactivation is immediate, but destruction waits for the frame to pass.
    Step();
    EXPECT_FALSE(looseRef);
    EXPECT_TRUE(keptRef);
    EXPECT_NE(scene().Find("RootOfTheNewScreen"), nullptr);
    EXPECT_NE(scene().Find(platform::ui::UIRoot::kObjectName), nullptr);
}

TEST_F(SceneMgrTest, TheGameScreenBringsItsThreeDHalfAndTheNextSwitchRemovesIt) {
    SceneMgr::LoadScene("MainScene");
    SceneMgr::LoadScene3D("GameScene");
    SceneObject* half = SceneMgr::GetCur3DScene();
    ASSERT_NE(half, nullptr);
    // The template names its object "x", so the name has been replaced by that of the template.
    EXPECT_EQ(half->name(), "GameScene3D");
    EXPECT_EQ(half->parent(), SceneMgr::MainRoot3D());
    EXPECT_TRUE(scene().IsPersistent(SceneMgr::MainRoot3D()));
    const Ref<SceneObject> ref(half);
    SceneMgr::LoadScene("MainScene");
    // The reference is dropped inside the call and the object goes by the next frame. The
    // persistent root stays, ready for another 3D half.
    EXPECT_EQ(SceneMgr::GetCur3DScene(), nullptr);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(SceneMgr::MainRoot3D(), nullptr);
}

TEST_F(SceneMgrTest, AMissingScreenIsReportedAndChangesNothing) {
    SceneObject* current = SceneMgr::LoadScene("MainScene");
    Step();
    int done = 0;
    EXPECT_EQ(SceneMgr::LoadScene("NoSuchScene", Count(done)), nullptr);
    EXPECT_EQ(log.Texts().back(), "load res error file:NoSuchScene");
    EXPECT_EQ(SceneMgr::GetCurScene(), current);
    // The one handler is that of the current screen. The lookup must therefore fail before
    // anything is cleared or faded.
    EXPECT_EQ(EventMgr::CountOn("ScreenEvent"), 1) << "the bus was not cleared";
    RunFor(0.5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(GroupOf(current)->interactable);
}

TEST_F(SceneMgrTest, TheScreenCarriesDataOfAnyType) {
    SceneMgr::LoadScene("MainScene");
    EXPECT_EQ(SceneMgr::GetData<std::string>(), "");
    SceneMgr::AddData(std::string("from the shop"));
    EXPECT_EQ(SceneMgr::GetData<std::string>(), "from the shop");
    // Empty data reads as a default value, but stored data of another type throws instead of being
    // converted.
    EXPECT_THROW(SceneMgr::GetData<int>(), std::bad_any_cast);
    SceneMgr::LoadScene("GameScene");
    // The pointer is valid because a screen exists; the any it points to is empty, as data does
    // not pass to the next screen.
    EXPECT_FALSE(SceneMgr::GetData()->has_value());
}

TEST_F(SceneMgrTest, DialogsAndTheirStackOutliveASwitch) {
    RegisterDialog("Test/Dialog");
    SceneMgr::LoadScene("MainScene");
    DialogBase* dialog = UIMgr::AddTopNode<DialogBase>("Test/Dialog");
    SceneMgr::LoadScene("GameScene");
    RunFor(0.3);
    EXPECT_TRUE(dialog->IsAlive());
    EXPECT_EQ(UIMgr::Count(), 1);
}

TEST_F(SceneMgrTest, WatchersOfTheNewScreenHearDialogsAndThoseOfTheOldOneDoNot) {
    runtime().resources().RegisterTemplate("Screens/Hud", [](platform::Scene& s, SceneObject* parent) {
        SceneObject* screen = s.CreateObject("x", parent);
        SceneObject* bar = s.CreateObject("Bar", screen);
        screen->AddComponent<DialogEvent_ShowHide>([bar](DialogEvent_ShowHide& e) { e._temp = {bar}; });
        return screen;
    });
    RegisterDialog("Test/Emitting", {.withRoot = false, .emitEvents = true});
    SceneObject* first = SceneMgr::LoadScene("Screens/Hud");
    SceneObject* second = SceneMgr::LoadScene("Screens/Hud");
    // The dialog has no root, so it opens in this call, before any frame passes. The first screen
    // is still there fading out, which is why its bar can be checked: its watcher lost its
    // subscription when the second switch cleared the bus.
    UIMgr::AddTopNode<DialogBase>("Test/Emitting")->OpenSelf();
    EXPECT_TRUE(first->Find("Bar")->activeSelf());
    EXPECT_FALSE(second->Find("Bar")->activeSelf());
}

struct MeasureCase {
    glm::vec2 screen;
    float width, height, scaleX, scaleY;
};

TEST_F(SceneMgrTest, SetBasicValuesMeasuresTheMainCanvasAgainstTheReference) {
    // The canvas keeps the 1080 by 1920 reference inside the screen and grows along the longer
    // side. For 1440 by 1920 the ratios are 1.333 and 1, the smaller one sets the factor, and the
    // canvas is 1440 by 1920, so scale.x is 1440 / 1080 and scale.y is 1. At 540 by 960 both
    // ratios are 0.5 and the canvas is exactly the reference.
    const MeasureCase cases[] = {
        {{1080.0f, 1920.0f}, 1080.0f, 1920.0f, 1.0f, 1.0f},
        {{540.0f, 960.0f}, 1080.0f, 1920.0f, 1.0f, 1.0f},
        {{1080.0f, 2340.0f}, 1080.0f, 2340.0f, 1.0f, 2340.0f / 1920.0f},
        {{1440.0f, 1920.0f}, 1440.0f, 1920.0f, 1440.0f / 1080.0f, 1.0f},
    };
    for (const auto& c : cases) {
        ui().SetScreenSize(c.screen);
        // Measures at the time of the call, so the screen size has to be set first.
        SceneMgr::SetBasicValues(&ui().sceneObject());
        const auto& info = SceneMgr::info();
        const auto& scale = SceneMgr::scale();
        EXPECT_FLOAT_EQ(info.width, c.width);
        EXPECT_FLOAT_EQ(info.height, c.height);
        EXPECT_FLOAT_EQ(info.widthH, c.width * 0.5f);
        EXPECT_FLOAT_EQ(info.heightH, c.height * 0.5f);
        EXPECT_FLOAT_EQ(scale.x, c.scaleX);
        EXPECT_FLOAT_EQ(scale.y, c.scaleY);
        EXPECT_FLOAT_EQ(scale.min, std::min(c.scaleX, c.scaleY));
        EXPECT_FLOAT_EQ(scale.max, std::max(c.scaleX, c.scaleY));
        EXPECT_EQ(info.canvasScaler.Get(), ui().sceneObject().GetComponent<platform::ui::CanvasScaler>());
    }
    // Not a canvas: reported, and the last measure stays.
    SceneMgr::SetBasicValues(Layer(UILayer::Top));
    EXPECT_NE(log.Texts().back().find("SetBasicValues"), std::string::npos);
    // 1440 is the width from the last case of the loop.
    EXPECT_FLOAT_EQ(SceneMgr::info().width, 1440.0f);
}

}  // namespace
}  // namespace quillo::test
