#pragma once
// The offers on a headless runtime over the shipped assets, with the player's records in a fresh data
// folder, a 1080 x 1920 screen, presses that go through the pointer's hit test, and an advert provider
// that records what it is asked and answers when the test says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datacenter/DataManager.h"
#include "economy/AnalyticsSeam.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "offers/OfferSeams.h"
#include "platform/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "services/AdManager.h"
#include "services/IAdProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/UIMgr.h"
#include "util/GameContext.h"

namespace quillo::test {

using platform::SceneObject;

// Answers only when the test calls Answer; counts what it was asked.
class FakeAdProvider final : public IAdProvider {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::vector<std::string> shown;  // "rewarded AdGetSuperRail", "interstitial RestartInterstitial"
    std::vector<Done> pending;

    bool IsInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedReady; }
    void ShowInterstitial(std::string_view placement, Done done) override {
        shown.push_back("interstitial " + std::string(placement));
        pending.push_back(std::move(done));
    }
    void ShowRewardedVideo(std::string_view placement, Done done) override {
        shown.push_back("rewarded " + std::string(placement));
        pending.push_back(std::move(done));
    }
    // Answers the oldest advert still showing.
    void Answer(std::string_view result) {
        ASSERT_FALSE(pending.empty()) << "no advert is showing";
        Done done = std::move(pending.front());
        pending.erase(pending.begin());
        if (done) done(result);
    }
};

class RecordingSink final : public IAnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { names.push_back(event.name); }
    std::vector<std::string> names;
};

class OfferFixture : public testing::Test {
protected:
    OfferFixture() : context(MakeRuntime(data.path())) {
        ConfigManager::Initialize();
        DB::Init();
        DataManager::I().LoadData();
        auto provider = std::make_unique<FakeAdProvider>();
        ads = provider.get();
        AdManager::Instance().SetProvider(std::move(provider));
        AnalyticsSeam::SetSink(sink);
        InstallOffers(context);
        ui().SetScreenSize({1080.0f, 1920.0f});
        Step();
    }

    static std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& dataDir) {
        platform::RuntimeOptions options;
        options.dataDir = dataDir;
        options.appVersion = "1.0.0";
        return platform::Runtime::CreateHeadless(options);
    }

    platform::Runtime& runtime() { return context.Runtime(); }
    platform::ui::UIRoot& ui() { return platform::ui::UIRoot::Get(runtime().scene()); }
    void Step(int frames = 1) { runtime().RunFrames(frames); }
    void RunFor(double seconds) { runtime().RunFor(seconds); }

    // Opening animation done.
    void Settle() { RunFor(1.0); }

    // A press and release at the centre of the object at path under root, through the pointer's hit
    // test: fails when something else lies on top there.
    void Click(SceneObject& root, const std::string& path) {
        SceneObject* target = root.Find(path);
        ASSERT_NE(target, nullptr) << "no " << path;
        ASSERT_TRUE(target->activeInHierarchy()) << path << " is hidden";
        const glm::vec2 at = target->GetComponent<platform::ui::RectTransform>()->ScreenRect().center();
        ui().pointer().Post(at, true);
        Step();
        ui().pointer().Post(at, false);
        Step();
    }
    static bool Shown(SceneObject& root, const std::string& path) {
        SceneObject* o = root.Find(path);
        return o && o->activeInHierarchy();
    }
    static std::string TextAt(SceneObject& root, const std::string& path) {
        SceneObject* o = root.Find(path);
        auto* text = o ? o->GetComponent<platform::ui::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    template <class T>
    static bool IsOpen() {
        UIInfo info;
        return UIMgr::TryGet<T>(info) && !info.uiBase->disposed();
    }

    LogCapture log;
    TempDir data;
    GameContext context;
    FakeAdProvider* ads = nullptr;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

}  // namespace quillo::test
