// The counter widgets: a prop counter counting up in whole numbers over 0.2 s, the energy counter in
// its counted, full and unlimited states, and the count texts of reward entries.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "datacenter/AppUtil.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "offers/PropText.h"
#include "offers/RewardItemBase.h"
#include "offers/UpdateEnergy.h"
#include "offers/UpdateProp.h"
#include "platform/ui/Text.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"

namespace quillo::test {
namespace {

using namespace uikit;

// Builds each widget by hand on the Down layer, so a test wires only the fields it needs. The
// objects carry the names that Click looks up by path.
class CountersTest : public OfferFixture {
protected:
    SceneObject* Layer() { return ui().Layer(platform::ui::UILayer::Down); }
    platform::ui::Text* NewText(SceneObject* parent, const char* name) {
        return AddText(AddCentred(runtime().scene(), parent, name, {300.0f, 100.0f})->sceneObject(), "",
                       font::kSmall, palette::kInk);
    }
};

// Reads the text once per frame while the count runs, then checks the whole sequence: it starts at
// 10, never falls, passes through values in between and ends at 25.
TEST_F(CountersTest, APropCounterCountsUpInWholeNumbersOverAFifthOfASecond) {
    DB::Bag().SetTrackNumber(10);
    SceneObject& widget = AddCentred(runtime().scene(), Layer(), "Tracks", {300.0f, 100.0f})->sceneObject();
    platform::ui::Text* number = NewText(&widget, "numberTex");
    // The callback given to AddComponent fills in the prop and its text; after one Step the widget
    // shows the stored count.
    widget.AddComponent<UpdateProp>([&](UpdateProp& p) {
        p.propType = PropID::Track;
        p.numberTex = number;
    });
    Step();
    EXPECT_EQ(number->text(), "10");

    // Raises the count from 10 to 25; the text is expected to lag behind the stored value.
    DB::Bag().Modify(PropID::Track, 15, true, "Gold");
    std::vector<int> shown;
    for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
        // The text is sampled before the step, so shown[0] is the number before any frame has run
        // and shown[i] the number after i frames.
        char* end = nullptr;
        const long value = std::strtol(number->text().c_str(), &end, 10);
        // strtol stops at the first character that is not part of a whole number, so a text such
        // as "12.5" would leave end on the point and fail.
        ASSERT_EQ(*end, '\0') << number->text();
        shown.push_back(static_cast<int>(value));
        Step();
    }
    EXPECT_EQ(number->text(), "25");
    // Equal neighbours are allowed, since two frames may round to the same whole number.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1], shown[i]);
    EXPECT_EQ(shown.front(), 10);
    // It counted rather than jumped: some frame showed a number in between.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 10 && v < 25; }));
    // At 0.2 s the count has arrived (12 frames and the one that started it).
    EXPECT_EQ(shown[13], 25);

    // A change with the same count on both sides is shown at once.
    DB::Bag().ModifyShow(PropID::Track);
    EXPECT_EQ(number->text(), "25");

    // Gone with its screen, it hears nothing more.
    runtime().scene().DestroyImmediate(&widget);
    // Nothing is asserted after this change: the test passes if neither it nor the 20 frames that
    // follow touch the destroyed widget.
    DB::Bag().Modify(PropID::Track, 1, true, "Gold");
    Step(20);
}

TEST_F(CountersTest, TheGoldCountersAddButtonReportsTheShopButton) {
    SceneObject& widget = AddCentred(runtime().scene(), Layer(), "Gold", {300.0f, 100.0f})->sceneObject();
    ButtonShape add = AddButtonShape(runtime().scene(), &widget, "addButton", {120.0f, 120.0f},
                                     {200.0f, 0.0f}, palette::kYes, palette::kYesShade, "+");
    MButton* button = add.object->AddComponent<MButton>();
    widget.AddComponent<UpdateMoney>([&](UpdateMoney& m) { m.addButton = button; });
    Step();
    Click(widget, "addButton");
    // Comparing the whole list also proves that one press reports exactly one event.
    EXPECT_EQ(sink->names, std::vector<std::string>{"Home_Button_Click"});
}

// Each case builds a new widget and compares which of its four parts are visible: points, time,
// unlimited icon and add button. Level 10 is past the unlimited level of 6 and counts points;
// level 5 is below it and gets the icon instead.
TEST_F(CountersTest, TheEnergyCounterShowsPointsTheWaitOrTheUnlimitedIcon) {
    struct Case {
        const char* what;
        std::int32_t energy, maxLv, unlimitedLv;
        const char* points;  // null: the points are hidden
        bool time, icon, add;
    };
    const Case cases[] = {
        {"below the limit", 3, 10, 6, "3/5", true, false, true},
        {"at the limit", 5, 10, 6, "5/5", false, false, true},
        {"a beginner", 0, 5, 6, nullptr, true, true, false},
    };
    base_const& c = base_const::Instance();
    c.EnergyRecoverUpperLimit = 5;
    // The cycle is in seconds: 1800 is the "30:00" expected of a countdown that has just started.
    c.EnergyRecoverCycle = 1800;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The records and constants outlive an iteration, so each case sets the ones it depends on
        // before its widget exists.
        c.UnlimitedEnergyLv = k.unlimitedLv;
        DB::User().SetMaxLv(k.maxLv);
        DB::Bag().SetEnergy(k.energy);
        DB::Bag().SetEnergyAutoRecoveryTime("");
        SceneObject& widget =
            AddCentred(runtime().scene(), Layer(), "Energy", {300.0f, 100.0f})->sceneObject();
        platform::ui::Text* points = NewText(&widget, "energyValueTex");
        platform::ui::Text* time = NewText(&widget, "timeValueTex");
        SceneObject& icon =
            AddCentred(runtime().scene(), &widget, "unlimited", {80.0f, 80.0f})->sceneObject();
        ButtonShape add = AddButtonShape(runtime().scene(), &widget, "addButton", {80.0f, 80.0f},
                                         {200.0f, 0.0f}, palette::kYes, palette::kYesShade, "+");
        MButton* button = add.object->AddComponent<MButton>();
        widget.AddComponent<UpdateEnergy>([&](UpdateEnergy& e) {
            e.energyValueTex = points;
            e.timeValueTex = time;
            e.unlimitedEnergyIconObj = &icon;
            e.addButton = button;
        });
        Step();
        EXPECT_EQ(points->sceneObject().activeInHierarchy(), k.points != nullptr);
        if (k.points) {
            EXPECT_EQ(points->text(), k.points);
        }
        EXPECT_EQ(time->sceneObject().activeInHierarchy(), k.time);
        // With the icon showing, the time text is visible too but counts something other than the
        // recovery cycle, so its value is left unchecked.
        if (k.time && !k.icon) {
            EXPECT_EQ(time->text(), "30:00");
        }
        EXPECT_EQ(icon.activeInHierarchy(), k.icon);
        EXPECT_EQ(add.object->activeInHierarchy(), k.add);
        // Removed before the next case, which adds another widget of the same name at the same
        // place.
        runtime().scene().DestroyImmediate(&widget);
    }
}

// Follows one widget through two recoveries, from 3 to the limit of 5, and then through a change
// it is not told about.
TEST_F(CountersTest, TheEnergyCounterMovesOnWhenItsCountdownEnds) {
    base_const& c = base_const::Instance();
    c.EnergyRecoverUpperLimit = 5;
    // A two-second cycle keeps the simulated wait short; each RunFor(2.2) below passes one cycle
    // end but not a second.
    c.EnergyRecoverCycle = 2;
    // With the unlimited level at 0 the points are counted whatever the player's level.
    c.UnlimitedEnergyLv = 0;
    DB::Bag().SetEnergy(3);
    DB::Bag().SetEnergyAutoRecoveryTime("");
    SceneObject& widget = AddCentred(runtime().scene(), Layer(), "Energy", {300.0f, 100.0f})->sceneObject();
    platform::ui::Text* points = NewText(&widget, "energyValueTex");
    platform::ui::Text* time = NewText(&widget, "timeValueTex");
    // The icon and the add button are left unset; the counter works without them.
    widget.AddComponent<UpdateEnergy>([&](UpdateEnergy& e) {
        e.energyValueTex = points;
        e.timeValueTex = time;
    });
    Step();
    EXPECT_EQ(points->text(), "3/5");
    EXPECT_EQ(time->text(), "00:02");
    RunFor(2.2);
    EXPECT_EQ(points->text(), "4/5");
    RunFor(2.2);
    EXPECT_EQ(points->text(), "5/5");
    // At the limit there is no next point to wait for, so the time is hidden.
    EXPECT_FALSE(time->sceneObject().activeInHierarchy());
    // A change made without an update event shows once the app comes back into focus.
    DB::Bag().SetEnergy(1);
    AppUtil::ApplicationFocus(false);
    // Losing focus alone does not refresh the text; only the return does.
    EXPECT_EQ(points->text(), "5/5");
    AppUtil::ApplicationFocus(true);
    EXPECT_EQ(points->text(), "1/5");
    EXPECT_TRUE(time->sceneObject().activeInHierarchy());
}

TEST(PropTextTest, CountTexts) {
    struct Case {
        std::int32_t id, count;
        const char* text;
    };
    // For id 31 the count is in minutes and units that come to zero are dropped: 1500 is 1440 +
    // 60, giving "1d1h", and 1440 alone gives "1d". Ids 3 and 1 get an "x" before the number, id 0
    // the bare number.
    const Case cases[] = {
        {0, 0, "0"},         {3, 5, "x5"},    {31, 90, "1h30m"}, {31, 1500, "1d1h"},
        {31, 60 * 24, "1d"}, {31, 45, "45m"}, {1, 1, "x1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropCountText(c.id, c.count), c.text) << c.id << " " << c.count;
}

TEST_F(CountersTest, ARewardEntryShowsItsPropsIconAndCount) {
    SceneObject& entry = AddCentred(runtime().scene(), Layer(), "Reward", {200.0f, 200.0f})->sceneObject();
    platform::ui::Image* icon = AddImage(
        AddCentred(runtime().scene(), &entry, "iconImg", {100.0f, 100.0f})->sceneObject(), palette::kWhite);
    platform::ui::Text* value = NewText(&entry, "valueTex");
    auto* item = entry.AddComponent<RewardItem>([&](RewardItem& r) {
        r.iconImg = icon;
        r.valueTex = value;
    });
    // No Step is needed: SetInfo fills the fields, the text and the icon at once.
    item->SetInfo(PropID::UnlimitedEnergy, 90);
    EXPECT_EQ(item->PropId, PropID::UnlimitedEnergy);
    EXPECT_EQ(item->Value, 90);
    EXPECT_EQ(value->text(), "1h30m");
    // The sprite is chosen by prop id; UnlimitedEnergy is 31, the id whose counts are written as a
    // duration.
    EXPECT_EQ(icon->sprite().name, "Sprite/Props/Prop31");
}

}  // namespace
}  // namespace quillo::test
