#pragma once
// The main screen's bottom bar: one button per panel (home, chapter list, settings), each naming its
// panel (sParam) and its place from the left (nParam) in its button data. A press shows that panel: the
// panel is made from its template under the content area, the old one is told it goes and slides out
// to one side over 0.3 s while the new one slides in from the other (from the left when its button is
// further left), then the old one is destroyed and the new one told it is in place. The home panel is
// shown 0.1 s after the bar's first frame; "GotoPanel" (scoped to this class, with a PanelButtonType)
// shows a panel from elsewhere.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "ui/Authoring.h"

namespace quillo {

class BaseMainPanel;
class MButton;

enum class PanelButtonType : std::int32_t { Home = 1, LevelChapter = 2, Setting = 3 };

class MainSceneBottomView : public platform::Component {
public:
    static constexpr const char* EventMainSceneBottomPanelChange = "EventMainSceneBottomPanelChange";
    static constexpr const char* kGotoPanel = "GotoPanel";
    static constexpr const char* kActivePanel = "ActivePanel";
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kFirstPanelDelay = 0.1f;

    explicit MainSceneBottomView(const Authoring<MainSceneBottomView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> pMain;
    platform::Ref<platform::SceneObject> tfContent;
    platform::Ref<platform::SceneObject> tfBackground;
    // By PanelButtonType; entry 0 is unused.
    std::vector<platform::Ref<MButton>> ayButtons;

    void ClickMenuBtn(MButton& button);
    // Shows the panel of ayButtons[type], if there is such a button.
    void GotoPanel(std::int32_t type);

    // The panel shown and its button (null before the first).
    BaseMainPanel* currentPanel() const;
    MButton* currentButton() const { return _curBtn.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowPanelOf(MButton& button);
    void Slide(platform::SceneObject& oldPanel, platform::SceneObject& newPanel, bool fromLeft);
    void OnActivePanel(bool active);

    platform::Ref<MButton> _curBtn;
    platform::Ref<platform::SceneObject> _tfPanel;
    std::vector<platform::Tween> _slides;
    int _firstPanelInvoke = 0;
};

}  // namespace quillo
