/*
 * Makes sure the dialog's template is registered before UIMgr builds from it, so Create does not
 * depend on RegisterSettingScreens.
 */
#include "screens/settings/SettingDialog.h"

#include "platform/Runtime.h"
#include "screens/settings/SettingTemplates.h"
#include "ui/UIMgr.h"
#include "util/GameContext.h"

namespace quillo {

SettingDialog* SettingDialog::Create() {
    EnsureSettingTemplates(GameContext::Current().Runtime().resources());
    return UIMgr::AddTopNode<SettingDialog>(kPath);
}

}  // namespace quillo
