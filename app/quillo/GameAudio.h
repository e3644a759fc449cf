#pragma once
// Sound for the game program: the desktop's sound device under the audio manager, and the game's
// music, sound and car-loop seams filled from it; haptics through a game controller's rumble.

namespace quillo {

class GameContext;

void InstallAudio(GameContext& context);

}  // namespace quillo
