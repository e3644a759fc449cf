/*
 * Exercises the static UI stack of UIMgr: which stored action runs on the entry below when another
 * one is pushed or removed, how lookups choose an entry, and on which layer a new node lands. The
 * fixture registers two templates by path, and Open turns one into a live object through
 * AddTopNode, so creation and pushing take the route the tests check. Counts of opens and closes
 * are kept beside the object, so they can still be read once it is gone. Destruction waits for the
 * end of a frame, so the runtime is stepped before the outcome is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "UITestFixture.h"
#include "ui/UIMgr.h"

namespace quillo::test {
namespace {

struct Tally {
    int opens = 0;
    int closes = 0;
};

// A plain managed object that counts what the stack does to it; the tally outlives it.
class RecordingUI : public UIBase {
public:
    // Does not call the base, so an open shows up as a count and nothing else. CloseSelf does call
    // it, so counting there does not replace the real closing.
    void OpenSelf() override { ++tally->opens; }
    void CloseSelf() override {
        ++tally->closes;
        UIBase::CloseSelf();
    }
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();
};

// Being a subclass, it matches lookups for both OtherUI and RecordingUI, while a plain RecordingUI
// matches only the latter.
class OtherUI : public RecordingUI {};

class UIMgrTest : public UITest {
protected:
    UIMgrTest() {
        for (const char* path : {"Test/Recording", "Test/Other"}) {
            // Goes through std::string because == on two const char* would compare addresses, not
            // text. The factory below captures the flag by value, as it runs later, when a node is
            // created and this loop is over.
            const bool other = std::string(path) == "Test/Other";
            runtime().resources().RegisterTemplate(path,
                                                   [other](platform::Scene& scene, SceneObject* parent) {
                                                       // The name "x" is a throwaway: nodes are expected to
                                                       // end up named after the last part of the path, so a
                                                       // name left unset by the manager would show.
                                                       SceneObject* o = scene.CreateObject("x", parent);
                                                       o->AddComponent<RectTransform>()->Stretch();
                                                       if (other)
                                                           o->AddComponent<OtherUI>();
                                                       else
                                                           o->AddComponent<RecordingUI>();
                                                       return o;
                                                   });
        }
    }

    // Creates and pushes in one call. The check is an EXPECT because gtest's ASSERT macros work
    // only in functions returning void; after a failure the caller still receives the null.
    RecordingUI* Open(const char* path = "Test/Recording") {
        auto* ui = UIMgr::AddTopNode<RecordingUI>(path);
        EXPECT_NE(ui, nullptr);
        return ui;
    }

    // Only the found flag matters; the entry copied into info is dropped.
    static bool OnStack(const UIBase* ui) {
        UIInfo info;
        return UIMgr::TryGet(ui, info);
    }
};

// What an action did to the object it was applied to, seen a frame later.
struct Seen {
    bool active;
    int opens;
    int closes;
    bool onStack;
    bool alive;
    // Compares all five fields, so one EXPECT_EQ checks the whole outcome.
    bool operator==(const Seen&) const = default;
};

// Found by gtest through the namespace of Seen, so a failed comparison prints named fields instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{active " << s.active << ", opens " << s.opens << ", closes " << s.closes << ", on stack "
              << s.onStack << ", alive " << s.alive << "}";
}

// For Show and Hide the starting state is the opposite of the expected one, so a matching active
// flag proves that the action ran and was not already true.
struct ActionCase {
    UIStackType type;
    bool startActive;
    Seen expected;
};

// The counters separate rows that end alike. Close and Destroy both leave the object dead and off
// the stack, but Close passes through CloseSelf (closes 1) and Destroy does not (closes 0). Open
// differs from None only by opens 1.
const ActionCase kActionCases[] = {
    {UIStackType::None, true, {true, 0, 0, true, true}},
    {UIStackType::Show, false, {true, 0, 0, true, true}},
    {UIStackType::Hide, true, {false, 0, 0, true, true}},
    {UIStackType::Open, true, {true, 1, 0, true, true}},
    {UIStackType::Close, true, {true, 0, 1, false, false}},
    {UIStackType::Destroy, true, {true, 0, 0, false, false}},
};

class UIStackActionTest : public UIMgrTest, public testing::WithParamInterface<ActionCase> {
protected:
    // Takes a Ref because the object may die during the step, after which Get gives null and a raw
    // pointer would dangle. For a dead object the active and onStack values are constants, not
    // readings, so the rows for destroyed objects must carry true and false there.
    Seen Observe(const Ref<RecordingUI>& ui, const Tally& tally) {
        Step();  // destruction takes effect at the end of the frame
        RecordingUI* live = ui.Get();
        if (!live) return {true, tally.opens, tally.closes, false, false};
        return {live->sceneObject().activeSelf(), tally.opens, tally.closes, OnStack(live), true};
    }
};

TEST_P(UIStackActionTest, PushTypeActsOnTheEntryBelowWhenANewOneIsPushed) {
    const ActionCase& c = GetParam();
    RecordingUI* below = Open();
    below->sceneObject().SetActive(c.startActive);
    // Must come before the second Open, since the push reads the type stored in the entry below at
    // that moment.
    UIMgr::SetPushStackType(c.type, below);
    UIMgr::SetPopStackType(UIStackType::Hide, below);  // must not be used by a push
    const Ref<RecordingUI> ref(below);
    // Copied before the action: the shared_ptr keeps the counts alive when the component that also
    // holds it is destroyed.
    const auto tally = below->tally;
    Open();
    EXPECT_EQ(Observe(ref, *tally), c.expected);
}

TEST_P(UIStackActionTest, PopTypeActsOnTheEntryBelowWhenTheOneAboveIsRemoved) {
    const ActionCase& c = GetParam();
    RecordingUI* below = Open();
    RecordingUI* above = Open();
    // Set after both pushes, so that pushing the upper entry cannot disturb the starting state.
    below->sceneObject().SetActive(c.startActive);
    UIMgr::SetPopStackType(c.type, below);
    UIMgr::SetPushStackType(UIStackType::Hide, below);  // must not be used by a pop
    const Ref<RecordingUI> ref(below);
    const auto tally = below->tally;
    // Disposing the upper object takes it off the stack, and that removal triggers the pop action
    // on the entry below.
    above->Dispose();
    EXPECT_EQ(Observe(ref, *tally), c.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, UIStackActionTest, testing::ValuesIn(kActionCases),
                         [](const testing::TestParamInfo<ActionCase>& p) {
                             // Test name suffixes must be unique and made of letters, digits or
                             // underscores; the numeric enum value fits because no type appears
                             // twice in the table.
                             return std::to_string(static_cast<int>(p.param.type));
                         });

TEST_F(UIMgrTest, RemovingAppliesThePopTypeOfTheEntryDirectlyBelowTheRemovedOne) {
    RecordingUI* a = Open();
    RecordingUI* b = Open();
    RecordingUI* c = Open();
    // All three entries get the same visible action, so the open counts tell which entry was
    // chosen.
    for (RecordingUI* ui : {a, b, c})
        UIMgr::SetPopStackType(UIStackType::Open, ui);

    // A middle entry: the one below it acts although another stands above.
    UIMgr::Remove(b);
    EXPECT_EQ(a->tally->opens, 1);
    EXPECT_EQ(c->tally->opens, 0);
    ASSERT_EQ(UIMgr::Count(), 2);

    // The bottom entry: nothing below it, so no action at all (its own PopType is not used).
    UIMgr::Remove(a);
    EXPECT_EQ(a->tally->opens, 1);
    EXPECT_EQ(c->tally->opens, 0);

    // The only entry.
    UIMgr::Remove(c);
    EXPECT_EQ(c->tally->opens, 0);
    EXPECT_EQ(UIMgr::Count(), 0);
}

TEST_F(UIMgrTest, RemoveTakesTheUppermostEntryOfTheObjectAndIgnoresOthers) {
    RecordingUI* a = Open();
    RecordingUI* b = Open();
    UIMgr::AddNode(a);  // the same object twice: [a, b, a]
    UIMgr::SetPopStackType(UIStackType::Open, b);
    ASSERT_EQ(UIMgr::Count(), 3);

    // Takes the upper a at index 2 and leaves [a, b]. The entry directly below it was b, so b runs
    // its Open action once.
    UIMgr::Remove(a);
    ASSERT_EQ(UIMgr::Count(), 2);
    EXPECT_EQ(UIMgr::Entries()[0].uiBase.Get(), a);
    EXPECT_EQ(UIMgr::Entries()[1].uiBase.Get(), b);
    EXPECT_EQ(b->tally->opens, 1);

    // Not on the stack (created off it): ignored.
    auto* loose = UIMgr::AddTopNode<RecordingUI>("Test/Recording", false, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(OnStack(loose));
    // If an unknown object or null were treated as the top entry, b would be removed or opened
    // again; the count of 2 and the single open rule that out.
    UIMgr::Remove(loose);
    UIMgr::Remove(nullptr);
    EXPECT_EQ(UIMgr::Count(), 2);
    EXPECT_EQ(b->tally->opens, 1);
}

TEST_F(UIMgrTest, AnActionOutsideTheEnumerationIsAnErrorNamingType) {
    RecordingUI* below = Open();
    try {
        // The cast makes a value that names no enumerator, so no action can be chosen and the call
        // throws.
        UIMgr::ApplyAction(static_cast<UIStackType>(6), below);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("type"), std::string::npos) << e.what();
    }
    // The setter stores the value unchecked. The error comes only with the next push, when the
    // stored type is applied to this entry.
    UIMgr::SetPushStackType(static_cast<UIStackType>(-1), below);
    EXPECT_THROW(Open(), std::out_of_range);
    EXPECT_EQ(below->tally->opens, 0);
}

TEST_F(UIMgrTest, LookupsAndActionSettersFindTheUppermostMatchingEntry) {
    EXPECT_FALSE(UIMgr::Peek().has_value());
    UIInfo info;
    EXPECT_FALSE(UIMgr::TryGet<RecordingUI>(info));
    UIMgr::SetPushStackType(UIStackType::Open);  // no entry: nothing happens
    UIMgr::SetStackType(UIStackType::Open, UIStackType::Open, nullptr);

    RecordingUI* a = Open();
    auto* other = UIMgr::AddTopNode<OtherUI>("Test/Other");
    RecordingUI* b = Open();
    ASSERT_NE(other, nullptr);

    ASSERT_TRUE(UIMgr::Peek().has_value());
    EXPECT_EQ(UIMgr::Peek()->uiBase.Get(), b);
    ASSERT_TRUE(UIMgr::TryGet<OtherUI>(info));
    EXPECT_EQ(info.uiBase.Get(), other);
    ASSERT_TRUE(UIMgr::TryGet<RecordingUI>(info));  // a subclass counts: the uppermost is b
    EXPECT_EQ(info.uiBase.Get(), b);

    // The stack is [a, other, b], bottom first. With no object the setter reaches index 2, by type
    // it finds index 1, and by pointer index 0. Setting one type must leave its partner at None.
    UIMgr::SetPushStackType(UIStackType::Hide);  // no object named: the top entry
    UIMgr::SetPopStackType<OtherUI>(UIStackType::Show);
    UIMgr::SetStackType(UIStackType::Close, UIStackType::Destroy, a);
    const auto entries = UIMgr::Entries();
    EXPECT_EQ(entries[2].PushType, UIStackType::Hide);
    EXPECT_EQ(entries[2].PopType, UIStackType::None);
    EXPECT_EQ(entries[1].PopType, UIStackType::Show);
    EXPECT_EQ(entries[1].PushType, UIStackType::None);
    EXPECT_EQ(entries[0].PushType, UIStackType::Close);
    EXPECT_EQ(entries[0].PopType, UIStackType::Destroy);
}

TEST_F(UIMgrTest, NodesAreCreatedOnTheirLayerNamedAfterTheTemplate) {
    struct LayerCase {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        RecordingUI* (*add)();
        UILayer layer;
    };
    const LayerCase cases[] = {
        {[] { return UIMgr::AddDownNode<RecordingUI>("Test/Recording"); }, UILayer::Down},
        {[] { return UIMgr::AddTopNode<RecordingUI>("Test/Recording"); }, UILayer::Top},
        {[] { return UIMgr::AddSuperNode<RecordingUI>("Test/Recording"); }, UILayer::Super},
    };
    for (const auto& c : cases) {
        RecordingUI* ui = c.add();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->sceneObject().parent(), Layer(c.layer)) << platform::ui::UILayerName(c.layer);
        EXPECT_EQ(ui->sceneObject().name(), "Recording");
        // Nodes of different layers share one stack, so the newest is on top whatever its layer,
        // and the count ends at 3.
        EXPECT_EQ(UIMgr::Peek()->uiBase.Get(), ui);
    }
    EXPECT_EQ(UIMgr::Count(), 3);
}

TEST_F(UIMgrTest, AFailedCreationPushesNothing) {
    Open();
    EXPECT_EQ(UIMgr::AddTopNode<RecordingUI>("Test/Missing"), nullptr);
    EXPECT_EQ(log.Texts().back(), "load res error file:Test/Missing");

    // A template without the asked component: nothing is left behind.
    const size_t children = Layer(UILayer::Top)->ChildCount();
    // Here the template does load and build an object, but it carries a RecordingUI and no
    // DialogBase. The object must be gone again by the time the call returns, as the child count
    // is compared without stepping a frame.
    EXPECT_EQ(UIMgr::AddTopNode<DialogBase>("Test/Recording"), nullptr);
    EXPECT_NE(log.Texts().back().find("Test/Recording"), std::string::npos);
    EXPECT_EQ(Layer(UILayer::Top)->ChildCount(), children);
    EXPECT_EQ(UIMgr::Count(), 1);
}

TEST_F(UIMgrTest, LayersHandedOverReplaceTheUIRootOnes) {
    // The replacements hang under Main, which is not one of the three layers replaced, so a node
    // placed on a default layer could not pass the parent checks.
    SceneObject* down = MakeFullScreen("down", Layer(UILayer::Main));
    SceneObject* top = MakeFullScreen("top", Layer(UILayer::Main));
    SceneObject* super = MakeFullScreen("super", Layer(UILayer::Main));
    UIMgr::SetRoots(down, top, super);
    EXPECT_EQ(UIMgr::AddDownNode<RecordingUI>("Test/Recording")->sceneObject().parent(), down);
    EXPECT_EQ(UIMgr::AddTopNode<RecordingUI>("Test/Recording")->sceneObject().parent(), top);
    EXPECT_EQ(UIMgr::AddSuperNode<RecordingUI>("Test/Recording")->sceneObject().parent(), super);
}

TEST_F(UIMgrTest, AnObjectDestroyedWithoutDisposeLeavesTheStack) {
    RecordingUI* a = Open();
    RecordingUI* b = Open();
    UIMgr::SetPopStackType(UIStackType::Open, a);
    // Goes straight to the scene, past Dispose and Remove. If the entry were dropped through the
    // usual removal, the Open pop type of a would raise its count to 1.
    scene().Destroy(&b->sceneObject());
    Step();
    ASSERT_EQ(UIMgr::Count(), 1);
    EXPECT_EQ(UIMgr::Peek()->uiBase.Get(), a);
    EXPECT_EQ(a->tally->opens, 0) << "a destroyed object is dropped without actions";
}

}  // namespace
}  // namespace quillo::test
