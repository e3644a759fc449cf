#pragma once
// Plays a replay script headless: a fresh game on the assets folder, the level loaded through the game
// controller, the actions fed through the same gesture logic as the mouse, then, if the run was
// started, the game stepped at 1/60 s until no car is moving or 120 simulated seconds have passed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/cfgLevelData.h"
#include "gameplay/core/Direction.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/TrainBoxState.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/input/ReplayScript.h"

namespace quillo::tools {

inline constexpr double kReplayTimeLimit = 120.0;  // simulated seconds

struct ReplayCar {
    std::int32_t number = 0;
    TrainBoxState state = TrainBoxState::None;
    Vec2i cell{0, 0};
    Direction direction = Direction::None;
};

struct ReplayPiece {
    Vec2i cell{0, 0};
    TrackType trackType = TrackType::HorizontalTrack;
    TrackFunctionType function = TrackFunctionType::Normal;
    TrackColor color = TrackColor::Color_1;
    bool fixed = false;
    bool prop = false;
    bool railingOpen = false;
};

struct ReplayReport {
    std::string level;  // what was played, for people: "fixed level 3", "map Level01.json"
    bool started = false;
    bool won = false;
    std::int32_t stars = 0;  // 0 unless won
    double seconds = 0.0;    // simulated, from the start of the run
    std::int32_t targetNumber = 0;
    std::int32_t trackNumber = 0;
    std::int32_t propTrackUsing = 0;
    std::int32_t useSteps = 0;
    std::int32_t addTrackTimes = 0;
    std::int32_t piecesUsed = 0;       // ordinary pieces in use (RailNum - TrackNumber)
    std::vector<ReplayCar> cars;       // in number order
    std::vector<ReplayPiece> pieces;   // by x, then y
    std::vector<std::string> refused;  // actions that changed nothing, with the reason
    Vec2i mapSize{0, 0};
    Vec2i exit{0, 0};
    std::vector<Vec2i> stones;
    double wallMilliseconds = 0.0;
};

struct ReplayResult {
    std::optional<ReplayReport> report;
    std::string error;  // one line, when the script or its level could not be played
};

struct ReplayOptions {
    std::string assetsDir;
    // Plays this configuration (its level map, budget and stars) instead of the script's level.
    std::optional<cfgLevelData> configuration;
    bool configurationIsFixed = true;
    // Plays this map, with the script's budget and stars, instead of the script's level (a level shared
    // by code has no map file).
    std::optional<MapInfo> map;
    // Fixed steps per frame once the run has started, as the game's run speed takes them; the end of
    // the run is looked for after each frame.
    int stepsPerFrame = 1;
};

ReplayResult RunReplay(const ReplayScript& script, const ReplayOptions& options);

// The same replay in slices, in a game of its own that is current only while a slice runs: the first
// Step loads the level and feeds the actions, each later one runs at most `frames` frames. True once
// the result is there; stepped to the end it is RunReplay's.
class ReplayJob {
public:
    ReplayJob(const ReplayScript& script, const ReplayOptions& options);
    ~ReplayJob();
    ReplayJob(const ReplayJob&) = delete;
    ReplayJob& operator=(const ReplayJob&) = delete;

    bool Step(int frames);
    // Complete once Step returned true.
    const ReplayResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

// The report as one JSON object, and readably with the board drawn in text.
std::string ReportJson(const ReplayReport& report);
std::string ReportText(const ReplayReport& report);

}  // namespace quillo::tools
