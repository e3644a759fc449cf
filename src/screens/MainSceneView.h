#pragma once
// The main screen's root: the top bar, the content area with one panel at a time, the bottom bar. It
// fades the background mask behind a panel ("SetMaskAlpha", scoped to this class), shows or hides the
// top bar ("SetTopLayerActive"), and on its first frame asks for the music "bgm1" and hides the banner.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/Authoring.h"

namespace quillo {

class MainSceneView : public platform::Component {
public:
    static constexpr const char* kSetMaskAlpha = "SetMaskAlpha";
    static constexpr const char* kSetTopLayerActive = "SetTopLayerActive";
    static constexpr const char* kCollectStart = "Collect_Bullion_Start_Receive";
    static constexpr const char* kCollectEnd = "Collect_Bullion_End_Receive";
    static constexpr const char* kMusic = "bgm1";
    static constexpr float kMaskFadeSeconds = 0.3f;

    explicit MainSceneView(const Authoring<MainSceneView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> maskObj;  // a full-screen touch blocker
    platform::Ref<platform::ui::Image> imgBackgroundMask;
    platform::Ref<platform::SceneObject> pTopView;
    platform::Ref<platform::SceneObject> pContentView;
    platform::Ref<platform::SceneObject> pBottomView;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetMaskAlpha(float alpha);
    void SetTopLayerActive(bool active);
    void OnInitLocalDataAll();
    void OnCollectStart();
    void OnCollectEnd();

    platform::Tween _maskFade;
};

}  // namespace quillo
