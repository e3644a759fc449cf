#pragma once
// Editor operations written as data: a JSON array of objects such as {"op": "stone", "cell": [2, 3]}.
// The headless editor of the level tool and the tests run them through the same documents as the
// editor screen's mouse and keys.

#include <string>
#include <string_view>

#include "editor/LevelEdit.h"
#include "editor/SceneEdit.h"

namespace quillo::editor {

struct OpsOutcome {
    bool ok = true;
    std::string message;  // "op N (name): why" for the first operation that was refused or malformed
};

// Runs every operation in order and stops at the first that is malformed or refused.
OpsOutcome ApplyLevelOps(LevelEdit& edit, std::string_view ops);
OpsOutcome ApplySceneOps(SceneEdit& edit, std::string_view ops);

// The operations for --help.
inline constexpr const char* kEditOpsHelp =
    "          Level map operations (a cell is [x, y]; numbers as in the map file):\n"
    "            {\"op\": \"stone\", \"cell\": C}              a stone on an empty cell\n"
    "            {\"op\": \"track\", \"cell\": C, \"shape\": T, \"function\": F, \"color\": K, \"tunnel\": "
    "D,\n"
    "             \"open\": B}                             lay or replace a piece (function, colour,\n"
    "                                                    tunnel mouth and railing flag default to 0,\n"
    "                                                    0, 0 and false; colour 999999 is ordinary)\n"
    "            {\"op\": \"drag\", \"cells\": [C, ...], \"color\": K}  pieces shaped along a path\n"
    "            {\"op\": \"car\", \"cell\": C, \"direction\": D, \"number\": N}  a car on a piece (the\n"
    "                                                    number defaults to the next free one)\n"
    "            {\"op\": \"set-car\", \"cell\": C, \"direction\": D, \"number\": N}\n"
    "            {\"op\": \"erase\", \"cell\": C, \"what\": \"any|car|piece|stone\"}\n"
    "            {\"op\": \"exit\", \"cell\": C}   {\"op\": \"cancel-exit\"}   {\"op\": \"clear\"}\n"
    "            {\"op\": \"new\", \"size\": [W, H]}  an empty board, 3 to 16 cells a side\n"
    "            {\"op\": \"budget\", \"railNum\": N, \"starRating\": [A, B, C]}\n"
    "          Scenery operations (with --scenery):\n"
    "            {\"op\": \"decor\", \"cell\": C, \"type\": S, \"offset\": [X, Y, Z], \"rotation\": [X, Y, "
    "Z]}\n"
    "            {\"op\": \"erase\", \"cell\": C}   {\"op\": \"nudge\", \"cell\": C, \"by\": [X, Y, Z]}\n"
    "            {\"op\": \"turn\", \"cell\": C, \"degrees\": A}   {\"op\": \"board\", \"cell\": C}\n"
    "            {\"op\": \"cancel-board\", \"cell\": C}\n"
    "          Both: {\"op\": \"undo\"}, {\"op\": \"redo\"}.\n";

}  // namespace quillo::editor
