#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "platform/app/AppHost.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform {
namespace {

class ClickCounter : public Component, public ui::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(ui::PointerEventData&) override { ++clicks; }
};

// The host on an offscreen surface: events go through SDL's own queue, as a window's would.
class AppHostTest : public testing::Test {
protected:
    void SetUp() override {
        options.offscreen = true;
        host = std::make_unique<AppHost>(*runtime, options);
        ASSERT_TRUE(host->Open());
        host->onPause = [this](bool paused) { pauses.push_back(paused); };
        host->onKey = [this](HostKey key) { keys.push_back(key); };
    }

    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    AppHostOptions options;
    std::unique_ptr<AppHost> host;
    std::vector<bool> pauses;
    std::vector<HostKey> keys;
};

TEST_F(AppHostTest, MinimiseAndRestoreBecomePauseAndResume) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // already paused: not told twice
    host->Frame(true);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    host->Frame(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(AppHostTest, ShortcutKeysReachTheGameAndOthersDoNot) {
    PushKey(SDLK_SPACE);
    PushKey(SDLK_r);
    PushKey(SDLK_a);
    PushKey(SDLK_F12);
    host->Frame(true);
    EXPECT_EQ(keys, (std::vector<HostKey>{HostKey::Space, HostKey::R, HostKey::F12}));
}

TEST_F(AppHostTest, TheMouseIsTheFingerOnTheUI) {
    ui::UIRoot& root = ui::UIRoot::Get(runtime->scene());
    SceneObject* button = runtime->scene().CreateObject("button", root.Layer(ui::UILayer::Main));
    button->AddComponent<ui::Image>();
    // A 100-unit box at the centre of the 1080 x 1920 reference; the surface is half that size.
    button->GetComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100},
                                                   {0, 0});
    auto* counter = button->AddComponent<ClickCounter>();
    const glm::vec2 centre = host->screenSize() * 0.5f;
    host->PostMouseButton(centre, true);
    host->Frame(true);
    host->PostMouseButton(centre, false);
    host->Frame(true);
    EXPECT_EQ(counter->clicks, 1);
    host->PostMouseButton({5, 5}, true);  // outside the box
    host->Frame(true);
    host->PostMouseButton({5, 5}, false);
    host->Frame(true);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(AppHostTest, FramesAreDrawnOnlyWhenSomethingChanged) {
    host->Frame(true);
    const int64_t drawn = host->framesDrawn();
    for (int i = 0; i < 20; ++i)
        host->Frame(true);
    EXPECT_LE(host->framesDrawn() - drawn, 1) << "a still picture is not drawn again";
}

}  // namespace
}  // namespace quillo::platform

namespace quillo::platform {
namespace {

// The 60 frames a second clock: the first call starts it; a frame whose work outlasts its tick is late.
TEST_F(AppHostTest, PacingCountsAFrameThatRanPastItsTickAsLate) {
    EXPECT_LT(host->Pace(), 0.0) << "the clock starts";
    EXPECT_EQ(host->pacedFrames(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // more than two ticks of work
    EXPECT_GE(host->Pace(), 0.04);
    EXPECT_EQ(host->pacedFrames(), 1);
    EXPECT_EQ(host->lateFrames(), 1);
    // After a late frame the next one starts at once: the next tick is a whole step away, not behind.
    const auto before = std::chrono::steady_clock::now();
    host->Pace();
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(10));
    EXPECT_EQ(host->pacedFrames(), 2);
}

}  // namespace
}  // namespace quillo::platform
