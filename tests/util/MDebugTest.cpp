/*
 * Checks the MDebug helpers: the rich text tags put around a message, the prefix and type of each
 * log entry, the assertion that logs before it throws, and the stopwatch. Log entries are read
 * back through a capture, and time moves only when the test advances the clock.
 */
#include "util/MDebug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {
using platform::LogType;
using Color = MDebug::Color;

struct MessageCase {
    Color color;
    bool bold;
    bool italic;
    const char* expected;
};

class MDebugMessageTest : public testing::TestWithParam<MessageCase> {};

// The colour tag is innermost and italic outermost, so with everything on, the text opens with
// <i><b><color=black> and closes in reverse.
TEST_P(MDebugMessageTest, WrapsTheColourThenBoldThenItalic) {
    const auto& c = GetParam();
    EXPECT_EQ(MDebug::Message("hi", c.color, c.bold, c.italic), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MDebugMessageTest,
    testing::Values(MessageCase{Color::green, false, false, "<color=green>hi</color>"},
                    MessageCase{Color::red, true, false, "<b><color=red>hi</color></b>"},
                    MessageCase{Color::cyan, false, true, "<i><color=cyan>hi</color></i>"},
                    MessageCase{Color::black, true, true, "<i><b><color=black>hi</color></b></i>"}));

class MDebugLogTest : public test::ContextFixture {
protected:
    test::LogCapture log;
};

TEST_F(MDebugLogTest, EntriesReachTheLogEvenWithGeneralLoggingOff) {
    // Switches off general logging only. The seven MDebug calls must still arrive, while the
    // platform error after them must not, which is why exactly seven entries are expected.
    runtime().log().SetEnabled(false);
    MDebug::Log("plain");
    MDebug::Log("Net", "reply", Color::blue);
    MDebug::LogBold("b", Color::white);
    MDebug::LogItalic("i");
    MDebug::LogBoldItalic("bi", Color::yellow);
    MDebug::LogWarning("careful");
    MDebug::LogError("broken <b>");
    platform::Log::Error("general logging is off");  // not written
    ASSERT_EQ(log.entries.size(), 7u);
    // Without a tag the text starts with a single #, and the tag Net turns that into #Net#.
    // LogError adds neither prefix nor colour, so its text arrives unchanged.
    EXPECT_THAT(log.Texts(),
                testing::ElementsAre("#<color=green>plain</color>", "#Net#<color=blue>reply</color>",
                                     "#<b><color=white>b</color></b>", "#<i><color=green>i</color></i>",
                                     "#<i><b><color=yellow>bi</color></b></i>",
                                     "#Warning#<color=yellow>careful</color>", "broken <b>"));
    // The warning is among these six: it is marked by its text only and keeps the plain Log type.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(log.entries[i].type, LogType::Log) << i;
    EXPECT_EQ(log.entries[6].type, LogType::Error);
}

TEST_F(MDebugLogTest, AFailedAssertLogsThenThrows) {
    MDebug::Assert(true, "fine");
    EXPECT_TRUE(log.entries.empty());
    try {
        MDebug::Assert(false, "energy below zero");
        // ADD_FAILURE records the failure and goes on, so the checks below still run.
        ADD_FAILURE() << "no exception";
    } catch (const MDebug::AssertionFailed& e) {
        EXPECT_STREQ(e.what(), "#Assert#energy below zero");
    }
    EXPECT_THROW(MDebug::Assert(false), MDebug::AssertionFailed);
    // Two entries for two failed asserts; the one that held wrote nothing. Without a message only
    // the prefix remains.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].type, LogType::Assert);
    EXPECT_EQ(log.entries[0].text, "#Assert#energy below zero");
    EXPECT_EQ(log.entries[1].text, "#Assert#");
}

TEST_F(MDebugLogTest, TheStopwatchCountsRealTimeWhileRunning) {
    MDebug::WatchRStart();
    clock().Advance(0.25);
    // The watch reports milliseconds, so 0.25 s gives 250. Resuming keeps that sum: 250 + 500 =
    // 750, without the second spent stopped. WatchRStart clears it, so the last run gives 125
    // alone.
    EXPECT_DOUBLE_EQ(MDebug::WatchEnd(), 250.0);
    clock().Advance(1.0);  // stopped: not counted
    MDebug::WatchStart();  // resumes
    clock().Advance(0.5);
    EXPECT_DOUBLE_EQ(MDebug::WatchEnd(), 750.0);
    MDebug::WatchRStart();  // starts over
    clock().Advance(0.125);
    EXPECT_DOUBLE_EQ(MDebug::WatchEnd(), 125.0);
}

}  // namespace
}  // namespace quillo
