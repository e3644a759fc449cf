/*
 * Switches the victory dialog's star objects on or off from a star count: 2 shows the first two
 * and hides the third.
 */
#include "screens/victory/StarRoot.h"

#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"

namespace quillo {

void StarRoot::UpdateStarInfo(std::int32_t starNum) {
    CallHook(GameScope::Current().Services().playSound, "StarGet");
    if (platform::SceneObject* s = _star1.Get()) s->SetActive(true);
    if (platform::SceneObject* s = _star2.Get()) s->SetActive(starNum > 1);
    if (platform::SceneObject* s = _star3.Get()) s->SetActive(starNum > 2);
}

}  // namespace quillo
