/*
 * Answers a hint request by solving the level in play over many frames and then comparing the
 * board with the solution. Request builds a finder when the level differs from the one solved last
 * and marks a hint as pending; Update steps the solve, and Deliver shows the hint once the solve
 * is done. The finder and its key change together, so a later request on the same level skips the
 * solve.
 */
#include "solver/HintRunner.h"

#include "economy/DB.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "screens/GameScreens.h"
#include "screens/GameView.h"
#include "util/GameContext.h"

namespace quillo {

namespace {

// What decides a level's solve: the configuration, its budget and its map; for a shared level, its code.
std::string SolveKey(const GameManager& game) {
    if (const SharedPlay* shared = game.Shared()) return "shared/" + shared->code;
    const cfgLevelData& config = game.Level()->LevelData();
    return std::to_string(config.Id) + "/" + config.LevelShape + "/" + std::to_string(config.RailNum) +
           (game.IsFixed() ? "/fixed" : "/endless");
}

}  // namespace

void InstallHints(GameContext& context) {
    GameScope::Of(context).Services().requestHint = [] {
        // Looked up at each press: the runner goes with its HUD, so a pointer kept here could
        // outlive it.
        if (HintRunner* runner = HintRunner::OfGameScreen()) runner->Request();
    };
}

HintRunner* HintRunner::OfGameScreen() {
    GameView* view = CurrentGameView();
    if (!view) return nullptr;
    platform::SceneObject& hud = view->sceneObject();
    if (HintRunner* runner = hud.GetComponent<HintRunner>()) return runner;
    return hud.AddComponent<HintRunner>();
}

void HintRunner::Request() {
    GameManager& game = GameScope::Current().Game();
    const Level* level = game.Level();
    if (!level || game.IsMoveing()) return;
    if (kHintGoldCost > 0 && DB::Bag().Money() < kHintGoldCost) {
        if (GameView* view = CurrentGameView()) view->ShowHintText("Hint: not enough gold");
        return;
    }
    const std::string key = SolveKey(game);
    // When the problem cannot be built, the return below leaves the earlier finder, its key and
    // _pending as they were.
    if (!_finder || key != _solvedFor) {
        std::string error;
        const platform::Resources& resources = GameContext::Current().Runtime().resources();
        // A shared level has no map file: its solve plays the map its code holds.
        std::optional<tools::SolveProblem> problem =
            game.Shared() ? SharedHintProblem(game.Shared()->level, resources.assetsDir())
                          : HintProblem(resources, level->LevelData(), game.IsFixed(), error);
        if (!problem) {
            platform::Log::Warning("hint: " + error);
            return;
        }
        _finder = std::make_unique<HintFinder>(std::move(*problem));
        _solvedFor = key;
    }
    // Has to be set before Deliver, which returns at once when nothing is pending. With a finished
    // finder the hint then appears within this call.
    _pending = true;
    if (!_finder->Ready())
        if (GameView* view = CurrentGameView()) view->ShowHintText("Hint: thinking\xE2\x80\xA6");
    Deliver();
}

void HintRunner::Update(float) {
    if (!_finder || _finder->Ready()) {
        Deliver();
        return;
    }
    // The solve goes on in slices while the level is played, so a later hint comes at once.
    platform::RealClock clock;
    const double start = clock.RealtimeSinceStartup();
    // The clock is read between steps, so at least one step runs per frame, and a step under way
    // is not cut short.
    while (!_finder->Step() && clock.RealtimeSinceStartup() - start < kHintSliceSeconds) {
    }
    Deliver();
}

void HintRunner::Deliver() {
    if (!_pending || !_finder || !_finder->Ready()) return;
    // The request is used up even when the check below drops it: a hint that becomes ready after
    // the run has started or the level has changed is not shown later.
    _pending = false;
    GameManager& game = GameScope::Current().Game();
    const Level* level = game.Level();
    if (!level || game.IsMoveing() || SolveKey(game) != _solvedFor) return;
    const Hint hint = _finder->For(*level);
    if (kHintGoldCost > 0) DB::Bag().SetMoney(DB::Bag().Money() - kHintGoldCost);
    _shown = hint;
    if (GameView* view = CurrentGameView()) view->ShowHintText(hint.Text());
    if (ILevelView* board = game.LevelView()) {
        if (hint.kind == Hint::Kind::Lay) {
            board->ShowHintGhost(hint.cell, hint.type);
        } else {
            board->ClearHintGhost();
        }
    }
}

}  // namespace quillo
