// The bag's props: reading and setting by id, every form of Modify with its events and spending
// records, the replayed update events and the event names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "RecordsFixture.h"
#include "economy/Bag.h"
#include "economy/DB.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BagTest : public RecordsFixture {
protected:
    // The listeners are in place before a test acts. UnlimitedEnergy is not a bag prop, but it is
    // listened to as well, so the test for ignored ids would notice an event for it.
    BagTest() {
        bus.ListenCounts("Update.Money");
        bus.ListenCounts("Update.Energy");
        bus.ListenCounts("Update.Star");
        bus.ListenCounts("Update.Track");
        bus.ListenCounts("Update.UnlimitedEnergy");
        bus.ListenItems();
    }
    // Looks the bag up on every call, so no reference is kept across a restart.
    Bag& bag() { return DB::Bag(); }

    BusLog bus;
};

// Follows one spending from 5 down to 3. Modify returns the count from before the change, the
// Update event comes before the item event, and the spent amount is recorded as a positive 2.
TEST_F(BagTest, SpendingTrackPropsChangesTheCountReportsItAndRecordsTheSpending) {
    bag().SetTrackNumber(5);

    EXPECT_EQ(bag().Modify(PropID::Track, -2, true, "SuperRail"), 5);

    EXPECT_EQ(bag().TrackNumber(), 3);
    EXPECT_THAT(bus.lines, ElementsAre("Update.Track 5 3", "TrackUpdateItem Track 5 3 SuperRail"));
    EXPECT_EQ(bag().GetUseNum(PropID::Track), 2);
    EXPECT_EQ(bag().UseTotalNum[PropID::Track], 2);
    EXPECT_EQ(*Stored("Bag.useTotalNum"), PrefValue(std::string(R"({"Track":2})")));
    EXPECT_EQ(*Stored("Bag.trackNumber"), PrefValue(int32_t{3}));
    // The spending of the current run lives in memory only, stored neither as a whole nor under an
    // entry key, unlike the total above.
    EXPECT_EQ(Stored("Bag.useNum"), nullptr);
    EXPECT_EQ(Stored("Bag.useNum.Track"), nullptr);

    // Spending adds up, per prop.
    bag().Modify(PropID::Track, -1, "SuperRail");
    bag().SetMoney(100);
    // Spending is recorded even with the Update event turned off: 30 for Money, beside 2 + 1 = 3
    // for Track.
    bag().Modify(PropID::Money, -30, false, "BuyTrack");
    EXPECT_EQ(bag().GetUseNum(PropID::Track), 3);
    EXPECT_EQ(bag().GetUseNum(PropID::Money), 30);
    EXPECT_EQ(*Stored("Bag.useTotalNum"), PrefValue(std::string(R"({"Money":30,"Track":3})")));

    // The run's spending is forgotten with the run; the total is kept.
    Restart();
    // A new run starts with no spending of its own, while the stored total of 3 and the count 5 -
    // 2 - 1 = 2 are loaded back.
    EXPECT_EQ(DB::Bag().GetUseNum(PropID::Track), 0);
    EXPECT_EQ(DB::Bag().UseTotalNum[PropID::Track], 3);
    EXPECT_EQ(DB::Bag().TrackNumber(), 2);
}

// A gain of 25 takes 10 to 35 and adds no entry to either spending record. The form without the
// update flag still emits the Update event.
TEST_F(BagTest, AGainDoesNotTouchTheSpendingRecords) {
    bag().SetMoney(10);
    EXPECT_EQ(bag().Modify(PropID::Money, 25, "PassLevel"), 10);
    EXPECT_EQ(bag().Money(), 35);
    EXPECT_EQ(bag().UseNum.Count(), 0u);
    EXPECT_EQ(bag().UseTotalNum.Count(), 0u);
    EXPECT_EQ(Stored("Bag.useTotalNum"), nullptr);
    EXPECT_THAT(bus.lines, ElementsAre("Update.Money 10 35", "TrackUpdateItem Money 10 35 PassLevel"));
}

// Which events each form of Modify emits.
struct ModifyCase {
    const char* what;
    PropID id;
    int32_t start;
    int32_t delta;
    // Decides only about the Update event. The item event depends on place instead and is left out
    // when place is empty.
    bool update;
    const char* place;
    int32_t expected;
    std::vector<std::string> lines;
};
// GoogleTest finds this through argument-dependent lookup and prints the label for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const ModifyCase& c, std::ostream* os) {
    *os << c.what;
}

class BagModifyTest : public BagTest, public testing::WithParamInterface<ModifyCase> {};

TEST_P(BagModifyTest, ChangesTheCountAndEmitsWhatItIsAskedFor) {
    const ModifyCase& c = GetParam();
    // Setting the start value emits no event, so bus.lines holds only what Modify produced.
    bag().SetProp(c.id, c.start);
    EXPECT_EQ(bag().Modify(c.id, c.delta, c.update, c.place), c.start);
    EXPECT_EQ(bag().GetProp(c.id), c.expected);
    EXPECT_EQ(bus.lines, c.lines);
}

// The count stops at these limits where plain 32-bit addition would overflow: kMax - 1 plus 5
// gives kMax, and -5 plus kMin gives kMin. Zero is not a limit, so 5 - 10 gives -5.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Forms, BagModifyTest,
    testing::Values(ModifyCase{"update and place",
                               PropID::Energy,
                               3,
                               2,
                               true,
                               "Gold",
                               5,
                               {"Update.Energy 3 5", "TrackUpdateItem Energy 3 5 Gold"}},
                    ModifyCase{"no update, place",
                               PropID::Star,
                               1,
                               2,
                               false,
                               "PassLevel",
                               3,
                               {"TrackUpdateItem Star 1 3 PassLevel"}},
                    ModifyCase{"update, no place", PropID::Track, 4, 1, true, "", 5, {"Update.Track 4 5"}},
                    ModifyCase{"neither", PropID::Money, 4, 1, false, "", 5, {}},
                    ModifyCase{"no lower bound", PropID::Money, 5, -10, true, "", -5, {"Update.Money 5 -5"}},
                    ModifyCase{"stops at the top",
                               PropID::Money,
                               kMax - 1,
                               5,
                               true,
                               "",
                               kMax,
                               {"Update.Money " + std::to_string(kMax - 1) + " " + std::to_string(kMax)}},
                    ModifyCase{"stops at the bottom", PropID::Money, -5, kMin, false, "", kMin, {}}),
    [](const testing::TestParamInfo<ModifyCase>& p) {
        // GoogleTest needs unique test names made of letters, digits and underscores, so "no
        // update, place" becomes "no_update__place". Labels that differ only in punctuation would
        // collide.
        std::string name = p.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The bag holds 2, but the events report the 0 passed in as the old count, and the bag ends at 5,
// not 7. The place text is passed on unchanged, trailing space included.
TEST_F(BagTest, TheExplicitFormReportsTheCountsItIsGiven) {
    bag().SetEnergy(2);
    bag().Modify(PropID::Energy, 0, 5, true, "NewBieGift ");
    EXPECT_EQ(bag().Energy(), 5);
    EXPECT_THAT(bus.lines, ElementsAre("Update.Energy 0 5", "TrackUpdateItem Energy 0 5 NewBieGift "));
    EXPECT_EQ(bag().UseTotalNum.Count(), 0u);
}

// Ids outside the bag read as 0 and change nothing: no event, no spending record, no stored entry.
// The three messages match the three Modify calls in order; GetProp and SetProp skip such ids
// silently.
TEST_F(BagTest, IdsThatAreNotBagPropsAreIgnored) {
    LogCapture log;
    EXPECT_EQ(bag().GetProp(PropID::UnlimitedEnergy), 0);
    EXPECT_EQ(bag().GetProp(static_cast<PropID>(7)), 0);

    bag().SetProp(PropID::EnergyAutoRecoveryUpLimit, 5);
    EXPECT_EQ(bag().EnergyAutoRecoveryUpLimit(), 0);
    EXPECT_EQ(bag().GetProp(PropID::EnergyAutoRecoveryUpLimit), 0);

    EXPECT_EQ(bag().Modify(PropID::UnlimitedEnergy, 30, true, "PassLevel"), 0);
    EXPECT_EQ(bag().Modify(PropID::UnlimitedEnergy, -30, true, "GM"), 0);
    bag().Modify(PropID::EnergyAutoRecoveryUpLimit, 0, 4, true, "GM");

    EXPECT_THAT(bus.lines, IsEmpty());
    EXPECT_EQ(bag().UseTotalNum.Count(), 0u);
    EXPECT_THAT(store().Entries(), IsEmpty());
    EXPECT_THAT(log.Texts(), ElementsAre(HasSubstr("prop UnlimitedEnergy is not a bag prop"),
                                         HasSubstr("prop UnlimitedEnergy is not a bag prop"),
                                         HasSubstr("prop EnergyAutoRecoveryUpLimit is not a bag prop")));
}

// Four different values, so a prop wired to another prop's field would show. The store key follows
// the field, which is why Track is found under trackNumber.
TEST_F(BagTest, EachBagPropReadsAndWritesItsOwnField) {
    bag().SetProp(PropID::Money, 11);
    bag().SetProp(PropID::Energy, 12);
    bag().SetProp(PropID::Star, 13);
    bag().SetProp(PropID::Track, 14);
    EXPECT_EQ(bag().Money(), 11);
    EXPECT_EQ(bag().Energy(), 12);
    EXPECT_EQ(bag().Star(), 13);
    EXPECT_EQ(bag().TrackNumber(), 14);
    EXPECT_EQ(*Stored("Bag.money"), PrefValue(int32_t{11}));
    EXPECT_EQ(*Stored("Bag.energy"), PrefValue(int32_t{12}));
    EXPECT_EQ(*Stored("Bag.star"), PrefValue(int32_t{13}));
    EXPECT_EQ(*Stored("Bag.trackNumber"), PrefValue(int32_t{14}));
    EXPECT_THAT(bus.lines, IsEmpty());
}

// With one number, the event reports it as the old count and the present 40 as the new one. With
// none, both are 40. With two, they are a start and an increase, so 10 and 5 give 10 and 15.
TEST_F(BagTest, ModifyShowReplaysUpdateEventsWithoutChangingAnything) {
    bag().SetMoney(40);
    bag().ModifyShow(PropID::Money, 25);  // an increase applied earlier without an event
    bag().ModifyShow(PropID::Money);
    bag().ModifyShow(PropID::Money, 10, 5);
    EXPECT_THAT(bus.lines, ElementsAre("Update.Money 25 40", "Update.Money 40 40", "Update.Money 10 15"));
    EXPECT_EQ(bag().Money(), 40);
}

TEST_F(BagTest, UpdateEventNamesUseThePropMemberName) {
    EXPECT_EQ(Bag::Key_Update(PropID::Money), "Update.Money");
    EXPECT_EQ(Bag::Key_Update(PropID::Energy), "Update.Energy");
    EXPECT_EQ(Bag::Key_Update(PropID::Star), "Update.Star");
    EXPECT_EQ(Bag::Key_Update(PropID::Track), "Update.Track");
    EXPECT_EQ(Bag::Key_Update(PropID::UnlimitedEnergy), "Update.UnlimitedEnergy");
    // An id with no enum member falls back to its number.
    EXPECT_EQ(Bag::Key_Update(static_cast<PropID>(7)), "Update.7");
}

}  // namespace
}  // namespace quillo::test
