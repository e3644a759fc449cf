#pragma once
// The tutorial of the level in play: which tool button is still to be pressed, which board gesture is
// still to be made and on which cells. Set up from the guidance table when a chapter level loads for
// the first time; the game controller asks it before laying track, the tool buttons before switching
// tools. Every change raises GameGuidanceEvent.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "events/IEventSender.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

struct cfgGuildShow;
class GameContext;
class GameScope;

// The tool button a tutorial highlights first.
enum class GuidPropType : std::int32_t {
    SuperTrack = 0,   // the extra-track prop button
    ReduceTrack = 1,  // the delete button
    UsingTrack = 2,   // the laying button
    None = 3,
};

// The board gesture being taught.
enum class GuidGameType : std::int32_t {
    Slide = 0,
    Tap = 1,
    None = 2,
};

class GuidanceManager : public IGameGuidance, public IEventSender {
public:
    // Makes the instance of the context the tutorial its game controller consults, and returns it.
    static GuidanceManager& Install(GameContext& context);

    // The game context builds its instance with the scope of that context.
    explicit GuidanceManager(GameContext& context);
    explicit GuidanceManager(GameScope& scope) : _scope(&scope) {}
    ~GuidanceManager() override;
    GuidanceManager(const GuidanceManager&) = delete;
    GuidanceManager& operator=(const GuidanceManager&) = delete;

    // Sets up the tutorial of the level just loaded: only chapter levels the player has no stars on
    // yet, with a guidance row that turns the tutorial on. A row that teaches neither a tool button
    // nor a gesture gives no tutorial.
    void UpdateGuidanceInfo() override;
    // No tutorial. Raises GameGuidanceEvent when one was running.
    void ClearInfo() override;
    bool HasGuidance() const override { return _hasGuidance; }
    bool IsInPropGuidance() const override {
        return _hasGuidance && _guidPropType != quillo::GuidPropType::None;
    }
    bool IsGuidingGesture() const override { return _guidGameType != quillo::GuidGameType::None; }
    // Laying for UsingTrack, UsingProp for SuperTrack, Delete for ReduceTrack; nothing for None.
    std::optional<OperatingStatus> GuidedTool() const override;
    // The highlighted tool button was pressed: the gesture step follows, or the tutorial ends. Ignored
    // while no tool step is pending.
    void ClosePropGuidance() override;
    // Whether a drag path satisfies the gesture step. A tap step takes its cells one at a time, in
    // order, from the first cell of the path; a slide step is done by any path touching a listed cell.
    bool CheckPointIsInList(const std::vector<Vec2i>& path) override;

    quillo::GuidPropType GuidPropType() const { return _guidPropType; }
    quillo::GuidGameType GuidGameType() const { return _guidGameType; }
    const std::vector<Vec2i>& PositionList() const { return _positionList; }

    // Cells written "x,y|x,y|...". A number that does not parse counts as 0; an entry without a comma
    // is no cell and is left out.
    static std::vector<Vec2i> ParseCellList(std::string_view text);

private:
    // The tutorial is over: the star explanation opens on the level that introduces stars.
    void EndGuidance();

    GameScope* _scope;
    bool _hasGuidance = false;
    quillo::GuidPropType _guidPropType = quillo::GuidPropType::None;
    quillo::GuidGameType _guidGameType = quillo::GuidGameType::None;
    std::vector<Vec2i> _positionList;
};

}  // namespace quillo
