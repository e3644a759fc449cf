#include "screens/MainView.h"

#include <string>

#include "gameplay/core/GameScope.h"
#include "screens/LevelEntry.h"
#include "ui/MButton.h"

namespace quillo {

void MainView::Awake() {
    if (MButton* b = playButton.Get()) b->AddClick(MButton::Handler::Member(this, &MainView::OnPlayClick));
    if (platform::ui::Text* t = levelText.Get()) {
        const LevelChoice choice = CurrentLevel(GameScope::Current());
        t->SetText(std::string(choice.isFixed ? "Level " : "Endless level ") + std::to_string(choice.level));
    }
}

void MainView::OnPlayClick(MButton&) {
    PlayCurrentLevel(GameScope::Current());
}

}  // namespace quillo
