/*
 * Holds the editors' key list as one constant string for printing. The text does not drive
 * anything: the keys are acted on in EditorScreen's key methods, so a key changed there has to be
 * changed here by hand.
 */
#pragma once
// The editors' mouse and keys, as `quillo --help` lists them.

namespace quillo::editor {

// Adjacent literals are joined by the compiler into one string, so each line has to carry its own
// "\n"; a line without it would run into the next one. The leading spaces are part of the output
// and keep the descriptions in one column. As an inline constant it may be included from several
// sources without clashing at link time.
inline constexpr const char* kEditorKeysHelp =
    "level editor (quillo --editor [SHAPE|FILE]):\n"
    "  mouse      left click places with the tool, right click erases, a left drag with the piece tool\n"
    "             lays pieces shaped as in play (one undo step)\n"
    "  1-5        tools: 1 stone, 2 piece, 3 car, 4 exit (click the exit to cancel it), 5 erase\n"
    "  S F C M O  piece shape, function, colour (0, 1, 2 or ordinary), tunnel mouth, railing open\n"
    "             (Shift+S goes back through the shapes)\n"
    "  D N        car direction, car number (Shift+N lower; below 0: the next free number)\n"
    "  B G H J    budget, one-, two- and three-star thresholds up (with Shift: down)\n"
    "  P          the par: the fewest pieces that win, from the solver\n"
    "  T          test-play (after the checker): Space starts, R restarts for free, X switches between\n"
    "             laying and deleting, Escape returns; K keeps a three-star win as the solution\n"
    "  Tab        the scenery editor: 1-4 tree, tree, water, stone; 5 erase; 6 the board's position;\n"
    "             arrows nudge the last decoration clicked, , and . turn it\n"
    "  Ctrl+Z/Y   undo, redo; Ctrl+N new board (asks its size, 3-16, default 6x6); Ctrl+O open a\n"
    "             shipped shape or an editor save; Ctrl+S save; Ctrl+Shift+S save under a new name;\n"
    "             Ctrl+C copies the board's share code (as quillo-level encode prints it)\n"
    "  Escape     quit (asks first when there are unsaved changes)\n"
    "  saves go to the data folder's editor/ (DATA/editor/<name>.json, .level.json, .solution.json;\n"
    "  sceneries to editor/Scene/<name>.json), never into the game's assets\n";

}  // namespace quillo::editor
