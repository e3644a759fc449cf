/*
 * Finds pieces by asking the bound level, and answers nullptr while none is bound.
 */
#include "gameplay/core/TrackManager.h"

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

NodeTrack* TrackManager::GetTrackNodeByIndex(Vec2i index) const {
    return _level == nullptr ? nullptr : _level->GetTrackNodeByIndex(index);
}

}  // namespace quillo
