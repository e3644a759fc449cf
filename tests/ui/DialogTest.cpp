/*
 * Drives dialogs, their animations and the watchers of dialog events through whole open and close
 * cycles, one simulated frame at a time. A test registers a template, has UIMgr build it as the
 * top node, starts an opening or a close, steps frames and then checks the panel, mask, canvas
 * group and dialog stack. Callbacks append names to a shared list, so a single comparison shows
 * both that they ran and in which order. Where timing matters, a check before an animation's end
 * is often paired with one after it. The event tests reuse this set-up to see how emitted opens
 * and closes change other objects on the main layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestFixture.h"
#include "events/EventMgr.h"
#include "ui/DialogEvents.h"
#include "ui/UIMgr.h"

namespace quillo::test {
namespace {

class DialogTest : public UITest {
protected:
    // The template has to be registered before AddTopNode asks for the same path. The null check
    // is an EXPECT because gtest's ASSERT macros return without a value, which does not compile in
    // a function that returns a pointer.
    DialogBase* Create(const std::string& path, DialogOptions options = {}) {
        RegisterDialog(path, options);
        DialogBase* dialog = UIMgr::AddTopNode<DialogBase>(path);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Only the lookup's result matters; info is there for TryGet's signature and is dropped.
    static bool OnStack(const UIBase* ui) {
        UIInfo info;
        return UIMgr::TryGet(ui, info);
    }

    // Records the order of callbacks.
    DialogBase::Action Note(const char* what) {
        // The action keeps the pointer and makes the string only when it runs, so the text must
        // outlive the callback. String literals do.
        return [this, what] { calls.emplace_back(what); };
    }
    // Grows over the whole test, so expected lists are cumulative unless a test clears it in
    // between.
    std::vector<std::string> calls;
};

TEST_F(DialogTest, ACreatedDialogIsShownAtOnceWithItsMaskGroupAndAnimation) {
    // 0.6 differs from the 0.8 that masks reach elsewhere in these tests, so a match shows that
    // the option got through to the mask.
    DialogBase* dialog = Create("Test/Plain", {.maskAlpha = 0.6f});
    platform::ui::Graphic* mask = dialog->mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->color(), glm::vec4(0.0f, 0.0f, 0.0f, 0.6f)) << "a black image at maskAlpha";
    ASSERT_NE(dialog->canvasGroup(), nullptr);
    // The group sits on the root panel and not on the dialog's own object, so fading the panel is
    // separate from fading the mask.
    EXPECT_EQ(&dialog->canvasGroup()->sceneObject(), dialog->root.Get());
    EXPECT_TRUE(dialog->canvasGroup()->interactable);
    EXPECT_FLOAT_EQ(dialog->canvasGroup()->alpha(), 1.0f);
    EXPECT_NE(dynamic_cast<DialogOrdinaryAnimation*>(dialog->animation()), nullptr)
        << "the default animation";
    // The mask covers the screen and takes the touches behind the panel.
    EXPECT_EQ(ui().Raycast({50.0f, 50.0f}), &dialog->sceneObject());
    // (540, 960) is the middle of a 1080 by 1920 screen and lands on the panel, while (50, 50)
    // near the corner misses it and lands on the dialog's own object.
    EXPECT_EQ(ui().Raycast({540.0f, 960.0f}), dialog->root.Get());

    // An animation of the template is kept, and a graphic of the template becomes the mask.
    runtime().resources().RegisterTemplate("Test/OwnMask", [](platform::Scene& scene, SceneObject* parent) {
        SceneObject* self = scene.CreateObject("x", parent);
        self->AddComponent<Image>()->SetColor({0.2f, 0.1f, 0.0f, 1.0f});
        self->AddComponent<DialogGradualChangeAnimation>();
        self->AddComponent<DialogBase>();
        return self;
    });
    DialogBase* own = UIMgr::AddTopNode<DialogBase>("Test/OwnMask");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->mask(), own->sceneObject().GetComponent<Image>());
    // Only the alpha is replaced: the template's 0.2, 0.1, 0.0 stay and its 1.0 becomes 0.8.
    EXPECT_EQ(own->mask()->color(), glm::vec4(0.2f, 0.1f, 0.0f, 0.8f));
    EXPECT_NE(dynamic_cast<DialogGradualChangeAnimation*>(own->animation()), nullptr);
    EXPECT_EQ(own->canvasGroup(), nullptr) << "no root, no group";
}

TEST_F(DialogTest, OpeningWithoutARootFinishesInTheSameCallWhileTheMaskFadesIn) {
    DialogBase* dialog = Create("Test/NoRoot", {.withRoot = false});
    dialog->SetOpenCallback(Note("stored"));
    // The argument belongs to this one call, while the stored callback stays with the dialog. The
    // caller's runs first.
    dialog->OnOpen(Note("caller"));
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored"}));
    EXPECT_FLOAT_EQ(dialog->mask()->alpha(), 0.0f);
    // Completion does not wait for the mask. Its fade starts at 0, is part of the way at 0.15 s
    // and has reached 0.8 by 0.35 s.
    RunFor(0.15);
    EXPECT_GT(dialog->mask()->alpha(), 0.0f);
    EXPECT_LT(dialog->mask()->alpha(), 0.8f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(dialog->mask()->alpha(), 0.8f);
}

TEST_F(DialogTest, OpeningWithARootDropsThePanelInWithoutInputUntilItSettles) {
    DialogBase* dialog = Create("Test/Root");
    SceneObject* panel = dialog->root.Get();
    // Read before OnOpen, which lifts the panel by 200 at once; read later, it would no longer be
    // the resting place.
    const float y0 = panel->localPosition().y;
    dialog->SetOpenCallback(Note("stored"));
    dialog->OnOpen(Note("caller"));
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(panel->localPosition().y, y0 + 200.0f);
    EXPECT_FALSE(dialog->canvasGroup()->interactable);
    EXPECT_FALSE(dialog->canvasGroup()->blocksRaycasts);

    float lowest = panel->localPosition().y;
    // The dip is short, so the lowest point is collected frame by frame: from y0 + 200 the panel
    // falls past y0 to about y0 - 10 and comes back. The loop stops just short of the end, which
    // is why no callback has run yet; 0.05 s more carries it past.
    for (int frame = 0; frame < 17; ++frame) {  // 0.28 s
        Step();
        lowest = std::min(lowest, panel->localPosition().y);
    }
    EXPECT_NEAR(lowest, y0 - 10.0f, 0.5f) << "it dips below its place before it settles";
    EXPECT_TRUE(calls.empty());
    RunFor(0.05);
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored"}));
    EXPECT_FLOAT_EQ(panel->localPosition().y, y0);
    EXPECT_FLOAT_EQ(dialog->canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(dialog->canvasGroup()->interactable);
    EXPECT_TRUE(dialog->canvasGroup()->blocksRaycasts);

    // The stored open callback runs once per opening.
    dialog->OpenSelf();
    // OpenSelf passes no callback of its own, so this opening adds only "stored" to the two
    // earlier entries.
    RunFor(0.4);
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored", "stored"}));
}

TEST_F(DialogTest, APanelAnchoredToAnEdgeSettlesWhereItsTemplatePutsIt) {
    runtime().resources().RegisterTemplate("Test/TopPanel", [](platform::Scene& scene, SceneObject* parent) {
        SceneObject* self = scene.CreateObject("x", parent);
        self->AddComponent<RectTransform>()->Stretch();
        SceneObject* panel = scene.CreateObject("Panel", self);
        // Anchor and pivot are both at the top centre, so -100 puts the panel's top edge 100 below
        // the top of the screen at any height.
        panel->AddComponent<RectTransform>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {600.0f, 400.0f},
                                                  {0.0f, -100.0f});
        panel->AddComponent<Image>();
        self->AddComponent<DialogBase>([panel](DialogBase& d) { d.root = panel; });
        return self;
    });
    DialogBase* dialog = UIMgr::AddTopNode<DialogBase>("Test/TopPanel");
    auto* rect = dialog->root->GetComponent<RectTransform>();
    // Measured from the screen's centre, the panel's top edge rests at 960 - 100 = 860 on the
    // first size and at 1200 - 100 = 1100 on the second. A resting place kept in those coordinates
    // from the first opening would be 240 off on the second.
    for (glm::vec2 screen : {glm::vec2(1080.0f, 1920.0f), glm::vec2(1080.0f, 2400.0f)}) {
        ui().SetScreenSize(screen);
        dialog->OpenSelf();
        RunFor(0.35);
        EXPECT_NEAR(rect->ScreenRect().yMin(), 100.0f, 0.01f) << "screen height " << screen.y;
        EXPECT_NEAR(rect->anchoredPosition().y, -100.0f, 0.01f);
    }
}

TEST_F(DialogTest, ClosingWithoutARootDisposesInTheSameCall) {
    DialogBase* dialog = Create("Test/NoRoot", {.withRoot = false});
    // The Ref turns false once the object is destroyed, which a raw pointer cannot show. Disposal
    // comes first and destruction later, so disposed() can still be read before the next step.
    const Ref<DialogBase> ref(dialog);
    dialog->SetCloseCallback(Note("stored close"));
    dialog->OnClose(Note("caller"));
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored close"}));
    EXPECT_FALSE(OnStack(dialog));
    EXPECT_TRUE(dialog->disposed());
    Step();
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
}

TEST_F(DialogTest, ClosingWithARootDisposesWhenTheAnimationEnds) {
    DialogBase* dialog = Create("Test/Root");
    const Ref<DialogBase> ref(dialog);
    SceneObject* panel = dialog->root.Get();
    const float y0 = panel->localPosition().y;
    dialog->SetCloseCallback(Note("stored close"));
    dialog->OnClose(Note("caller"));
    EXPECT_FALSE(dialog->canvasGroup()->interactable);
    // The close is still running at 0.25 s and is over by 0.35 s. After that the dialog and panel
    // pointers are dead, and only the Ref may be asked.
    RunFor(0.25);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(panel->localPosition().y, y0) << "on its way up";
    EXPECT_LT(dialog->canvasGroup()->alpha(), 1.0f);
    RunFor(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored close"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(UIMgr::Count(), 0);

    // A second close of a disposed dialog does nothing more.
    DialogBase* again = Create("Test/NoRoot", {.withRoot = false});
    again->SetCloseCallback(Note("once"));
    again->CloseSelf();
    // No frame passes between these calls, so the disposed object still exists and can be called
    // again.
    again->CloseSelf();
    again->Dispose();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "once"), 1);
}

TEST_F(DialogTest, ADialogDestroyedMidAnimationRunsNoCallback) {
    DialogBase* dialog = Create("Test/Root");
    dialog->SetOpenCallback(Note("stored"));
    dialog->OnOpen(Note("caller"));
    Step(3);
    // Destroys the object directly, without going through a close. Three frames are well inside
    // the opening, and the 0.5 s that follow run past the point where its callbacks would have
    // come. The empty stack shows that destruction also takes the dialog off UIMgr.
    scene().Destroy(&dialog->sceneObject());
    RunFor(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(UIMgr::Count(), 0);
}

TEST_F(DialogTest, TheFadeOnlyAnimationFadesWithoutMovingAndPauseAndReplyFade) {
    DialogBase* dialog = Create("Test/Gradual", {.anim = AnimKind::Gradual});
    SceneObject* panel = dialog->root.Get();
    const glm::vec3 place = panel->localPosition();
    dialog->OnOpen(Note("opened"));
    EXPECT_EQ(panel->localPosition(), place);
    RunFor(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(panel->localPosition(), place);

    // Pairs a member function with the alpha its fade must end on.
    struct FadeCase {
        const char* name;
        void (DialogBase::*call)(DialogBase::Action);
        float alpha;
    };
    // The order matters: pausing leaves the alpha at 0, so the reply has a real fade back to 1 to
    // make. The other way round, the reply would start at its goal and prove nothing.
    const FadeCase cases[] = {{"paused", &DialogBase::OnPause, 0.0f},
                              {"replied", &DialogBase::OnReply, 1.0f}};
    for (AnimKind kind : {AnimKind::Gradual, AnimKind::Ordinary}) {
        // The fade-only dialog has already been opened above; the ordinary one is fresh and starts
        // visible at alpha 1.
        DialogBase* d =
            kind == AnimKind::Gradual ? dialog : Create("Test/Ordinary", {.anim = AnimKind::Ordinary});
        for (const auto& c : cases) {
            calls.clear();
            (d->*c.call)(Note(c.name));
            EXPECT_TRUE(calls.empty());
            RunFor(0.25);
            EXPECT_EQ(calls, (std::vector<std::string>{c.name}));
            EXPECT_FLOAT_EQ(d->canvasGroup()->alpha(), c.alpha) << c.name;
        }
    }
}

TEST_F(DialogTest, AToastShowsItselfAndDisposesOnItsOwn) {
    DialogBase* toast = Create("Test/Toast", {.anim = AnimKind::Toast, .toastWait = 0.4f});
    const Ref<DialogBase> ref(toast);
    SceneObject* panel = toast->root.Get();
    EXPECT_FLOAT_EQ(panel->localScale().y, 0.0f) << "folded until it opens";
    const float y0 = panel->localPosition().y;
    toast->SetOpenCallback(Note("stored open"));
    toast->SetCloseCallback(Note("closed"));
    toast->OnOpen(Note("caller"));
    // Just past the 0.1 s in which the panel unfolds.
    RunFor(0.12);
    EXPECT_FLOAT_EQ(panel->localScale().y, 1.0f);

    // 0.1 s + 0.4 s + 0.5 s = 1.0 s in all.
    RunFor(0.75);
    // 0.12 + 0.75 = 0.87 s have passed, which is 0.37 s into the 0.5 s rise, so the toast must
    // still exist. The next 0.15 s bring the total to 1.02 s, past the end.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(panel->localPosition().y, y0 + 100.0f);
    RunFor(0.15);
    EXPECT_EQ(calls, (std::vector<std::string>{"caller", "stored open", "closed"}))
        << "the open completion runs during the close, then the dialog is disposed";
    EXPECT_FALSE(ref);
}

TEST_F(DialogTest, TheToastRiseAddsToOtherMovement) {
    DialogBase* toast = Create("Test/Toast", {.anim = AnimKind::Toast, .toastWait = 0.0f});
    SceneObject* panel = toast->root.Get();
    const float y0 = panel->localPosition().y;
    toast->OpenSelf();
    // With no wait the toast lasts 0.1 + 0.5 = 0.6 s, so 0.2 s is early in the rise and the push
    // below lands in the middle of it.
    RunFor(0.2);
    // Something else moves the panel sideways and down while it rises.
    panel->SetLocalPosition(panel->localPosition() + glm::vec3(30.0f, -50.0f, 0.0f));
    const Ref<DialogBase> ref(toast);
    float top = y0;
    // About 0.4 s, or 24 frames, remain, so the loop normally ends when the Ref turns false; 40 is
    // only a bound. The position is read before each step because the panel may be gone after it.
    for (int frame = 0; frame < 40 && ref; ++frame) {
        top = panel->localPosition().y;
        Step();
    }
    // The push of -50 must survive, giving y0 + 150. The last reading can be a frame short of the
    // end, and a steady rise covers 200 / 0.5 / 60, about 6.7, per frame, hence the tolerance of
    // 8.
    EXPECT_NEAR(top, y0 + 200.0f - 50.0f, 8.0f);
}

TEST_F(DialogTest, ADialogShowCanOpenItselfOnItsFirstFrame) {
    runtime().resources().RegisterTemplate("Test/Show", [](platform::Scene& scene, SceneObject* parent) {
        SceneObject* self = scene.CreateObject("x", parent);
        SceneObject* panel = scene.CreateObject("Panel", self);
        panel->AddComponent<Image>();
        self->AddComponent<DialogShow>([panel](DialogShow& d) {
            d.root = panel;
            d.IsStartOpenSelf = true;
        });
        return self;
    });
    auto* dialog = UIMgr::AddTopNode<DialogShow>("Test/Show");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->canvasGroup()->interactable);
    // Creation alone leaves the dialog shown and interactive; the opening starts in this first
    // frame and switches input off.
    Step();
    EXPECT_FALSE(dialog->canvasGroup()->interactable) << "opening";
    RunFor(0.35);
    EXPECT_TRUE(dialog->canvasGroup()->interactable);
}

TEST_F(DialogTest, ACloseButtonClosesItsDialog) {
    DialogBase* dialog = Create("Test/Closable");
    const Ref<DialogBase> ref(dialog);
    MButton* close = MakeButton("Close", dialog->root.Get(), {100.0f, 100.0f});
    close->AddClick(MButton::Handler(dialog, [dialog](MButton& b) { dialog->OnTouchCloseBtn(b); }));
    Tap(close->sceneObject());
    // Longer than the closing animation, which is over within 0.35 s.
    RunFor(0.4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(sounds, (std::vector<std::string>{"button"}));
}

// --- dialog events ---

class DialogEventsTest : public DialogTest {
protected:
    // The target is deactivated before the watcher is added, so the watcher meets it already
    // hidden. The watcher sits on the HUD, which is not itself one of the targets. Both dialog
    // templates have no root, so openings and closes finish inside the call and tests can check
    // without stepping.
    DialogEventsTest() {
        RegisterDialog("Test/Emitting", {.withRoot = false, .emitEvents = true});
        RegisterDialog("Test/Quiet", {.withRoot = false});
        hud = MakeFullScreen("Hud", Layer(UILayer::Main));
        starts = MakeFullScreen("StartsHidden", Layer(UILayer::Main));
        starts->SetActive(false);
        bar = MakeFullScreen("Bar", hud);
        watcher = hud->AddComponent<DialogEvent_ShowHide>([this](DialogEvent_ShowHide& e) {
            e._temp = {bar, starts};
        });
    }

    DialogBase* OpenDialog(const char* path) {
        auto* d = UIMgr::AddTopNode<DialogBase>(path);
        d->OpenSelf();
        return d;
    }

    SceneObject* hud;
    SceneObject* starts;
    SceneObject* bar;
    DialogEvent_ShowHide* watcher;
};

TEST_F(DialogEventsTest, TargetsHideWhileAnyEmittingDialogIsOpen) {
    DialogBase* first = OpenDialog("Test/Emitting");
    EXPECT_FALSE(bar->activeSelf());
    DialogBase* second = OpenDialog("Test/Emitting");
    // Every open adds one and every close takes one away; targets come back only when the count
    // returns to 0.
    EXPECT_EQ(watcher->counter(), 2);
    first->CloseSelf();
    EXPECT_FALSE(bar->activeSelf()) << "the second is still open";
    second->CloseSelf();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(watcher->counter(), 0);

    // A close with nothing open is ignored; a later open hides again.
    EventMgr::Emit(DialogEvents::Close);
    // If the stray close took the count to -1, the next open would bring it only to 0.
    EXPECT_EQ(watcher->counter(), 0);
    EXPECT_TRUE(bar->activeSelf());
    DialogBase* third = OpenDialog("Test/Emitting");
    EXPECT_FALSE(bar->activeSelf());
    third->CloseSelf();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(starts->activeSelf()) << "a target hidden at creation is never shown";
}

TEST_F(DialogEventsTest, DialogsThatDoNotEmitAreNotCounted) {
    DialogBase* quiet = OpenDialog("Test/Quiet");
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(watcher->counter(), 0);
    quiet->CloseSelf();
    EXPECT_TRUE(bar->activeSelf());
}

TEST_F(DialogEventsTest, ADestroyedWatcherUnsubscribes) {
    EXPECT_EQ(EventMgr::CountOn(DialogEvents::Open), 1);
    EXPECT_EQ(EventMgr::CountOn(DialogEvents::Close), 1);
    // Destroys just the component; its object stays.
    scene().Destroy(watcher);
    Step();
    EXPECT_EQ(EventMgr::CountOn(DialogEvents::Open), 0);
    EXPECT_EQ(EventMgr::CountOn(DialogEvents::Close), 0);
    OpenDialog("Test/Emitting")->CloseSelf();  // nothing listens: no failure
}

TEST_F(DialogEventsTest, TheFadeWatcherFadesItsTargetsOutAndBackIn) {
    SceneObject* panel = MakeFullScreen("Panel", Layer(UILayer::Main));
    auto* fade = panel->AddComponent<DialogEvent_Fade>([panel](DialogEvent_Fade& f) {
        f._temp = {panel};
        f._duration = 0.5f;
    });
    ASSERT_NE(fade, nullptr);
    DialogBase* dialog = OpenDialog("Test/Emitting");
    auto* group = panel->GetComponent<platform::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "a group is added to a target without one";
    // Half of the 0.5 s duration, so the alpha must lie strictly between its ends. At 0.55 s the
    // fade out is over, and the fade back gets the same time.
    RunFor(0.25);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    dialog->CloseSelf();
    RunFor(0.55);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

}  // namespace
}  // namespace quillo::test
