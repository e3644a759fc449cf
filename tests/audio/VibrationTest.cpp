// Haptics through a virtual SDL game controller: each impact reaches its motors as one short pulse,
// none while vibration is off, and without a controller impacts do nothing and say so once.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "audio/VibrationController.h"
#include "datacenter/DataManager.h"
#include "economy/DB.h"
#include "platform/haptics/SdlHaptics.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

// One call that SDL made to the pad's motors; a stop arrives as a call with both values 0.
struct Rumble {
    Uint16 low;
    Uint16 high;
};

class VibrationTest : public ContextFixture {
protected:
    // The player's data is loaded first, because the vibration switch is read from the player's
    // settings.
    VibrationTest() {
        DB::Init();
        DataManager::I().LoadData();
        // The test has no focused window, and SDL by default holds back joystick events from a
        // program in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ~VibrationTest() override {
        // The pad goes before the subsystem it is attached to, and before the vector its callback
        // writes to, since members are destroyed after this body.
        if (_attached >= 0) SDL_JoystickDetachVirtual(_attached);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Returns void because the ASSERT macros need that of the function they stand in.
    void AttachPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // The type and the full set of axes and buttons let SDL open the virtual joystick as a
        // game controller.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Quillo test pad";
        desc.userdata = &rumbles;
        // SDL takes a plain function pointer, so the lambda can capture nothing and finds the
        // vector through userdata. Returning 0 reports success.
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            static_cast<std::vector<Rumble>*>(userdata)->push_back({low, high});
            return 0;
        };
        _attached = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_attached, 0) << SDL_GetError();
    }

    VibrationController& Vibration() {
        VibrationController& v = VibrationController::Instance();
        // The real SDL haptics, so an impact passes through SDL before it reaches the recorded
        // motors.
        v.UseHaptics(std::make_unique<platform::SdlHaptics>());
        return v;
    }

    std::vector<Rumble> rumbles;

private:
    // The SDL device index, or -1 while no pad is attached.
    int _attached = -1;
};

TEST_F(VibrationTest, EachStrengthIsOnePulseOnTheController) {
    AttachPad();
    VibrationController& vibration = Vibration();
    ASSERT_TRUE(vibration.IsShockOn());
    struct Case {
        void (VibrationController::*impact)();
        platform::ImpactStrength strength;
    };
    // Impact without a letter has the strength of ImpactM.
    const Case cases[] = {
        {&VibrationController::ImpactL, platform::ImpactStrength::Light},
        {&VibrationController::ImpactM, platform::ImpactStrength::Medium},
        {&VibrationController::ImpactH, platform::ImpactStrength::Heavy},
        {&VibrationController::Impact, platform::ImpactStrength::Medium},
    };
    for (const Case& c : cases) {
        // Drops the start and stop of the strength before, so the counts below belong to this
        // impact alone.
        rumbles.clear();
        (vibration.*c.impact)();
        const platform::SdlHaptics::Pulse pulse = platform::SdlHaptics::PulseOf(c.strength);
        ASSERT_EQ(rumbles.size(), 1u);
        EXPECT_EQ(rumbles[0].low, pulse.low);
        EXPECT_EQ(rumbles[0].high, pulse.high);
        // A pulse, not a buzz: once its time is over SDL stops the motors.
        std::this_thread::sleep_for(std::chrono::milliseconds(pulse.milliseconds + 30));
        // SDL ends a timed rumble when it updates its joysticks, not from a timer, so without this
        // call the stop would not arrive. The extra 30 ms makes sure the time is over.
        SDL_GameControllerUpdate();
        ASSERT_EQ(rumbles.size(), 2u);
        EXPECT_EQ(rumbles[1].low, 0);
        EXPECT_EQ(rumbles[1].high, 0);
    }
    // The strengths are told apart.
    EXPECT_LT(platform::SdlHaptics::PulseOf(platform::ImpactStrength::Light).high,
              platform::SdlHaptics::PulseOf(platform::ImpactStrength::Medium).high);
    // Light and Medium are compared on the high motor, Medium and Heavy on the low one.
    EXPECT_LT(platform::SdlHaptics::PulseOf(platform::ImpactStrength::Medium).low,
              platform::SdlHaptics::PulseOf(platform::ImpactStrength::Heavy).low);
}

TEST_F(VibrationTest, VibrationOffSendsNothing) {
    AttachPad();
    // Set before the vibration controller is asked for, so that it starts from the player's
    // choice.
    DB::User().SetBVibrate(false);
    VibrationController& vibration = Vibration();
    EXPECT_FALSE(vibration.IsShockOn()) << "read from the player's setting";
    vibration.ImpactL();
    vibration.ImpactM();
    vibration.ImpactH();
    EXPECT_TRUE(rumbles.empty());
    // Switched on again (as the settings screen does), the next impact is felt.
    vibration.SetShockOn(true);
    vibration.ImpactL();
    EXPECT_EQ(rumbles.size(), 1u);
}

TEST_F(VibrationTest, WithoutAControllerImpactsDoNothingAndSaySoOnce) {
    LogCapture log;
    VibrationController& vibration = Vibration();
    vibration.ImpactH();
    vibration.ImpactL();
    // Compares the whole log: two impacts, one line.
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"haptics: no game controller with rumble; impacts do nothing"});
    // One plugged in later is found.
    AttachPad();
    // The same haptics object is still in use, so having found no controller earlier must not keep
    // it from looking again.
    vibration.ImpactH();
    EXPECT_EQ(rumbles.size(), 1u);
}

}  // namespace
}  // namespace quillo::test
