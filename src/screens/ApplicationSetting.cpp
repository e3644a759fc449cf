#include "screens/ApplicationSetting.h"

#include <clocale>
#include <locale>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"

namespace quillo {
void ApplicationSetting::Awake() {
    // Numbers and dates are read and written the same way whatever the player's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    std::locale::global(std::locale::classic());
    runtime().tweens().SetCapacity(kTweenCapacity, kSequenceCapacity);
    SceneMgr::SetRoots(tfMainRoot.Get(), tfMainRoot3D.Get(), tfTopRoot3D.Get(), tfSecondCanvas.Get());
    UIMgr::SetRoots(tfDownRoot.Get(), tfTopRoot.Get(), tfSuperRoot.Get());
    if (tfMainCanvas.Get()) SceneMgr::SetBasicValues(tfMainCanvas.Get());
}

void ApplicationSetting::Start() {
    // The desktop has no online-services client to wait for: the first screen opens at once.
    if (sLoadScene.empty()) return;
    if (!SceneMgr::LoadScene(sLoadScene)) platform::Log::Error("start-up: no first screen " + sLoadScene);
}

}  // namespace quillo
