/*
 * Registers the chapter and settings templates with the context's resources, then puts the browser
 * pointer in the game scope's services, where OpenWebPage looks it up.
 */
#include "screens/chapters/MainScreenPanels.h"

#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Runtime.h"
#include "screens/chapters/ChapterTemplates.h"
#include "screens/settings/SettingTemplates.h"
#include "util/GameContext.h"

namespace quillo {

void InstallMainScreenPanels(GameContext& context, platform::IBrowser* browser) {
    RegisterChapterScreens(context.Runtime().resources());
    RegisterSettingScreens(context.Runtime().resources());
    GameScope::Of(context).Services().browser = browser;
}

}  // namespace quillo
