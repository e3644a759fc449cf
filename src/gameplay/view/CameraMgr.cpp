#include "gameplay/view/CameraMgr.h"

#include "platform/Runtime.h"

namespace quillo {

void CameraMgr::Init() {
    // The platform's cameras clear to the scene's background colour.
    runtime().renderSettings().backgroundColor = backgroundColor;
}

}  // namespace quillo
