#pragma once
// The steps of a player script: one step a line, "#" starts a comment (outside double quotes), blank
// lines are skipped. A word with spaces is written in double quotes ("Main Canvas/_go"); inside them a
// backslash escapes a quote or a backslash.
// See ParseScript for the steps.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace quillo {

struct ScriptStep {
    enum class Kind {
        Wait,         // wait SECONDS
        WaitFor,      // wait-for PATH [TIMEOUT]: until the object is shown
        Click,        // click PATH: a press and release at the centre of the object
        ClickAt,      // click-at X Y: the same at a screen pixel
        DragCells,    // drag-cells X,Y X,Y ...: a drag across board cells
        Drag,         // drag PATH DX DY: a slow drag from the centre of a UI object, by DX, DY pixels
        TapCell,      // tap-cell X,Y
        Key,          // key NAME: space, escape, f12, backspace, a letter or ctrl+ and a letter
        Window,       // window minimise|restore: the window goes to the background or comes back
        Solve,        // solve: the level's reference solution through the screen
        Paste,        // paste TEXT: puts TEXT on the clipboard (as a player copying a code elsewhere)
        Expect,       // expect PATH visible|hidden
        ExpectText,   // expect-text PATH TEXT
        ExpectScene,  // expect-scene NAME
        Shot,         // shot FILE: a PNG of the screen
        DumpUi,       // dump-ui FILE: the UI tree as JSON
        FromLaunch,   // from-launch: the first step only; the script starts on the loading screen
        ExpectSize,   // expect-size PATH WIDTH HEIGHT: the object's size on the screen, in pixels
    };

    static constexpr double kDefaultWaitForTimeout = 10.0;

    Kind kind = Kind::Wait;
    int line = 0;                   // 1-based line in the script
    double seconds = 0.0;           // Wait: the time; WaitFor: the timeout
    std::string word;               // the object path, key name, scene name or file name
    std::string text;               // ExpectText: the text
    bool visible = true;            // Expect: visible (true) or hidden
    glm::vec2 point{0.0f};          // ClickAt: screen pixels, y down; Drag: the movement; ExpectSize: size
    std::vector<glm::ivec2> cells;  // DragCells: at least two; TapCell: one

    bool operator==(const ScriptStep&) const = default;
};

// The step's keyword as written in a script.
const char* ScriptStepKeyword(ScriptStep::Kind kind);

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    int errorLine = 0;  // the first bad line (0 when every line is good)
    std::string error;  // what is wrong with it

    bool ok() const { return errorLine == 0; }
};

// Reads a whole script; stops at the first bad line, naming it.
ScriptParseResult ParseScript(std::string_view text);

}  // namespace quillo
