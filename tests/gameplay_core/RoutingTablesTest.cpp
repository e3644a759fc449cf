// The routing tables and functions: hand-written expectations for the shapes and sides, and every
// answer the board code gave before its rules were gathered in one header
// (tests/data/routing/recorded_rules.txt), asked again.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/core/Routing.h"

namespace quillo {
namespace {

using D = Direction;
using T = TrackType;
namespace r = routing;

// std::span has no equality operator, so the exits are copied into a vector that can be compared
// with the expected lists.
std::vector<Direction> Vector(std::span<const Direction> exits) {
    return {exits.begin(), exits.end()};
}

// Two sides as a pair whose order does not count.
std::pair<Direction, Direction> Unordered(Direction a, Direction b) {
    // Puts the smaller enumerator first, so (Up, Right) and (Right, Up) both become (Right, Up)
    // and compare equal.
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

// --- hand-written tables --------------------------------------------------------------------------

TEST(RoutingSides, StepsAndOpposites) {
    struct Row {
        Direction d;
        Vec2i step;
        // Values that are not a side also answer Left, so this result alone does not show that the
        // input was Right. IsSide is what tells them apart.
        Direction opposite;
        bool side;
    };
    const Row rows[] = {
        {D::None, {0, 0}, D::Left, false},
        {D::Left, {-1, 0}, D::Right, true},
        {D::Right, {1, 0}, D::Left, true},
        {D::Up, {0, 1}, D::Down, true},
        {D::Down, {0, -1}, D::Up, true},
        {static_cast<D>(3), {0, 0}, D::Left, false},
        {static_cast<D>(16), {0, 0}, D::Left, false},
        {static_cast<D>(-1), {0, 0}, D::Left, false},
    };
    for (const Row& row : rows) {
        // Printed as a number because several rows hold values that have no enumerator.
        SCOPED_TRACE(static_cast<int>(row.d));
        EXPECT_EQ(r::Step(row.d), row.step);
        EXPECT_EQ(r::Opposite(row.d), row.opposite);
        EXPECT_EQ(r::IsSide(row.d), row.side);
    }
    // Evaluated by the compiler, so these also require Opposite, Step and the addition of Vec2i to
    // stay usable in constant expressions.
    static_assert(r::Opposite(r::Opposite(D::Up)) == D::Up);
    static_assert(r::Step(D::Left) + r::Step(D::Right) == Vec2i(0, 0));
}

TEST(RoutingSides, StepOnBoardStaysOnTheBoard) {
    constexpr int kMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
    // spelled as a negated literal.
    constexpr int kMin = -kMax - 1;
    struct Row {
        Vec2i cell;
        Direction d;
        std::optional<Vec2i> ahead;
    };
    // Valid cells have x from 0 to 3 and y from 0 to 2. The two lengths differ, so a mix-up of the
    // axes would show: (1, 2) going Up must fail although 3 is a valid x.
    const Vec2i size{4, 3};
    // Only the landing cell is judged, not the starting one: (-1, 1) going Right arrives at (0, 1)
    // and is accepted, while (5, 1) with no movement is refused. The rows at kMax and kMin demand
    // that the limit is checked without relying on the overflowing sum.
    const Row rows[] = {
        {{1, 1}, D::Left, Vec2i{0, 1}},     {{1, 1}, D::Up, Vec2i{1, 2}},
        {{0, 1}, D::Left, std::nullopt},    {{3, 1}, D::Right, std::nullopt},
        {{1, 2}, D::Up, std::nullopt},      {{1, 0}, D::Down, std::nullopt},
        {{1, 1}, D::None, Vec2i{1, 1}},  // not a side: the cell itself
        {{5, 1}, D::None, std::nullopt},    {{kMax, 1}, D::Right, std::nullopt},  // would wrap to kMin
        {{kMin, 1}, D::Left, std::nullopt}, {{-1, 1}, D::Right, Vec2i{0, 1}},  // from off the board onto it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cell.x << "," << row.cell.y << " " << static_cast<int>(row.d));
        EXPECT_EQ(r::StepOnBoard(row.cell, row.d, size), row.ahead);
    }
}

TEST(RoutingSides, StraightOnlyForTwoOppositeSides) {
    struct Row {
        std::vector<Direction> exits;
        bool straight;
    };
    // The pairs with None matter because Opposite(None) is Left: a test that only compared one
    // side with the opposite of the other could take None and Left for a straight. The doubled
    // Left shows that having two entries is not enough either.
    const Row rows[] = {
        {{D::Up, D::Down}, true},
        {{D::Down, D::Up}, true},
        {{D::Left, D::Right}, true},
        {{D::Right, D::Left}, true},
        {{D::Up, D::Right}, false},
        {{D::Left, D::Down}, false},
        {{D::Left, D::Right, D::Up}, false},
        {{D::Up}, false},
        {{}, false},
        {{D::None, D::Left}, false},
        {{D::Left, D::None}, false},
        {{D::Left, D::Left}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(r::IsStraight(row.exits), row.straight) << testing::PrintToString(row.exits);
}

// One expected row per shape, written by hand so that the routing header is checked against
// something it did not produce itself.
struct ShapeRow {
    TrackType type;
    std::vector<Direction> exits;
    // Index i belongs to r::kSides[i], so this order and that of kSides have to change together.
    Direction route[4];  // exit side for entry Left, Right, Up, Down
    // The side that both other exits of a junction lead to. L_R_U_1 sends Right and Up out Left,
    // so Left is common; shapes without a junction have None.
    Direction common;
    // The exit that is not part of the junction's straight, and the one taken when entering from
    // the common side. L_R_U_1 has the straight Left to Right, so its branch is Up.
    Direction branch;
};

// The order inside each exit list is significant. A straight or curve entered from a side it lacks
// answers with its first listed exit: HorizontalTrack entered from Up gives Left. A junction
// answers with its common side instead, so L_R_U_1 entered from Down gives Left.
const std::vector<ShapeRow> kShapeRows = {
    {T::HorizontalTrack, {D::Left, D::Right}, {D::Right, D::Left, D::Left, D::Left}, D::None, D::None},
    {T::VerticalTrack, {D::Up, D::Down}, {D::Up, D::Up, D::Down, D::Up}, D::None, D::None},
    {T::RotateR_U, {D::Up, D::Right}, {D::Up, D::Up, D::Right, D::Up}, D::None, D::None},
    {T::RotateR_D, {D::Right, D::Down}, {D::Right, D::Down, D::Right, D::Right}, D::None, D::None},
    {T::RotateL_D, {D::Left, D::Down}, {D::Down, D::Left, D::Left, D::Left}, D::None, D::None},
    {T::RotateL_U, {D::Up, D::Left}, {D::Up, D::Up, D::Left, D::Up}, D::None, D::None},
    {T::L_R_U_1, {D::Up, D::Left, D::Right}, {D::Up, D::Left, D::Left, D::Left}, D::Left, D::Up},
    {T::L_R_U_2, {D::Up, D::Left, D::Right}, {D::Right, D::Up, D::Right, D::Right}, D::Right, D::Up},
    {T::L_R_D_1, {D::Left, D::Right, D::Down}, {D::Right, D::Down, D::Right, D::Right}, D::Right, D::Down},
    {T::L_R_D_2, {D::Left, D::Right, D::Down}, {D::Down, D::Left, D::Left, D::Left}, D::Left, D::Down},
    {T::U_D_L_1, {D::Up, D::Down, D::Left}, {D::Down, D::Down, D::Down, D::Left}, D::Down, D::Left},
    {T::U_D_L_2, {D::Up, D::Down, D::Left}, {D::Up, D::Up, D::Left, D::Up}, D::Up, D::Left},
    {T::U_D_R_1, {D::Up, D::Down, D::Right}, {D::Up, D::Up, D::Right, D::Up}, D::Up, D::Right},
    {T::U_D_R_2, {D::Up, D::Down, D::Right}, {D::Down, D::Down, D::Down, D::Right}, D::Down, D::Right},
};

TEST(RoutingShapes, EveryShapeHasItsExitsAndRouting) {
    // Makes a new track type fail here until it gets a row of its own, instead of going untested.
    ASSERT_EQ(kShapeRows.size(), static_cast<std::size_t>(kTrackTypeCount));
    for (const ShapeRow& row : kShapeRows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // Exact order is compared, for the span as well as for the vector form, since the fallback
        // route depends on which exit comes first.
        EXPECT_EQ(Vector(r::Exits(row.type)), row.exits);
        EXPECT_EQ(r::ExitVector(row.type), row.exits);
        EXPECT_EQ(r::IsJunction(row.type), row.exits.size() == 3);
        EXPECT_EQ(r::CommonSide(row.type), row.common);
        EXPECT_EQ(r::BranchSide(row.type), row.branch);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r::ExitFor(row.type, r::kSides[i]), row.route[i]) << "entry " << i;
        // Counting to exactly one also catches a row that lists the same exit twice.
        for (Direction d : r::kSides)
            EXPECT_EQ(r::HasExit(row.type, d), std::count(row.exits.begin(), row.exits.end(), d) == 1);
    }
}

TEST(RoutingShapes, ValuesOutsideTheShapes) {
    // One value below the shapes, the first one past the 14 shapes, and one far beyond.
    for (int value : {-1, 14, 99}) {
        const auto type = static_cast<TrackType>(value);
        EXPECT_TRUE(r::Exits(type).empty());
        EXPECT_FALSE(r::HasExit(type, D::Left));
        // The fallback is Down, a real side, so a caller cannot recognise an invalid shape from
        // this answer. The empty exit list does show it.
        for (Direction entry : r::kSides)
            EXPECT_EQ(r::ExitFor(type, entry), D::Down);
        EXPECT_FALSE(r::IsJunction(type));
        // An unknown value comes back unchanged, just as shapes without a second setting do.
        EXPECT_EQ(r::SwitchedType(type), type);
        EXPECT_EQ(r::CommonSide(type), D::None);
        EXPECT_FALSE(r::CurvesEndingAt(type, D::Left).has_value());
    }
}

TEST(RoutingShapes, SwitchPairsJunctionSettings) {
    const std::pair<TrackType, TrackType> pairs[] = {{T::L_R_U_1, T::L_R_U_2},
                                                     {T::L_R_D_1, T::L_R_D_2},
                                                     {T::U_D_L_1, T::U_D_L_2},
                                                     {T::U_D_R_1, T::U_D_R_2}};
    // Switching has to work both ways, keep the exits, and move the common side to the other end
    // of the straight: L_R_U_1 joins at Left and L_R_U_2 at Right.
    for (auto [first, second] : pairs) {
        EXPECT_EQ(r::SwitchedType(first), second);
        EXPECT_EQ(r::SwitchedType(second), first);
        EXPECT_EQ(Vector(r::Exits(first)), Vector(r::Exits(second)));
        EXPECT_EQ(r::CommonSide(first), r::Opposite(r::CommonSide(second)));
    }
    // The values 0 to 5 are the straights and curves, which have nothing to switch to and must
    // return themselves.
    for (int value = 0; value < 6; ++value)
        EXPECT_EQ(r::SwitchedType(static_cast<T>(value)), static_cast<T>(value));
}

// Every set of sides, in every order, against the shape it forms.
TEST(RoutingShapes, ShapeOfEverySetOfSidesInEveryOrder) {
    // A separate statement of the rule, keyed by the set of sides alone, so the result cannot
    // depend on the order in which the exits are listed.
    auto expected = [](unsigned mask) {
        switch (mask) {  // bits: Left 1, Right 2, Up 4, Down 8
            case 1 | 2:
                return T::HorizontalTrack;
            case 4 | 8:
                return T::VerticalTrack;
            case 4 | 2:
                return T::RotateR_U;
            case 2 | 8:
                return T::RotateR_D;
            case 1 | 8:
                return T::RotateL_D;
            case 4 | 1:
                return T::RotateL_U;
            // Three sides do not say which setting is meant, so the first one is expected for each
            // junction.
            case 4 | 1 | 2:
                return T::L_R_U_1;
            case 1 | 2 | 8:
                return T::L_R_D_1;
            case 4 | 8 | 1:
                return T::U_D_L_1;
            case 4 | 8 | 2:
                return T::U_D_R_1;
            default:
                return T::VerticalTrack;  // none, one side, all four
        }
    };
    // The sixteen masks give 65 ordered lists in total: 1 empty, 4 single, 12 pairs, 24 triples
    // and 24 of all four sides.
    for (unsigned mask = 0; mask < 16; ++mask) {
        std::vector<Direction> exits;
        for (Direction d : r::kSides)
            if (mask & static_cast<unsigned>(d)) exits.push_back(d);
        // next_permutation walks upwards and stops after the largest order, so the list must start
        // sorted or the earlier orders would be skipped.
        std::sort(exits.begin(), exits.end());
        // The check comes before the step, so the empty list is tested once too, although it has
        // no further permutation.
        do {
            EXPECT_EQ(r::ShapeOf(exits), expected(mask)) << testing::PrintToString(exits);
        } while (std::next_permutation(exits.begin(), exits.end()));
    }
}

// The junction rule of the car movement was once a table of its own. Derived from the shape table, it
// gives the same two curves for the same junction and heading, and nothing elsewhere. The order of
// the two does not matter (the three points form one connection); the old U_D_R_2 row listed them the
// other way round from the rest, and the derived rule always names the branch first.
TEST(RoutingJunctions, DerivedJoinsEqualTheEightRowsTheyReplace) {
    // `first` and `second` are the two entry sides whose routes both leave by `heading`. For
    // L_R_U_1 heading Left these are Up and Right.
    struct Row {
        TrackType type;
        Direction heading;
        Direction first;
        Direction second;
    };
    const Row rows[] = {
        {T::L_R_U_1, D::Left, D::Up, D::Right},   {T::L_R_U_2, D::Right, D::Up, D::Left},
        {T::L_R_D_1, D::Right, D::Down, D::Left}, {T::L_R_D_2, D::Left, D::Down, D::Right},
        {T::U_D_L_1, D::Down, D::Left, D::Up},    {T::U_D_L_2, D::Up, D::Left, D::Down},
        {T::U_D_R_1, D::Up, D::Right, D::Down},   {T::U_D_R_2, D::Down, D::Up, D::Right},
    };
    // Runs one value past each end of the shapes, so invalid types are required to give no join as
    // well.
    for (int value = -1; value <= kTrackTypeCount; ++value) {
        const auto type = static_cast<TrackType>(value);
        for (Direction heading : {D::None, D::Left, D::Right, D::Up, D::Down}) {
            SCOPED_TRACE(testing::Message() << value << " " << static_cast<int>(heading));
            // Stays null when the table has no row for this type and heading, which means that no
            // join is expected.
            const Row* row = nullptr;
            for (const Row& candidate : rows)
                if (candidate.type == type && candidate.heading == heading) row = &candidate;
            const std::optional<r::CurvePair> joined = r::CurvesEndingAt(type, heading);
            // Has to stop the test on a mismatch, because the lines below dereference both
            // `joined` and `row`.
            ASSERT_EQ(joined.has_value(), row != nullptr);
            if (!row) continue;
            EXPECT_EQ(Unordered(joined->first, joined->second), Unordered(row->first, row->second));
            // Both are curves whose route ends at the heading.
            EXPECT_EQ(r::ExitFor(type, joined->first), heading);
            EXPECT_EQ(r::ExitFor(type, joined->second), heading);
        }
    }
}

// --- the recorded answers -------------------------------------------------------------------------

Direction ParseDirection(const std::string& token) {
    static const std::map<std::string, Direction> kNames{
        {"N", D::None}, {"L", D::Left}, {"R", D::Right}, {"U", D::Up}, {"D", D::Down}};
    const auto it = kNames.find(token);
    // Anything but the five letters is read as a number, which lets the data name values that are
    // not a side, such as 3 or 16. Text that is not a number makes std::stoi throw, and the test
    // fails.
    return it != kNames.end() ? it->second : static_cast<Direction>(std::stoi(token));
}

// An empty list is written as an underscore, since an empty word would vanish when the line is
// split at spaces. Otherwise each character is one side and the order is kept: "UL" gives Up, then
// Left.
std::vector<Direction> ParseSides(const std::string& token) {
    std::vector<Direction> sides;
    if (token == "_") return sides;
    for (char c : token)
        sides.push_back(ParseDirection(std::string(1, c)));
    return sides;
}

std::string SidesText(std::span<const Direction> sides) {
    if (sides.empty()) return "_";
    std::string text;
    for (Direction d : sides) {
        const int value = static_cast<int>(d);
        // The string is indexed by the enumerator value: N at 0, L at 1, R at 2, U at 4 and D at
        // 8. The range check comes first, so other values give a question mark instead of reading
        // outside the string.
        text += value >= 0 && value <= 8 ? "NLR?U???D"[value] : '?';
    }
    return text;
}

// A dash means no piece, and then `type` goes unused. "P" gives a piece with the flag off and the
// direction Down. In any other token the first character is skipped unchecked and the rest is read
// as a direction.
std::optional<r::RoutedPiece> ParsePiece(const std::string& token, TrackType type) {
    if (token == "-") return std::nullopt;
    if (token == "P") return r::RoutedPiece{type, false, D::Down};
    return r::RoutedPiece{type, true, ParseDirection(token.substr(1))};
}

// One recorded question: its words before the colon, and the answer after it.
struct Recorded {
    // The line number in the data file, counted from 1, so a failure can be traced to its source
    // line.
    int line = 0;
    std::vector<std::string> question;
    std::vector<std::string> answer;
};

// The recorded lines of one kind ("shape", "next", ...).
std::vector<Recorded> RecordedRules(const std::string& kind) {
    std::ifstream file(std::string(QUILLO_TEST_DATA) + "/routing/recorded_rules.txt");
    // A fatal assertion cannot be used in a function that returns a value. If the file cannot be
    // opened, the loop reads nothing and the check for rows at the end fails too.
    EXPECT_TRUE(file) << "cannot read recorded_rules.txt";
    std::vector<Recorded> rows;
    std::string text;
    // The counter advances in the loop header, so skipped comments and blank lines are counted and
    // the numbers match the file.
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word != kind) continue;
        Recorded row;
        row.line = line;
        bool answer = false;
        while (words >> word) {
            // The colon is recognised only as a word of its own, so it needs a space on both
            // sides. A line such as "step 1 2 1 3 : U" yields four question words and one answer
            // word.
            if (word == ":") {
                answer = true;
                continue;
            }
            (answer ? row.answer : row.question).push_back(word);
        }
        rows.push_back(std::move(row));
    }
    // Without this, a misspelt kind or an emptied file would let the caller's loop run zero times
    // and the test pass without checking anything.
    EXPECT_FALSE(rows.empty()) << "no recorded " << kind << " lines";
    return rows;
}

TEST(RoutingRecorded, Directions) {
    for (const Recorded& row : RecordedRules("direction")) {
        SCOPED_TRACE(row.line);
        // Words are fetched with at(), so a line that is too short throws and fails the test
        // instead of reading past the end.
        const Direction d = ParseDirection(row.question.at(0));
        EXPECT_EQ(r::Step(d), Vec2i(std::stoi(row.answer.at(0)), std::stoi(row.answer.at(1))));
        EXPECT_EQ(r::Opposite(d), ParseDirection(row.answer.at(2)));
    }
}

TEST(RoutingRecorded, DragSteps) {
    for (const Recorded& row : RecordedRules("step")) {
        SCOPED_TRACE(row.line);
        // The four question words are the x and y of the starting cell, followed by those of the
        // target cell.
        const Vec2i from{std::stoi(row.question.at(0)), std::stoi(row.question.at(1))};
        const Vec2i to{std::stoi(row.question.at(2)), std::stoi(row.question.at(3))};
        EXPECT_EQ(r::StepSide(from, to), ParseDirection(row.answer.at(0)));
    }
}

TEST(RoutingRecorded, Shapes) {
    // The order matches the recorded columns and must not change on its own: the answer for
    // entries[i] is word 3 + i, after the exits, the junction flag and the switched type.
    const int entries[] = {-1, 0, 1, 2, 3, 4, 8, 16};
    for (const Recorded& row : RecordedRules("shape")) {
        SCOPED_TRACE(row.line);
        const auto type = static_cast<TrackType>(std::stoi(row.question.at(0)));
        // Compared as text, so the order of the exits counts and a shape without exits has to read
        // as an underscore.
        EXPECT_EQ(SidesText(r::Exits(type)), row.answer.at(0));
        EXPECT_EQ(r::IsJunction(type), row.answer.at(1) == "1");
        EXPECT_EQ(static_cast<int>(r::SwitchedType(type)), std::stoi(row.answer.at(2)));
        for (std::size_t i = 0; i < std::size(entries); ++i)
            EXPECT_EQ(r::ExitFor(type, static_cast<Direction>(entries[i])),
                      ParseDirection(row.answer.at(3 + i)))
                << "entry " << entries[i];
    }
}

TEST(RoutingRecorded, ShapeOfExitLists) {
    for (const Recorded& row : RecordedRules("shapeof")) {
        SCOPED_TRACE(row.line);
        // The sides keep the order in which they are written, because the recorded answers cover
        // differently ordered lists.
        const std::vector<Direction> exits = ParseSides(row.question.at(0));
        EXPECT_EQ(static_cast<int>(r::ShapeOf(exits)), std::stoi(row.answer.at(0)));
        EXPECT_EQ(r::IsStraight(exits), row.answer.at(1) == "1");
    }
}

TEST(RoutingRecorded, JunctionJoins) {
    // Keyed by shape number and heading, so each query below can ask whether a join was recorded,
    // and not only what it was.
    std::map<std::pair<int, Direction>, std::pair<Direction, Direction>> recorded;
    for (const Recorded& row : RecordedRules("join"))
        recorded[{std::stoi(row.question.at(0)), ParseDirection(row.question.at(1))}] =
            Unordered(ParseDirection(row.answer.at(0)), ParseDirection(row.answer.at(1)));
    // The whole grid is asked, not just the recorded lines, so a join that appears where none was
    // recorded fails as well as one that has gone missing. The headings include -1, 3 and 16,
    // which are not sides.
    for (int value = -1; value <= 15; ++value) {
        for (int heading : {-1, 0, 1, 2, 3, 4, 8, 16}) {
            const auto it = recorded.find({value, static_cast<Direction>(heading)});
            const auto joined =
                r::CurvesEndingAt(static_cast<TrackType>(value), static_cast<Direction>(heading));
            // Stops the test on a mismatch, since `it` may only be dereferenced when an entry was
            // found.
            ASSERT_EQ(joined.has_value(), it != recorded.end()) << value << " " << heading;
            if (joined) {
                EXPECT_EQ(Unordered(joined->first, joined->second), it->second);
            }
        }
    }
}

TEST(RoutingRecorded, EnteringPiecesAndTunnels) {
    // Column i of the answer belongs to travelled[i], so the order here is part of the data
    // format.
    const Direction travelled[] = {D::None, D::Left, D::Right, D::Up, D::Down};
    for (const Recorded& row : RecordedRules("enter")) {
        SCOPED_TRACE(row.line);
        // The line carries a shape number only for the piece being entered, so the piece being
        // left is given HorizontalTrack throughout.
        const std::optional<r::RoutedPiece> from = ParsePiece(row.question.at(0), T::HorizontalTrack);
        const auto type = static_cast<TrackType>(std::stoi(row.question.at(1)));
        // Dereferenced at once: the piece being entered has to exist, so this word must not be a
        // dash.
        const r::RoutedPiece onto = *ParsePiece(row.question.at(2), type);
        for (std::size_t i = 0; i < std::size(travelled); ++i) {
            const std::string& answer = row.answer.at(i);
            // Each answer holds two sides, the heading before the slash and the entry side after
            // it. "R/L" means heading Right, entered from Left.
            const std::size_t slash = answer.find('/');
            EXPECT_EQ(r::HeadingOnEntering(from, onto, travelled[i]), ParseDirection(answer.substr(0, slash)))
                << "travelled " << static_cast<int>(travelled[i]);
            EXPECT_EQ(r::EntrySide(from, onto, travelled[i]), ParseDirection(answer.substr(slash + 1)))
                << "travelled " << static_cast<int>(travelled[i]);
        }
    }
}

// Every shape, its exits in every order, every added direction and every set of neighbours pointing
// back.
TEST(RoutingRecorded, NextPieceRule) {
    for (const Recorded& row : RecordedRules("next")) {
        SCOPED_TRACE(row.line);
        // Reshape works from the exit list, so the question word before it is not read here.
        const std::vector<Direction> exits = ParseSides(row.question.at(1));
        const Direction added = ParseDirection(row.question.at(2));
        // Fatal because the answers are indexed below without a bounds check, one for each of the
        // 16 sets of connected sides.
        ASSERT_EQ(row.answer.size(), 16u);
        for (unsigned mask = 0; mask < 16; ++mask) {
            r::SideSet connected;
            // The bits of the mask are the enumerator values themselves, so mask 5 means that the
            // neighbours at Left and Up point back.
            for (Direction side : r::kSides)
                if (mask & static_cast<unsigned>(side)) connected.Add(side);
            const std::optional<r::Reshaped> reshaped = r::Reshape(exits, added, connected);
            // Written in the format of the recorded file: the exits, a slash and the shape number,
            // or a dash when nothing is reshaped. Comparing text makes the order of the resulting
            // exits part of the check.
            const std::string got =
                reshaped
                    ? SidesText(std::span<const Direction>(reshaped->exits.begin(), reshaped->exits.end())) +
                          "/" + std::to_string(static_cast<int>(reshaped->type))
                    : "-";
            EXPECT_EQ(got, row.answer[mask]) << "mask " << mask;
        }
    }
}

// The rule is usable at compile time, as the tables are.
static_assert(r::Reshape(r::Exits(T::HorizontalTrack), D::Up, r::SideSet{D::Left, D::Right})->type ==
              T::L_R_U_1);
// Left is already an exit of the horizontal piece, so there is nothing to reshape and no result is
// returned, even with no neighbour connected.
static_assert(!r::Reshape(r::Exits(T::HorizontalTrack), D::Left, {}).has_value());

}  // namespace
}  // namespace quillo
