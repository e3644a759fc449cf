/*
 * Shows the player's level and starts it on a press of the play button. The text is written once,
 * in Awake, and does not follow later changes.
 */
#include "screens/MainView.h"

#include <string>

#include "gameplay/core/GameScope.h"
#include "screens/LevelEntry.h"
#include "ui/MButton.h"
#include "ui/UISeams.h"

namespace quillo {

void MainView::Awake() {
    if (MButton* b = playButton.Get()) b->AddClick(MButton::Handler::Member(this, &MainView::OnPlayClick));
    if (platform::ui::Text* t = levelText.Get()) {
        const LevelChoice choice = CurrentLevel(GameScope::Current());
        const std::string level = UILanguage::Get("Main_Level", {std::to_string(choice.level)});
        // With isFixed false and level 120, the endless caption and a space come before the level
        // text.
        t->SetText(choice.isFixed ? level : UILanguage::Get("Main_Endless") + " " + level);
    }
}

void MainView::OnPlayClick(MButton&) {
    PlayCurrentLevel(GameScope::Current());
}

}  // namespace quillo
