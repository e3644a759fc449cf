/*
 * Opens the star explanation on the top layer, registering the screen templates first because the
 * box is built from its template path.
 */
#include "screens/StarDiscriptionBox.h"

#include "economy/ConstManager.h"
#include "platform/Runtime.h"
#include "screens/ScreenTemplates.h"
#include "ui/UIMgr.h"
#include "util/GameContext.h"

namespace quillo {

StarDiscriptionBox* StarDiscriptionBox::Create() {
    EnsureScreenTemplates(GameContext::Current().Runtime().resources());
    return UIMgr::AddTopNode<StarDiscriptionBox>(kPath);
}

StarDiscriptionBox* StarDiscriptionBox::CreateOncePerProcess(ConstManager& constants) {
    if (constants.IsPop) return nullptr;
    // Set before Create, so a failed build also uses up the one automatic showing.
    constants.IsPop = true;
    return Create();
}

}  // namespace quillo
