// Junction switching by tap and by colour signal, and railings toggled by signals.

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "gameplay/core/TrackManager.h"

namespace quillo::test {
namespace {

using T = TrackType;
using F = TrackFunctionType;
using C = TrackColor;

// Raises colour signals the way a button under a passing car does.
struct Button : IEventSender {
    // The button has no cell or piece; the colour it sends is its only link to the pieces that
    // react.
    void Press(C color) { DispatchEvent<TrackNodeClickEvent>(color); }
};

class SwitchTest : public BoardFixture {
protected:
    // Sets up a new 3 by 3 level with one piece in the middle, so a test can call it once per
    // table row. Use the returned pointer only until the next call. The defaults describe an
    // ordinary piece that a player may tap.
    NodeTrack* Place(T type, F function = F::Normal, C color = C::NotFixed, bool fixed = false,
                     bool railingOpen = false) {
        InitLevel(3, 3);
        Setup(Piece({1, 1}, type, function, color, fixed, railingOpen));
        NodeTrack* piece = TrackAt({1, 1});
        // The piece exists only after Setup, so the view is attached last and records what the
        // test itself causes.
        view.Follow(piece);
        return piece;
    }

    FakeTrackView view;
    Button button;
};

TEST_F(SwitchTest, TappingAJunctionTogglesItsSettingAndKeepsItsExits) {
    const std::pair<T, T> pairs[] = {{T::L_R_U_1, T::L_R_U_2},
                                     {T::L_R_D_1, T::L_R_D_2},
                                     {T::U_D_L_1, T::U_D_L_2},
                                     {T::U_D_R_1, T::U_D_R_2}};
    for (auto [first, second] : pairs) {
        SCOPED_TRACE(static_cast<int>(first));
        NodeTrack* piece = Place(first);
        // A copy, so the later comparisons are against the exits from before the taps.
        const auto exits = piece->Exits;
        piece->OnNodeClick(false);
        EXPECT_EQ(piece->TrackType, second);
        EXPECT_EQ(piece->Exits, exits);
        piece->OnNodeClick(false);
        EXPECT_EQ(piece->TrackType, first);
        EXPECT_EQ(piece->Exits, exits);
    }
    // Four pairs with two taps each make eight sounds; setting up a new level does not clear the
    // list.
    EXPECT_EQ(host.sounds, std::vector<std::string>(8, "RailSwitch"));
}

TEST_F(SwitchTest, TapRebuildsTheViewWithoutReapplyingTheFunctionLook) {
    NodeTrack* piece = Place(T::L_R_D_1);
    piece->OnNodeClick(false);
    // One tap gives exactly one rebuild, with the new shape. A colour signal also updates the
    // function look, as the ChangeTrack test below checks.
    EXPECT_EQ(view.shapes, std::vector<T>{T::L_R_D_2});
    EXPECT_EQ(view.functionUpdates, 0);
}

TEST_F(SwitchTest, TapsThatChangeNothing) {
    struct Row {
        T type;
        bool fixed;
    };
    // Three reasons to ignore a tap: a fixed junction, a shape with no second setting, and a value
    // outside the shapes.
    const Row rows[] = {
        {T::L_R_U_1, true}, {T::HorizontalTrack, false}, {T::RotateL_U, false}, {static_cast<T>(20), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        NodeTrack* piece = Place(row.type, F::Normal, row.fixed ? C::Color_1 : C::NotFixed, row.fixed);
        piece->OnNodeClick(false);
        EXPECT_EQ(piece->TrackType, row.type);
    }
    EXPECT_TRUE(view.shapes.empty());
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(SwitchTest, ASignalOfItsColourSwitchesAFixedChangeTrackJunction) {
    // Being fixed stops a tap on a normal junction, but not the signal of a ChangeTrack piece's
    // own colour.
    NodeTrack* piece = Place(T::U_D_R_1, F::ChangeTrack, C::Color_2, true);
    button.Press(C::Color_2);
    EXPECT_EQ(piece->TrackType, T::U_D_R_2);
    EXPECT_EQ(view.shapes, std::vector<T>{T::U_D_R_2});
    // The colour look is re-applied while the switch is under way, then the flag is cleared.
    EXPECT_EQ(view.fixedChangeAtFunctionUpdate, std::vector<bool>{true});
    EXPECT_FALSE(piece->IsFixedChange());
    EXPECT_EQ(host.sounds, std::vector<std::string>{"RailSwitch"});
    // A second signal switches back, so the first one leaves nothing behind that blocks the next.
    button.Press(C::Color_2);
    EXPECT_EQ(piece->TrackType, T::U_D_R_1);
}

TEST_F(SwitchTest, SignalsThatAPieceIgnores) {
    struct Row {
        T type;
        F function;
        C color;
        C signal;
    };
    const Row rows[] = {
        {T::L_R_U_1, F::ChangeTrack, C::Color_1, C::Color_2},  // another colour
        {T::L_R_U_1, F::Normal, C::Color_1, C::Color_1},  // a laid junction is Color_1 but no ChangeTrack
        {T::L_R_U_1, F::Button, C::Color_1, C::Color_1},
        {T::L_R_U_1, F::Tunnel, C::Color_1, C::Color_1},
        {T::HorizontalTrack, F::ChangeTrack, C::Color_1, C::Color_1},  // not a junction
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.function));
        // Each piece is fixed, so the rows differ only in shape, function and colours.
        NodeTrack* piece = Place(row.type, row.function, row.color, true);
        button.Press(row.signal);
        EXPECT_EQ(piece->TrackType, row.type);
        EXPECT_FALSE(piece->IsFixedChange());
    }
    EXPECT_TRUE(view.shapes.empty());
    EXPECT_EQ(view.functionUpdates, 0);
}

TEST_F(SwitchTest, EachSignalTogglesARailingAndOnlyOpeningRestartsCars) {
    NodeTrack* railing = Place(T::VerticalTrack, F::Railing, C::Color_3, true, false);
    // Created after Place, which sets the level up anew, so it counts only what the presses cause.
    EventLog log(level);
    button.Press(C::Color_3);
    EXPECT_TRUE(railing->IsRailingOpen);
    EXPECT_EQ(log.trainBoxMoves, 1);
    button.Press(C::Color_3);
    EXPECT_FALSE(railing->IsRailingOpen);
    // Closing adds no restart, so the count stays at 1 until the next opening makes it 2.
    EXPECT_EQ(log.trainBoxMoves, 1);
    button.Press(C::Color_1);
    EXPECT_FALSE(railing->IsRailingOpen);
    button.Press(C::Color_3);
    EXPECT_TRUE(railing->IsRailingOpen);
    EXPECT_EQ(log.trainBoxMoves, 2);
    // Three presses matched the railing's colour. The Color_1 press is not among them, and no
    // press rebuilds the shape.
    EXPECT_EQ(view.functionUpdates, 3);
    EXPECT_TRUE(view.shapes.empty());
}

TEST_F(SwitchTest, EveryPieceOfTheColourReactsToOneSignal) {
    InitLevel(4, 1);
    // The two Color_1 junctions start in opposite settings and the railing starts open, so one
    // signal must toggle each from its own state. The Color_2 junction is the control.
    Setup(Piece({0, 0}, T::L_R_U_1, F::ChangeTrack, C::Color_1, true),
          Piece({1, 0}, T::L_R_D_2, F::ChangeTrack, C::Color_1, true),
          Piece({2, 0}, T::HorizontalTrack, F::Railing, C::Color_1, true, true),
          Piece({3, 0}, T::U_D_L_1, F::ChangeTrack, C::Color_2, true));
    button.Press(C::Color_1);
    EXPECT_EQ(TrackAt({0, 0})->TrackType, T::L_R_U_2);
    EXPECT_EQ(TrackAt({1, 0})->TrackType, T::L_R_D_1);
    EXPECT_FALSE(TrackAt({2, 0})->IsRailingOpen);
    EXPECT_EQ(TrackAt({3, 0})->TrackType, T::U_D_L_1);
}

TEST_F(SwitchTest, ARemovedPieceNoLongerListens) {
    InitLevel(3, 3);
    NodeTrack* laid = level.AddTrack({0, 0}, T::HorizontalTrack, false);
    // The function is set by hand after laying; the laid piece already has the colour pressed
    // below.
    laid->FunctionType = F::Railing;
    ASSERT_TRUE(level.RemoveTrack(laid));
    // The removed piece is not read again. An opening railing would restart the cars, so the event
    // count shows whether it still reacts.
    EventLog log(level);
    button.Press(C::Color_1);  // would toggle the removed railing if it still listened
    EXPECT_EQ(log.trainBoxMoves, 0);
}

}  // namespace
}  // namespace quillo::test
