#pragma once
// The game program: the context on the real (or, for autoplay and screenshots, a fixed-step) clock, the
// start-up through the loading screen to the main screen (or on into a level), and the window's keys.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "util/AdOverrides.h"

namespace quillo {

struct GameAppOptions {
    // A fixed level to enter once loading is done (with its energy cost unless it is the free first
    // level); without it the game starts as a player's phone would.
    std::optional<int> level;
    bool autoplay = false;                   // play the level's reference solution with mouse events
    bool realtime = false;                   // autoplay at 60 frames a second of real time
    std::string screenshot;                  // write a PNG after `frames` frames, then exit
    int frames = -1;                         // frames to run (-1: until closed)
    std::string script;                      // play this player script, then exit (0 passed, 3 a step failed)
    std::optional<int64_t> clockUnixMillis;  // the wall clock at the start (it runs on with the frames)
    std::optional<uint32_t> seed;            // seed of every random draw
    std::optional<AdOverrides> ads;          // how the stand-in adverts answer
    std::optional<int> speed;                // run speed (1, 2, 4) for this session, over the stored one
    std::optional<std::string> dataDir;
    std::optional<std::string> editor;  // open the level editor on this (empty: a new board)
    bool gm = false;                    // the testers' GM panel (F10)
    int width = 540;
    int height = 960;
    // The remote configuration update; each falls back to the stored setting of the same name
    // ("update-base", "update-ca", "update-pubkey"). An empty base address turns the update off.
    std::optional<std::string> updateBase;
    std::optional<std::string> updateCa;
    std::optional<std::string> updatePubkey;
};

// Runs the game; returns the process exit code.
int RunGame(const GameAppOptions& options);

}  // namespace quillo
