#pragma once
// The chapter list panel of the main screen: one page per chapter in a horizontally snapping list, left
// and right buttons (hidden at the ends) and a close button back to the home panel. It opens on the
// player's chapter: the last one in endless mode, else the chapter of the highest fixed level reached.
// Every change of chapter waits a moment, then scrolls there and plays the page sound.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/ScrollList.h"
#include "screens/BaseMainPanel.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class LevelChapterPanelView : public BaseMainPanel {
public:
    static constexpr double kShowDelay = 0.1;
    static constexpr float kScrollTime = 0.5f;
    static constexpr const char* kSwitchSound = "ChapterlvSwitch";

    explicit LevelChapterPanelView(const Authoring<LevelChapterPanelView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> leftButton;
    platform::Ref<MButton> rightButton;
    platform::Ref<MButton> closeButton;
    platform::Ref<platform::ui::ScrollList> chaptersScroll;
    platform::Ref<platform::ui::ScrollSnapper> chaptersScrollSnapper;

    std::int32_t currentChapterId() const { return _currentChapterId; }
    bool showPending() const { return _showId != 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckButtons();
    void ShowChapter(bool jump);
    void ShowNow(bool jump);
    void CancelShow();
    void OnLeft(MButton& button);
    void OnRight(MButton& button);
    void OnClose(MButton& button);
    void OnSnapped(int position);

    std::int32_t _currentChapterId = 1;
    int _showId = 0;
    std::vector<std::shared_ptr<platform::ui::ListItemModel>> _models;
};

}  // namespace quillo
