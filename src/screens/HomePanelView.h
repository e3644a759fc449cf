#pragma once
// The home panel: the level the play button opens (the highest fixed level, or once the chapters are
// done the highest endless level with the endless mark), what starting it costs, and a mark when a
// star-locked level can now be opened. Play checks the energy first: without enough the energy offer
// opens and nothing else happens; otherwise the level opens with its cost taken. The chapter button
// goes to the chapter list (where the marked level is); the shared button lists the levels imported by
// share code.

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/BaseMainPanel.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class HomePanelView : public BaseMainPanel {
public:
    explicit HomePanelView(const Authoring<HomePanelView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> tfRoomDesign;
    platform::Ref<platform::SceneObject> tfLevel;
    platform::Ref<platform::ui::Text> levelTex;
    platform::Ref<platform::SceneObject> _isEndless;
    platform::Ref<platform::ui::Text> _costValue;
    platform::Ref<platform::SceneObject> _unLockTip;
    platform::Ref<MButton> playButton;
    platform::Ref<MButton> chapterButton;
    platform::Ref<MButton> sharedButton;  // the list of levels imported by share code

    void ClickGoLevel(MButton& button);
    // To the chapter list, behind a touch blocker for the slide's time.
    void ClickGoLevelChapter(MButton& button);
    void ClickShared(MButton& button);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLevel();

    std::int64_t _languageHandler = 0;
};

}  // namespace quillo
