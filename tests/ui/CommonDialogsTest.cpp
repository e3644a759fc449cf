/*
 * Opens the fade, waiting and tip dialogs above a button that counts its clicks, and checks
 * layers, touch blocking, callbacks and disposal as time is advanced. The fixture registers simple
 * scene templates and puts the counting button on a lower layer, so a tap on it shows whether a
 * dialog is taking the touches. The fade and the waiting dialog are each reached through static
 * calls as one shared instance, while tips are created individually and report yes or no. Ref
 * handles are kept where a dialog may be disposed, since the raw pointers dangle afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestFixture.h"
#include "ui/BlackCutDialog.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"
#include "ui/UIMgr.h"
#include "ui/WaitingDialog.h"

namespace quillo::test {
namespace {

class CommonDialogsTest : public UITest {
protected:
    CommonDialogsTest() {
        for (const char* path : {"MainScene", "GameScene", "GameScene3D"})
            runtime().resources().RegisterTemplate(path, [](platform::Scene& scene, SceneObject* parent) {
                // The object is created as "x", yet the fade test reads "GameScene3D" as the 3D
                // scene's name, so the name is set after the template has run.
                SceneObject* o = scene.CreateObject("x", parent);
                o->AddComponent<RectTransform>()->Stretch();
                return o;
            });
        behind = MakeButton("Behind", Layer(UILayer::Top), {540.0f, 1700.0f});
        behind->AddClick([this](MButton&) { ++behindClicks; });
    }

    // Only the return value matters; the info that TryGet fills in is dropped.
    static bool OnStack(const UIBase* ui) {
        UIInfo info;
        return UIMgr::TryGet(ui, info);
    }

    MButton* behind;
    // Stays unchanged when a dialog takes the tap, and rises by one when the tap gets through.
    int behindClicks = 0;
};

// --- the fade to black ---

TEST_F(CommonDialogsTest, EnteringTheGameFadesToBlackThenSwitchesAndStaysBlackUntilHidden) {
    // Gives the test a known scene to leave, so the moment of the switch can be seen.
    SceneMgr::LoadScene("MainScene");
    int entered = 0;
    BlackCutDialog* fade = BlackCutDialog::EnterGame([&] { ++entered; });
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(BlackCutDialog::I(), fade);
    EXPECT_TRUE(OnStack(fade));
    EXPECT_EQ(fade->sceneObject().parent(), Layer(UILayer::Super));
    EXPECT_FLOAT_EQ(fade->group->alpha(), 0.0f);
    // About halfway through the fade: the alpha is in the middle range and the old scene must
    // still be current, as the switch waits for black.
    RunFor(0.15);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), "MainScene");
    EXPECT_GT(fade->group->alpha(), 0.3f);
    EXPECT_LT(fade->group->alpha(), 0.7f);
    // Now 0.35 s in, the fade has reached black and both the game scene and its 3D scene are
    // loaded.
    RunFor(0.2);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), "GameScene");
    ASSERT_NE(SceneMgr::GetCur3DScene(), nullptr);
    EXPECT_EQ(SceneMgr::GetCur3DScene()->name(), "GameScene3D");
    RunFor(0.25);
    EXPECT_EQ(entered, 1);
    EXPECT_FLOAT_EQ(fade->group->alpha(), 1.0f);
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 0) << "the black screen takes the touches";

    const Ref<BlackCutDialog> ref(fade);
    int hidden = 0;
    BlackCutDialog::Hide([&] { ++hidden; });
    // Partway through the way back: the alpha has dropped, but the callback waits for the end.
    RunFor(0.2);
    EXPECT_EQ(hidden, 0);
    EXPECT_LT(fade->group->alpha(), 1.0f);
    RunFor(0.15);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(UIMgr::Count(), 0);
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(CommonDialogsTest, APlainFadeStaysOffTheStackAndHideWithoutAFadeAnswersAtOnce) {
    int black = 0;
    BlackCutDialog* fade = BlackCutDialog::Show([&] { ++black; });
    ASSERT_NE(fade, nullptr);
    // Unlike EnterGame, a plain Show does not register the dialog with UIMgr.
    EXPECT_FALSE(OnStack(fade));
    RunFor(0.35);
    EXPECT_EQ(black, 1);
    const Ref<BlackCutDialog> ref(fade);
    BlackCutDialog::Hide();
    RunFor(0.35);
    EXPECT_FALSE(ref);
    EXPECT_EQ(BlackCutDialog::I(), nullptr);

    int answered = 0;
    BlackCutDialog::Hide([&] { ++answered; });
    // Checked without advancing time, so with no fade present the callback must run inside Hide
    // itself.
    EXPECT_EQ(answered, 1);
}

// --- the waiting dialog ---

struct WaitPoint {
    double at;  // seconds since Open
    // Expected value for both the spinner object's active flag and isCanShow.
    bool spinner;
    // Whether the dialog object itself is active; it can be active, and block touches, with no
    // spinner visible.
    bool active;
    // False once the dialog is disposed; the checks that need the dialog are then skipped.
    bool alive;
    // Running total since Open, not the number since the previous point.
    int callbacks;
};

struct WaitCase {
    const char* name;
    // A negative showTime means no spinner, zero shows it at once, and a positive value delays it.
    // A destroyTime of zero or less sets no end. With a delayed spinner the wait is counted from
    // its appearance: 0.5 + 1.0 = 1.5 s in the last row, which is probed at 1.4 and 1.6.
    float destroyTime, showTime;
    // Chooses what happens at the end of the wait: true disposes the dialog, false only
    // deactivates it.
    bool destroy;
    std::vector<WaitPoint> points;
};

const WaitCase kWaitCases[] = {
    {"BlockerThatHidesAfterTwoSeconds",
     2.0f,
     -1.0f,
     false,
     {{0.1, false, true, true, 0},
      {1.9, false, true, true, 0},
      {2.1, false, false, true, 1},
      {4.0, false, false, true, 1}}},
    {"BlockerUntilClosed", -1.0f, -1.0f, false, {{0.1, false, true, true, 0}, {10.0, false, true, true, 0}}},
    {"SpinnerAtOnceNeverEnding",
     0.0f,
     0.0f,
     true,
     {{0.05, true, true, true, 0}, {10.0, true, true, true, 0}}},
    {"SpinnerLaterThenDisposed",
     1.0f,
     0.5f,
     true,
     {{0.4, false, true, true, 0},
      {0.6, true, true, true, 0},
      {1.4, true, true, true, 0},
      {1.6, false, false, false, 1}}},
};

class WaitingDialogTimingTest : public CommonDialogsTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitingDialogTimingTest, TheSpinnerAndTheEndOfTheWaitComeOnTime) {
    const WaitCase& c = GetParam();
    int callbacks = 0;
    WaitingDialog* dialog = WaitingDialog::Open(
        c.destroyTime, c.showTime, [&] { ++callbacks; }, c.destroy);
    ASSERT_NE(dialog, nullptr);
    const Ref<WaitingDialog> ref(dialog);
    EXPECT_EQ(dialog->sceneObject().parent(), Layer(UILayer::Super));
    double now = 0.0;
    for (const WaitPoint& p : c.points) {
        // The times in the table count from Open, so only the difference is run: the points 0.4
        // and 0.6 give steps of 0.4 s and 0.2 s.
        RunFor(p.at - now);
        now = p.at;
        SCOPED_TRACE(testing::Message() << "at " << p.at << " s");
        EXPECT_EQ(callbacks, p.callbacks);
        // Must be an assertion that stops the test: if the dialog were gone too early, the lines
        // below would read through a dangling pointer.
        ASSERT_EQ(static_cast<bool>(ref), p.alive);
        if (!p.alive) continue;
        EXPECT_EQ(dialog->sceneObject().activeSelf(), p.active);
        EXPECT_EQ(dialog->root->activeSelf(), p.spinner);
        EXPECT_EQ(dialog->isCanShow, p.spinner);
        EXPECT_FALSE(dialog->valueObj->activeSelf());
    }
    // Close disposes whatever is left.
    WaitingDialog::Close();
    // Gives the disposal a frame to complete. In the row that disposes itself there is nothing
    // left, so Close is also exercised without a dialog.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(WaitingDialog::Shared(), nullptr);
    EXPECT_EQ(UIMgr::Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timings, WaitingDialogTimingTest, testing::ValuesIn(kWaitCases),
                         [](const testing::TestParamInfo<WaitCase>& p) { return p.param.name; });

TEST_F(CommonDialogsTest, TheWaitingDialogBlocksTouchesWhileActiveEvenUnseen) {
    WaitingDialog* dialog = WaitingDialog::Open(-1.0f, -1.0f);
    // Fully transparent, yet the tap that follows is still blocked: blocking depends on the dialog
    // being active, not on its alpha.
    EXPECT_FLOAT_EQ(dialog->mask()->alpha(), 0.0f);
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 0);
    WaitingDialog::Close();
    Step();
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 1);

    // Deactivated at the end of its wait, it no longer blocks.
    WaitingDialog::Open(0.3f, -1.0f);
    RunFor(0.4);
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 2);
}

TEST_F(CommonDialogsTest, ACreatedWaitingDialogWaitsInactiveUntilOpened) {
    WaitingDialog* dialog = WaitingDialog::Create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->sceneObject().activeSelf());
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 1);
    // A second Create and a later Open both return the existing instance, so the count stays at
    // one.
    EXPECT_EQ(WaitingDialog::Create(), dialog);
    EXPECT_EQ(WaitingDialog::Open(), dialog);
    EXPECT_TRUE(dialog->sceneObject().activeSelf());
    EXPECT_EQ(UIMgr::Count(), 1);
}

TEST_F(CommonDialogsTest, AGameTemplateWithoutTheDialogIsReportedAndNothingOpens) {
    for (const char* path : {TipDialog::kPath, WaitingDialog::kPath, BlackCutDialog::kPath})
        runtime().resources().RegisterTemplate(path, [](platform::Scene& scene, SceneObject* parent) {
            return scene.CreateObject("x", parent);
        });
    EXPECT_EQ(TipDialog::Create(false), nullptr);
    EXPECT_EQ(WaitingDialog::Open(1.0f, 0.0f), nullptr);
    int called = 0;
    EXPECT_EQ(BlackCutDialog::EnterGame([&] { ++called; }), nullptr);
    // One log entry for each failed opening.
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(UIMgr::Count(), 0);
    // The object built from the template must not be left on the layer after the failure.
    EXPECT_EQ(Layer(UILayer::Super)->ChildCount(), 0u);
    // Runs longer than a complete fade, so a callback that came late would be caught as well.
    RunFor(0.5);
    EXPECT_EQ(called, 0);
}

TEST_F(CommonDialogsTest, TheSpinnerFadesItsMaskInAndTurnsClockwise) {
    WaitingDialog* dialog = WaitingDialog::Open(-1.0f, 0.0f);
    Step();
    ASSERT_TRUE(dialog->root->activeSelf());
    RunFor(0.35);
    EXPECT_FLOAT_EQ(dialog->mask()->alpha(), dialog->maskAlpha);
    const float before = dialog->root->localEulerAngles().z;
    RunFor(0.5);
    float turned = before - dialog->root->localEulerAngles().z;
    // Angles wrap at 360. Turning clockwise by 50 from 10 ends at 320, and 10 - 320 = -310, which
    // becomes 50 again after adding 360.
    if (turned < 0.0f) turned += 360.0f;
    // Half a second at 100 degrees a second is 50. The tolerance of 2 degrees equals 0.02 s of
    // turning, which absorbs frame rounding.
    EXPECT_NEAR(turned, 50.0f, 2.0f) << "100 degrees a second, clockwise (negative about z)";
}

TEST_F(CommonDialogsTest, TheNextOpenReusesADeactivatedWaitingDialog) {
    int first = 0, second = 0;
    WaitingDialog* dialog = WaitingDialog::Open(0.2f, -1.0f, [&] { ++first; });
    RunFor(0.3);
    ASSERT_FALSE(dialog->sceneObject().activeSelf());
    // The same object comes back with a fresh wait and a new callback. The first callback has
    // already been used and must stay at one call.
    EXPECT_EQ(WaitingDialog::Open(0.2f, 0.0f, [&] { ++second; }), dialog);
    EXPECT_TRUE(dialog->sceneObject().activeSelf());
    EXPECT_EQ(UIMgr::Count(), 1);
    RunFor(0.1);
    EXPECT_TRUE(dialog->root->activeSelf());
    RunFor(0.2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Showing again before the wait ends replaces the wait: the earlier callback never comes.
    int replaced = 0, latest = 0;
    WaitingDialog::Open(0.2f, -1.0f, [&] { ++replaced; });
    RunFor(0.1);
    WaitingDialog::Open(0.5f, -1.0f, [&] { ++latest; });
    // Now 0.4 s after the first of these two opens, past its 0.2 s wait, but only 0.3 s into the
    // second wait of 0.5 s, so neither callback may have run.
    RunFor(0.3);
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(dialog->sceneObject().activeSelf());
    RunFor(0.3);
    EXPECT_EQ(latest, 1);
}

// --- tips ---

class TipDialogTest : public CommonDialogsTest {
protected:
    // Creates a tip that records its answer, shows it and waits until it has opened, so the caller
    // can press its buttons straight away.
    TipDialog* Open(bool noClose, const char* key = "Language32") {
        TipDialog* tip = TipDialog::Create(noClose);
        EXPECT_NE(tip, nullptr);
        tip->AddCallback([this](bool yes) { answers.push_back(yes); })->Show(key);
        RunFor(0.35);  // the opening animation
        return tip;
    }
    std::vector<bool> answers;
};

TEST_F(TipDialogTest, TwoButtonsOrOneByTheNoCloseFlag) {
    TipDialog* two = TipDialog::Create(false);
    // Asked through the hierarchy, because a button can also be hidden by an inactive parent.
    EXPECT_TRUE(two->twoButtonsObj->activeInHierarchy());
    EXPECT_FALSE(two->oneYesBtn->sceneObject().activeInHierarchy());
    EXPECT_EQ(two->sceneObject().parent(), Layer(UILayer::Super));
    EXPECT_TRUE(OnStack(two));
    TipDialog* one = TipDialog::Create(true);
    EXPECT_FALSE(one->twoButtonsObj->activeInHierarchy());
    EXPECT_TRUE(one->oneYesBtn->sceneObject().activeInHierarchy());
}

TEST_F(TipDialogTest, TextsComeFromTheLanguageLookup) {
    TipDialog* tip = TipDialog::Create(false);
    tip->Show("Language32");
    EXPECT_EQ(tip->contentTex->text(), "Language32") << "without a lookup a key reads as itself";

    // Wraps the key and its parameters in angle brackets, so the texts below show that the lookup
    // was used and which values it received.
    UILanguage::SetLookup([](std::string_view key, const std::vector<std::string>& params) {
        std::string text = "<" + std::string(key);
        for (const auto& p : params)
            text += " " + p;
        return text + ">";
    });
    tip->TitleWord("Title", {"1"})->YesButtonWord("Yes")->NoButtonWord("No")->Show("Tip1", {"3", "gold"});
    EXPECT_EQ(tip->titleTex->text(), "<Title 1>");
    EXPECT_EQ(tip->yesTex->text(), "<Yes>");
    // YesButtonWord has to fill both yes buttons, the one in the pair and the single one.
    EXPECT_EQ(tip->oneYesTex->text(), "<Yes>");
    EXPECT_EQ(tip->noTex->text(), "<No>");
    EXPECT_EQ(tip->contentTex->text(), "<Tip1 3 gold>");
}

TEST_F(TipDialogTest, EachButtonClosesTheTipThenAnswers) {
    const std::pair<const char*, bool> cases[] = {{"YesBtn", true}, {"NoBtn", false}, {"OneYesBtn", true}};
    for (const auto& [button, answer] : cases) {
        SCOPED_TRACE(button);
        answers.clear();
        sounds.clear();
        // The single yes button is visible only in a tip created with the noClose flag.
        const bool single = std::string(button) == "OneYesBtn";
        TipDialog* tip = Open(single);
        const Ref<TipDialog> ref(tip);
        SceneObject* target = tip->sceneObject().FindDeep(button);
        ASSERT_NE(target, nullptr);
        Tap(*target);
        EXPECT_EQ(answers, std::vector<bool>{answer});
        EXPECT_EQ(sounds, std::vector<std::string>{"button"});
        // The answer has already arrived while the tip is still closing. Its group is no longer
        // interactable, so further touches cannot press a button during the animation.
        EXPECT_FALSE(tip->canvasGroup()->interactable) << "closing";
        // The object is disposed only after the closing animation.
        RunFor(0.35);
        EXPECT_FALSE(ref);
    }
    EXPECT_EQ(UIMgr::Count(), 0);
}

TEST_F(TipDialogTest, ATipAnswersOnlyOnce) {
    TipDialog* tip = Open(false);
    tip->yesBtn->ClickSelf();
    // Pressed while the tip is still closing from the first answer. This no must be ignored,
    // leaving the single yes.
    tip->noBtn->ClickSelf();
    RunFor(0.35);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(TipDialogTest, ATouchOnTheTipsMaskReachesNothingBehind) {
    Open(false);
    Tap(behind->sceneObject());
    EXPECT_EQ(behindClicks, 0);
    // A touch on the mask is not an answer either: it neither confirms nor declines the tip.
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace quillo::test
