/*
 * Runs a level's tutorial as at most two steps, a tool button and then a board gesture, where
 * either may be absent. UpdateGuidanceInfo turns the level's cfgGuildShow row into that state,
 * ClosePropGuidance completes the button step and CheckPointIsInList the gesture step. The button
 * step ends the tutorial itself when no gesture follows it. Each change is written to the fields
 * before GameGuidanceEvent goes out, so a listener that queries the manager reads the new step.
 */
#include "gameplay/tutorial/GuidanceManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "economy/ConfigManager.h"
#include "economy/base_const.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "platform/Log.h"
#include "util/GameContext.h"

namespace quillo {

namespace {

// One number of a cell text; anything that does not parse as a whole counts as 0.
std::int32_t ParseNumber(std::string_view text) {
    // from_chars skips no whitespace, so without the trimming " 3" would count as 0.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here: "+5"
    // gives 5.
    if (!text.empty() && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The end check rejects partial numbers: "12a" parses as 12 but stops at the a, so it counts
    // as 0. Empty text and values outside 32 bits come back as errors and give 0 too.
    if (error != std::errc() || end != last) return 0;
    return value;
}

// Relies on SuperTrack being the lowest and None the highest enumerator with no gaps between them.
// None itself passes, so a row may name it and get no button step.
bool IsGuidPropType(std::int32_t value) {
    return value >= static_cast<std::int32_t>(GuidPropType::SuperTrack) &&
           value <= static_cast<std::int32_t>(GuidPropType::None);
}

}  // namespace

GuidanceManager& GuidanceManager::Install(GameContext& context) {
    GuidanceManager& guidance = context.Get<GuidanceManager>();
    guidance._scope->Services().guidance = &guidance;
    return guidance;
}

GuidanceManager::GuidanceManager(GameContext& context) : GuidanceManager(GameScope::Of(context)) {}

GuidanceManager::~GuidanceManager() {
    // Clears the pointer only while it still names this instance, so a manager installed later for
    // the same services keeps its place.
    if (auto* services = _scope->FindServices(); services && services->guidance == this)
        services->guidance = nullptr;
}

std::vector<Vec2i> GuidanceManager::ParseCellList(std::string_view text) {
    std::vector<Vec2i> cells;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        // With no bar left, substr takes the whole rest. "2,3|x|4,5" gives (2,3), skips x for want
        // of a comma, and ends with (4,5); the trailing bar of "1,2|" adds no cell.
        const std::string_view entry = text.substr(0, bar);
        const std::size_t comma = entry.find(',');
        if (comma != std::string_view::npos) {
            cells.emplace_back(ParseNumber(entry.substr(0, comma)), ParseNumber(entry.substr(comma + 1)));
        }
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return cells;
}

// The early returns leave the fields as they are, so an earlier tutorial lasts until ClearInfo is
// called.
void GuidanceManager::UpdateGuidanceInfo() {
    // Only chapter levels teach; a shared level is none of them.
    if (!_scope->Game().IsFixed() || _scope->Game().IsShared()) return;
    const IPlayerRecords* records = _scope->Services().records;
    if (records == nullptr) return;
    const std::int32_t level = records->CurLv();

    const auto& rows = ConfigManager::cfgGuildShow();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [level](const cfgGuildShow& r) { return r.LevelNum == level; });
    if (row == rows.end()) return;
    const std::optional<std::int32_t> stars = records->GetLevelStars(true, level);
    // A level without a star record and one recorded with 0 stars both still get the tutorial.
    if (stars && *stars > 0) return;
    if (row->GetGuideStatus != 1) return;

    quillo::GuidPropType prop = quillo::GuidPropType::None;
    // PropType counts only when PropTap is 1. A value out of range leaves the button step out, but
    // the gesture step can still be set up.
    if (row->PropTap == 1) {
        if (IsGuidPropType(row->PropType)) {
            prop = static_cast<quillo::GuidPropType>(row->PropType);
        } else {
            platform::Log::Warning("cfgGuildShow level " + std::to_string(level) + ": PropType " +
                                   std::to_string(row->PropType) + " names no tool button");
        }
    }
    quillo::GuidGameType gesture = quillo::GuidGameType::None;
    // Slide cells win: MapTap is read only when MapSlide yields no cell.
    std::vector<Vec2i> cells = ParseCellList(row->MapSlide);
    if (!cells.empty()) {
        gesture = quillo::GuidGameType::Slide;
    } else {
        cells = ParseCellList(row->MapTap);
        if (!cells.empty()) gesture = quillo::GuidGameType::Tap;
    }
    // A tutorial that teaches nothing could never end, and would hold the board and the start button.
    if (prop == quillo::GuidPropType::None && gesture == quillo::GuidGameType::None) {
        platform::Log::Warning("cfgGuildShow level " + std::to_string(level) +
                               ": the tutorial names neither a tool button nor cells; none is shown");
        return;
    }

    _hasGuidance = true;
    _guidPropType = prop;
    _guidGameType = gesture;
    _positionList = std::move(cells);
    DispatchEvent<GameGuidanceEvent>();
}

void GuidanceManager::ClearInfo() {
    // Taken before the reset, which would otherwise make it false every time.
    const bool wasRunning = _hasGuidance || _guidPropType != quillo::GuidPropType::None ||
                            _guidGameType != quillo::GuidGameType::None || !_positionList.empty();
    _hasGuidance = false;
    _guidPropType = quillo::GuidPropType::None;
    _guidGameType = quillo::GuidGameType::None;
    _positionList.clear();
    if (wasRunning) DispatchEvent<GameGuidanceEvent>();
}

std::optional<OperatingStatus> GuidanceManager::GuidedTool() const {
    switch (_guidPropType) {
        case quillo::GuidPropType::UsingTrack:
            return OperatingStatus::Laying;
        case quillo::GuidPropType::SuperTrack:
            return OperatingStatus::UsingProp;
        case quillo::GuidPropType::ReduceTrack:
            return OperatingStatus::Delete;
        default:
            return std::nullopt;
    }
}

void GuidanceManager::ClosePropGuidance() {
    if (!IsInPropGuidance()) return;
    _guidPropType = quillo::GuidPropType::None;
    // With a gesture still pending, _hasGuidance stays true and the same event tells listeners
    // that the gesture step is now current.
    if (_guidGameType == quillo::GuidGameType::None) EndGuidance();
    DispatchEvent<GameGuidanceEvent>();
}

bool GuidanceManager::CheckPointIsInList(const std::vector<Vec2i>& path) {
    if (path.empty() || _positionList.empty()) return false;
    // With cells (1,1) and (2,1) listed, a path starting at (2,1) is refused and changes nothing.
    // One starting at (1,1) removes that cell and returns true while the tutorial goes on; the
    // next must start at (2,1), which empties the list and ends it.
    if (_guidGameType == quillo::GuidGameType::Tap) {
        if (path.front() != _positionList.front()) return false;
        _positionList.erase(_positionList.begin());
        if (_positionList.empty()) {
            _guidGameType = quillo::GuidGameType::None;
            EndGuidance();
        }
        DispatchEvent<GameGuidanceEvent>();
        return true;
    }
    // One shared cell is enough, whatever the direction or length of the drag: with (1,1) and
    // (2,1) listed, the path (0,1), (1,1) completes the step.
    const bool touches = std::any_of(path.begin(), path.end(), [this](Vec2i cell) {
        return std::find(_positionList.begin(), _positionList.end(), cell) != _positionList.end();
    });
    if (!touches) return false;
    _guidGameType = quillo::GuidGameType::None;
    _positionList.clear();
    EndGuidance();
    DispatchEvent<GameGuidanceEvent>();
    return true;
}

// Lowers only the flag; the callers clear their own step first and raise the event afterwards. The
// star explanation hook therefore runs before listeners hear that the tutorial is over.
void GuidanceManager::EndGuidance() {
    _hasGuidance = false;
    const GameServices& services = _scope->Services();
    if (!_scope->Game().IsFixed() || _scope->Game().IsShared() || services.records == nullptr) return;
    if (services.records->CurLv() == _scope->BaseConstants().StarRankGuideUnlockLevel)
        CallHook(services.openStarDescription);
}

}  // namespace quillo
