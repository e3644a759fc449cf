#include "platform/tween/TweenManager.h"

namespace quillo::platform {

void TweenManager::Update(float, float) {}

}  // namespace quillo::platform
