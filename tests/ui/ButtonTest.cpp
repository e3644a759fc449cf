/*
 * Touches an MButton through simulated presses or direct calls and checks what follows: handler
 * order, sounds, scale animation, raycast state and the looks tied to the interactable flag. The
 * handlers append to one event list in the fixture, so a test compares the whole sequence and not
 * single calls. Tests usually build a button at a fixed point, attach handlers, press and release
 * there, then advance frames with Step or time with RunFor before reading the scale. Later tests
 * cover presses handed on to ancestors and scroll lists, and a table of looks that is run once
 * under a button and once under a switch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "ui/InteractableSet.h"

namespace quillo::test {
namespace {

using platform::ui::PointerEventData;

class ButtonTest : public UITest {
protected:
    // Both the place where buttons are built and the point that is touched, so a press lands on
    // them without converting coordinates.
    static constexpr glm::vec2 kAt{540.0f, 960.0f};

    // Records every handler call of a button in order.
    void Watch(MButton& b, bool click = true, bool unClick = false) {
        // The click entry carries the object's name, which tells stacked buttons apart; the down
        // and up entries do not.
        if (click)
            b.AddClick([this](MButton& btn) { events.push_back("click:" + btn.sceneObject().name()); });
        b.AddDown([this](MButton&) { events.emplace_back("down"); });
        b.AddUp([this](MButton&) { events.emplace_back("up"); });
        // Off by default because merely having an un-click list changes behaviour: a button that
        // is not interactable then keeps its touches instead of letting them through.
        if (unClick) b.AddUnClick([this](MButton&) { events.emplace_back("unclick"); });
    }

    // Shared by the handlers of every watched button in a test. Tests with several phases clear it
    // between them.
    std::vector<std::string> events;
};

struct TouchCase {
    const char* name;
    bool interactable;
    // When false, no click handler is added, so the click list stays empty while down and up are
    // still recorded.
    bool clickHandler;
    bool unClickHandler;
    bool sound;
    std::vector<std::string> events;
    // Sounds expected over the whole tap, press and release together.
    int sounds;
    // Whether the scale has risen above 1 while the button is still held.
    bool animates;
};

// The sound follows a click or un-click handler being run, not the touch: the third row has sound
// switched on but an empty click list, and expects none. The last row gets no down or up, yet
// still animates and sounds once for its un-click.
const TouchCase kTouchCases[] = {
    {"Interactable", true, true, false, true, {"down", "up", "click:Button"}, 1, true},
    {"InteractableWithoutSound", true, true, false, false, {"down", "up", "click:Button"}, 0, true},
    {"InteractableWithEmptyClickList", true, false, true, true, {"down", "up"}, 0, true},
    {"NotInteractable", false, true, false, true, {}, 0, false},
    {"NotInteractableWithUnClick", false, true, true, true, {"unclick"}, 1, true},
};

class ButtonTouchTest : public ButtonTest, public testing::WithParamInterface<TouchCase> {};

TEST_P(ButtonTouchTest, ATapRunsTheHandlersOfTheButtonsState) {
    const TouchCase& c = GetParam();
    MButton* button =
        MakeButton("Button", Layer(UILayer::Top), kAt, [&](MButton& b) { b.bPlaySound = c.sound; });
    Watch(*button, c.clickHandler, c.unClickHandler);
    button->SetInteractable(c.interactable);

    Press(kAt);
    // Three frames let the growth become visible. The scale has to be read before the release,
    // which starts the way back.
    Step(3);
    const float pressedScale = button->sceneObject().localScale().x;
    Release(kAt);
    // Compared before more time is run, so the handlers must have finished within Release and may
    // not wait for the shrink animation.
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(static_cast<int>(sounds.size()), c.sounds);
    // Guards the index: sounds is empty in the rows that expect none.
    if (c.sounds > 0) {
        EXPECT_EQ(sounds[0], "button");
    }
    if (c.animates) {
        EXPECT_GT(pressedScale, 1.0f);
    } else {
        // Exact equality on purpose: without a press animation the scale must not have been
        // touched at all.
        EXPECT_EQ(pressedScale, 1.0f);
    }
    RunFor(0.3);
    // Compared exactly, not nearly, so a rounding remainder left by the two animations would fail
    // here.
    EXPECT_EQ(button->sceneObject().localScale(), glm::vec3(1.0f)) << "a press and release return exactly";
}

// The row name becomes part of the test name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(States, ButtonTouchTest, testing::ValuesIn(kTouchCases),
                         [](const testing::TestParamInfo<TouchCase>& p) { return p.param.name; });

TEST_F(ButtonTest, ANotInteractableButtonLetsTouchesThroughToWhatLiesBehind) {
    MButton* behind = MakeButton("Behind", Layer(UILayer::Main), kAt);
    MButton* front = MakeButton("Front", Layer(UILayer::Top), kAt);
    // Both buttons write to the same list, so a touch reaching the two of them would show up as
    // extra entries.
    Watch(*behind);
    Watch(*front);
    front->SetInteractable(false);
    // Without an un-click list, turning the state off also stops the graphic from being a raycast
    // target. That is what lets the tap fall through to the button on the lower layer.
    EXPECT_FALSE(front->Graphic()->raycastTarget());
    Tap(kAt);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click:Behind"}));

    // With an un-click list the front button keeps its touches whatever its state.
    events.clear();
    // The list is added while the button is interactable, so the switch back to false finds it in
    // place and leaves the raycast target on.
    front->SetInteractable(true);
    front->AddUnClick([this](MButton&) { events.emplace_back("unclick"); });
    front->SetInteractable(false);
    EXPECT_TRUE(front->Graphic()->raycastTarget());
    Tap(kAt);
    EXPECT_EQ(events, (std::vector<std::string>{"unclick"}));
}

TEST_F(ButtonTest, AReleaseBeforeThePressAnimationEndsStillReturnsExactly) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    // A starting scale other than 1 shows that the button returns to its own scale and not to a
    // fixed 1.
    button->sceneObject().SetLocalScale({0.75f, 0.75f, 1.0f});
    // Zero held frames means a release straight after the press. The same button serves every
    // round, so an error left by one round would carry into the next.
    for (int heldFrames : {0, 1, 2, 4}) {
        Press(kAt);
        Step(heldFrames);
        Release(kAt);
        RunFor(0.3);
        EXPECT_EQ(button->sceneObject().localScale(), glm::vec3(0.75f, 0.75f, 1.0f)) << heldFrames;
    }
    Press(kAt);
    RunFor(0.3);
    // The growth is added, not multiplied: 0.75 + 0.1 = 0.85, whereas a factor of 1.1 would give
    // 0.825.
    EXPECT_FLOAT_EQ(button->sceneObject().localScale().x, 0.85f) << "grown by mScale";
    Release(kAt);
    RunFor(0.3);
    EXPECT_EQ(button->sceneObject().localScale(), glm::vec3(0.75f, 0.75f, 1.0f));
}

TEST_F(ButtonTest, ABrokenOffPressShrinksBackLikeARelease) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    Watch(*button);
    Press(kAt);
    Step(3);
    ui().pointer().PostCancel();
    // The cancel is only posted by the line before; this frame gives it the chance to be handled.
    Step();
    RunFor(0.3);
    // A cancelled press still reports up, which starts the shrink, but it does not count as a
    // click.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(button->sceneObject().localScale(), glm::vec3(1.0f));
}

TEST_F(ButtonTest, ReleasedAfterTurningNotInteractableTheButtonStaysRaised) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    Watch(*button);
    Press(kAt);
    // Long enough for the growth to finish, so the state changes on a fully raised button.
    RunFor(0.2);
    button->SetInteractable(false);
    Release(kAt);
    RunFor(0.3);
    // The release no longer reaches the handlers, so nothing shrinks the button and it rests at
    // 1.0 + 0.1 = 1.1.
    EXPECT_FLOAT_EQ(button->sceneObject().localScale().x, 1.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    // Still true half a second after the press, with the scale at its end value, so this flag does
    // not mean that the scale is moving right now.
    EXPECT_TRUE(button->tweenDownPlaying());
}

TEST_F(ButtonTest, TheAnimatedObjectCanBeAnotherThanTheButtonsOwn) {
    SceneObject* holder = MakeRectAt("Holder", Layer(UILayer::Top), kAt, {300.0f, 120.0f});
    SceneObject* face = scene().CreateObject("Face", holder);
    face->AddComponent<RectTransform>()->Stretch();
    face->AddComponent<Image>();
    // The growth is set to 0.2 here, which gives the 1.0 + 0.2 = 1.2 expected below.
    holder->AddComponent<ButtonClickBlendableScale>(0.2f, 0.05f);
    // The setup callback points tfRoot at the child, so the button component and the object it
    // animates are different objects.
    auto* button = holder->AddComponent<MButton>([face](MButton& b) { b.tfRoot = face; });
    // The holder has no Image of its own; the graphic is found through tfRoot.
    EXPECT_EQ(button->Graphic(), face->GetComponent<Image>());
    Press(kAt);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(face->localScale().x, 1.2f);
    // Only the face may grow. Scaling the holder as well would enlarge the face twice, since it is
    // a child.
    EXPECT_EQ(holder->localScale(), glm::vec3(1.0f));
    Release(kAt);
    RunFor(0.1);
    EXPECT_EQ(face->localScale(), glm::vec3(1.0f));
}

TEST_F(ButtonTest, HandlersComeAndGoSafely) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    // The id is kept because a lambda cannot be compared; it is the only way to name this handler
    // for removal.
    const MButton::HandlerId first = button->AddClick([this](MButton&) { events.emplace_back("first"); });
    button->AddClick([this](MButton&) { events.emplace_back("second"); });
    button->RemoveClick(first);
    button->RemoveDown(7);  // no down list yet: nothing happens
    button->RemoveUnClick(7);
    EXPECT_FALSE(button->HasUnClick());
    EXPECT_TRUE(button->ClickSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"second"}));

    // A handler owned by a destroyed object is skipped.
    SceneObject* owner = scene().CreateObject("Owner");
    // This form ties the handler to an owner object. Once the owner is destroyed the entry is
    // passed over, while the plain handler beside it still runs.
    button->AddClick(MButton::Handler(owner, [this](MButton&) { events.emplace_back("owned"); }));
    scene().DestroyImmediate(owner);
    events.clear();
    button->ClickSelf();
    EXPECT_EQ(events, (std::vector<std::string>{"second"}));

    // A handler that destroys the button ends the run there.
    button->AddClick([this](MButton& b) { scene().DestroyImmediate(&b.sceneObject()); });
    // Added behind the destroying handler, so its absence from the events shows that the run stops
    // as soon as the button is gone.
    button->AddClick([this](MButton&) { events.emplace_back("after"); });
    // The raw pointer dangles after the tap; the Ref turns false instead and can still be asked.
    const Ref<MButton> ref(button);
    events.clear();
    Tap(kAt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (std::vector<std::string>{"second"}));
}

TEST_F(ButtonTest, CodeCanPressTheButtonForThePlayer) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    // The return value tells whether a click was carried out: false for an empty list here, and
    // false again below when the button is not interactable.
    EXPECT_FALSE(button->ClickSelf()) << "no click handlers";
    Watch(*button, true, true);
    EXPECT_TRUE(button->ClickSelf());
    button->UnClickSelf();  // interactable: the un-click list is not consulted
    EXPECT_EQ(events, (std::vector<std::string>{"click:Button"}));
    button->SetInteractable(false);
    EXPECT_FALSE(button->ClickSelf());
    button->UnClickSelf();
    EXPECT_EQ(events, (std::vector<std::string>{"click:Button", "unclick"}));
    // Five direct calls are made but only two run handlers, one click and one un-click, and only
    // those two play a sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{"button", "button"}));
}

TEST_F(ButtonTest, TheStateSwitchesTheTouchAreaAndReachesItsReceivers) {
    SceneObject* o = MakeRectAt("Button", Layer(UILayer::Top), kAt, {300.0f, 120.0f});
    o->AddComponent<Image>();
    auto* area = o->AddComponent<platform::BoxCollider>("Button");
    o->AddComponent<DataBase>(7, "shop");
    auto* button = o->AddComponent<MButton>();
    std::vector<bool> seen;
    // Added after the button exists, so the list holds just the two later changes and not the
    // initial state.
    button->EventInteractable.Add([&](bool v) { seen.push_back(v); });
    button->SetInteractable(false);
    EXPECT_FALSE(area->enabled());
    button->SetInteractable(true);
    EXPECT_TRUE(area->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Stops the test on null, because the next lines dereference the result.
    ASSERT_NE(button->Data(), nullptr);
    EXPECT_EQ(button->Data()->nParam, 7);
    EXPECT_EQ(button->Data()->sParam, "shop");
}

TEST_F(ButtonTest, DestroyingAPressedButtonStopsItsAnimation) {
    MButton* button = MakeButton("Button", Layer(UILayer::Top), kAt);
    SceneObject* object = &button->sceneObject();
    Press(kAt);
    // Checked with no extra frame after the press: the animation is registered as part of handling
    // it.
    EXPECT_TRUE(runtime().tweens().IsTargetTweening(object));
    EXPECT_TRUE(runtime().tweens().IsTweening(ButtonClickBlendableScale::kDownId));
    scene().DestroyImmediate(object);
    // Asked by id alone, since the object pointer is no longer valid at this point.
    EXPECT_FALSE(runtime().tweens().IsTweening(ButtonClickBlendableScale::kDownId));
    // The pointer was still held when its button was destroyed. Releasing it and running on must
    // not reach the destroyed object.
    Release(kAt);
    RunFor(0.2);
}

// --- passing presses to a scroll list ---

// Records presses.
class PressRecorder : public platform::Component, public platform::ui::IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { ++presses; }
    int presses = 0;
};

TEST_F(ButtonTest, APenetratingButtonHandsItsPressToTheAncestorTakingPresses) {
    for (bool penetrate : {false, true}) {
        SceneObject* area = MakeFullScreen("Area", Layer(UILayer::Top));
        auto* recorder = area->AddComponent<PressRecorder>();
        // Has no press handler, so the press must climb past this parent to reach the recorder on
        // the area.
        SceneObject* middle = MakeFullScreen("Middle", area);
        MButton* button = MakeButton("Button", middle, kAt, [&](MButton& b) { b.mPenetrate = penetrate; });
        Watch(*button);
        Tap(kAt);
        // Without mPenetrate the button keeps the press for itself and the recorder counts
        // nothing.
        EXPECT_EQ(recorder->presses, penetrate ? 1 : 0) << penetrate;
        // Each round builds its own full-screen tree; a leftover one would lie under or over the
        // next and could take its touches.
        scene().DestroyImmediate(area);
    }
}

// A minimal item view that ignores its model, because this test looks only at scrolling and
// clicks.
struct PlainItem : platform::ui::ListItemView {
    void UpdateItem(const std::shared_ptr<platform::ui::ListItemModel>&) override {}
};

TEST_F(ButtonTest, ADragStartingOnAPenetratingButtonScrollsItsList) {
    SceneObject* listObject = MakeRectAt("List", Layer(UILayer::Main), kAt, {400.0f, 1000.0f});
    auto* list = listObject->AddComponent<platform::ui::ScrollList>();
    list->SetItemFactory([this](platform::Scene& s, SceneObject* parent) {
        SceneObject* item = s.CreateObject("Item", parent);
        item->AddComponent<Image>();
        item->AddComponent<PlainItem>();
        auto* b = item->AddComponent<MButton>([](MButton& mb) { mb.mPenetrate = true; });
        b->AddClick([this](MButton&) { events.emplace_back("click"); });
        return item;
    });
    list->SetItemSize({400.0f, 100.0f});
    // Thirty items of height 100 make 3000 against a list height of 1000, so the list has ample
    // room to scroll. The vector starts with null pointers, which the loop replaces with a
    // separate model each.
    std::vector<std::shared_ptr<platform::ui::ListItemModel>> items(30);
    for (auto& item : items)
        item = std::make_shared<platform::ui::ListItemModel>();
    list->SetItems(items);
    Step();

    Press(kAt);
    // Six moves, one a frame, from 950 down to 700. With the press at 960 the finger travels 260,
    // and the check for more than 200 leaves room for travel that is not turned into scrolling.
    for (float y = 950.0f; y >= 700.0f; y -= 50.0f) {
        ui().pointer().Post({kAt.x, y}, true);
        Step();
    }
    Release({kAt.x, 700.0f});
    EXPECT_GT(list->offset(), 200.0f);
    EXPECT_TRUE(events.empty()) << "a drag is no click";

    // Ends leftover scrolling so that the item under the finger stays put during the tap. Which
    // item that is does not matter, as they all log the same word.
    list->StopMovement();
    Tap(kAt);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
}

// --- looks ---

// One look on a child of a button: how to build it, and how to describe the child's look.
struct LookCase {
    const char* name;
    // Called twice for each case, on two separate children, so it must not keep state between
    // calls.
    std::function<void(SceneObject& child)> build;
    std::function<std::string(SceneObject& child)> describe;
    std::string initial;  // as built
    // Expected description once the state is false.
    std::string off;
    std::string on;  // back to interactable: the initial look where the look records one
};

// Two decimals hide small float differences. Components from 0 to 1 take four characters each, so
// with three spaces the text is 19 long, well within the buffer.
std::string ColourText(glm::vec4 c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f %.2f", c.r, c.g, c.b, c.a);
    return buffer;
}

// Joins the names of the active children in child order, so two active ones read "OnOff" and none
// reads as an empty string.
std::string ActiveChildren(SceneObject& o) {
    std::string out;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i)->activeSelf()) out += o.Child(i)->name();
    return out;
}

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The three strings that end each row are the initial, off and on descriptions. On equals initial
// except in Show, which starts with both children active, and SingleShowReversed, which starts
// with its child shown but hides it when on.
std::vector<LookCase> LookCases() {
    using platform::ui::Outline;
    using platform::ui::Shadow;
    using platform::ui::Sprite;
    using platform::ui::Text;
    return {
        {"Image",
         [](SceneObject& c) {
             c.AddComponent<MImage>()->SetSprite(Sprite{"ui/btn_on"});
             // Only the off sprite is passed; the on sprite has to be taken from what the image
             // already shows.
             c.AddComponent<InteractableSetImage>(Sprite{"ui/btn_off"});
         },
         [](SceneObject& c) { return c.GetComponent<Image>()->sprite().name; }, "ui/btn_on", "ui/btn_off",
         "ui/btn_on"},
        {"Size",
         [](SceneObject& c) {
             c.GetComponent<RectTransform>()->SetSizeDelta({200.0f, 80.0f});
             c.AddComponent<InteractableSetSize>(glm::vec2(150.0f, 60.0f));
         },
         [](SceneObject& c) {
             const glm::vec2 s = c.GetComponent<RectTransform>()->sizeDelta();
             return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
         },
         "200x80", "150x60", "200x80"},
        {"Pos",
         [](SceneObject& c) {
             c.GetComponent<RectTransform>()->SetAnchoredPosition({10.0f, 20.0f});
             c.AddComponent<InteractableSetPos>(glm::vec2(10.0f, 14.0f));
         },
         [](SceneObject& c) {
             const glm::vec2 p = c.GetComponent<RectTransform>()->anchoredPosition();
             return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
         },
         "10,20", "10,14", "10,20"},
        {"TextDefaultGrey",
         [](SceneObject& c) {
             c.AddComponent<Text>()->SetColor(kRed);
             // Without an argument the off colour is an opaque half grey.
             c.AddComponent<InteractableSetText>();
         },
         [](SceneObject& c) { return ColourText(c.GetComponent<Text>()->color()); }, ColourText(kRed),
         ColourText({0.5f, 0.5f, 0.5f, 1.0f}), ColourText(kRed)},
        {"OutLine",
         [](SceneObject& c) {
             c.AddComponent<Text>();
             c.AddComponent<Outline>()->effectColor = kRed;
             // Differs from the first outline, so the return to on must restore a separate colour
             // for each outline and not one for both.
             c.AddComponent<Outline>()->effectColor = {0.0f, 0.0f, 1.0f, 1.0f};
             c.AddComponent<Shadow>()->effectColor = kRed;
             c.AddComponent<InteractableSetOutLine>(glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
         },
         [](SceneObject& c) {
             std::string out;
             // Fetched through the common base, so outlines and shadows both appear. The look may
             // recolour the two outlines but must leave the shadow red.
             for (auto* e : c.GetComponents<platform::ui::GraphicEffect>())
                 out += ColourText(e->effectColor) + ";";
             return out;
         },
         "1.00 0.00 0.00 1.00;0.00 0.00 1.00 1.00;1.00 0.00 0.00 1.00;",
         "0.20 0.20 0.20 1.00;0.20 0.20 0.20 1.00;1.00 0.00 0.00 1.00;",
         "1.00 0.00 0.00 1.00;0.00 0.00 1.00 1.00;1.00 0.00 0.00 1.00;"},
        {"Shadow",
         [](SceneObject& c) {
             c.AddComponent<Text>();
             c.AddComponent<Outline>()->effectColor = kRed;
             c.AddComponent<Shadow>()->effectColor = kRed;
             // The reverse check: the shadow turns to the default grey while the outline keeps its
             // colour.
             c.AddComponent<InteractableSetShadow>();
         },
         [](SceneObject& c) {
             std::string out;
             for (auto* e : c.GetComponents<platform::ui::GraphicEffect>())
                 out += ColourText(e->effectColor) + ";";
             return out;
         },
         "1.00 0.00 0.00 1.00;1.00 0.00 0.00 1.00;", "1.00 0.00 0.00 1.00;0.50 0.50 0.50 1.00;",
         "1.00 0.00 0.00 1.00;1.00 0.00 0.00 1.00;"},
        {"Show",
         [](SceneObject& c) {
             SceneObject* on = c.scene().CreateObject("On", &c);
             SceneObject* off = c.scene().CreateObject("Off", &c);
             // The first object is shown when on and the second when off. Neither is hidden until
             // the first state change.
             c.AddComponent<InteractableSetShow>(on, off);
         },
         ActiveChildren, "OnOff", "Off", "On"},
        {"SingleShow",
         [](SceneObject& c) {
             c.AddComponent<InteractableSetSingleShow>(c.scene().CreateObject("Lock", &c));
         },
         ActiveChildren, "Lock", "", "Lock"},
        {"SingleShowReversed",
         [](SceneObject& c) {
             // The extra true swaps the meaning: the child is shown when off and hidden when on.
             c.AddComponent<InteractableSetSingleShow>(c.scene().CreateObject("Lock", &c), true);
         },
         ActiveChildren, "Lock", "Lock", ""},
        {"ShowOrHide", [](SceneObject& c) { c.AddComponent<InteractableSetSHowOrHide>(); },
         [](SceneObject& c) { return std::string(c.activeSelf() ? "shown" : "hidden"); }, "shown", "hidden",
         "shown"},
    };
}

TEST_F(ButtonTest, EveryLookSwitchesBetweenItsInitialAndItsConfiguredLook) {
    for (const LookCase& c : LookCases()) {
        SCOPED_TRACE(c.name);
        SceneObject* holder = MakeRectAt(c.name, Layer(UILayer::Top), kAt, {300.0f, 120.0f});
        holder->AddComponent<Image>();
        SceneObject* child = scene().CreateObject("Look", holder);
        child->AddComponent<RectTransform>();
        c.build(*child);
        // Added after the look is built, because a button collects its looks when it is created.
        auto* button = holder->AddComponent<MButton>();
        // Creating the button must not apply a look by itself; the first change comes from
        // SetInteractable.
        EXPECT_EQ(c.describe(*child), c.initial);
        button->SetInteractable(false);
        EXPECT_EQ(c.describe(*child), c.off);
        button->SetInteractable(true);
        EXPECT_EQ(c.describe(*child), c.on);

        // The same look driven by a switch.
        SceneObject* switchHolder = MakeRectAt("Switch", Layer(UILayer::Top), kAt, {300.0f, 120.0f});
        SceneObject* switchChild = scene().CreateObject("Look", switchHolder);
        switchChild->AddComponent<RectTransform>();
        c.build(*switchChild);
        auto* toggle = switchHolder->AddComponent<InteractableSwitch>();
        toggle->Switch(false);
        EXPECT_EQ(c.describe(*switchChild), c.off);
        toggle->Switch(true);
        EXPECT_EQ(c.describe(*switchChild), c.on);
        scene().DestroyImmediate(holder);
        scene().DestroyImmediate(switchHolder);
    }
}

TEST_F(ButtonTest, LooksOnChildrenHiddenAtCreationAreNotCollected) {
    SceneObject* holder = MakeRectAt("Holder", Layer(UILayer::Top), kAt, {300.0f, 120.0f});
    holder->AddComponent<Image>();
    SceneObject* hidden = scene().CreateObject("Hidden", holder);
    hidden->AddComponent<platform::ui::Text>()->SetColor(kRed);
    hidden->AddComponent<InteractableSetText>();
    hidden->SetActive(false);
    auto* button = holder->AddComponent<MButton>();
    // Shown again before the state changes, so a search made at that moment would find the look.
    // The text staying red shows that looks are gathered only once, at creation.
    hidden->SetActive(true);
    button->SetInteractable(false);
    EXPECT_EQ(hidden->GetComponent<platform::ui::Text>()->color(), kRed);
}

TEST_F(ButtonTest, ImageLooksReportWhenTheyApplied) {
    SceneObject* holder = MakeRectAt("Holder", Layer(UILayer::Top), kAt, {300.0f, 120.0f});
    auto* image = holder->AddComponent<MImage>();
    auto* look = holder->AddComponent<InteractableSetImage>(platform::ui::Sprite{"ui/grey"});
    EXPECT_EQ(look->GetGraphic(), image);
    int applied = 0;
    look->onLoadCompleted.Add([&](InteractableSetImageBase& l) {
        EXPECT_EQ(&l, look);
        ++applied;
    });
    auto* button = holder->AddComponent<MButton>();
    button->SetInteractable(false);
    EXPECT_EQ(image->sprite().name, "ui/grey");
    // One state change applies the look once; the count guards against a repeated report.
    EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace quillo::test
