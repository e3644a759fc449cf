/*
 * Checks that quit requests and tracking reports reach the game through callbacks held by Helper.
 * A callback is used by calls made after it was set, so the order of setting, Init and calling
 * decides what each test sees.
 */
#include "util/NativePlatformMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {

class NativePlatformMgrTest : public test::ContextFixture {};

TEST_F(NativePlatformMgrTest, QuitAsksTheAppThroughItsHandler) {
    // The capture starts before Init, so the single entry expected below also shows that Init logs
    // nothing.
    test::LogCapture log;
    NativePlatformMgr::Init();
    EXPECT_TRUE(Helper::IsInitialized());
    Helper::Quit();  // no handler yet: a warning, nothing else
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, platform::LogType::Warning);
    int quits = 0;
    Helper::SetQuitHandler([&] { ++quits; });
    Helper::Quit();
    EXPECT_EQ(quits, 1);
}

TEST_F(NativePlatformMgrTest, TheTrackingPermissionStateReachesTheGamesCallback) {
    Helper::ReportTrackingPermission("ignored");  // no callback yet
    std::string state;
    Helper::SetTrackingPermissionCallback([&](const std::string& s) { state = s; });
    // Init runs after the callback was set and must not drop it.
    NativePlatformMgr::Init();
    Helper::ReportTrackingPermission("Authorized");
    EXPECT_EQ(state, "Authorized");
}

}  // namespace
}  // namespace quillo
