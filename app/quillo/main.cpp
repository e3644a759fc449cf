// Quillo, the game.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "GameApp.h"
#include "editor/EditorKeys.h"
#include "platform/PersistentStorage.h"
#include "script/ClockText.h"
#include "util/ToolHelp.h"

namespace {

constexpr const char* kTool = "quillo";

// Builds the text that --help prints. It is written by hand apart from the parser in main, so a
// new option, limit or default has to be entered in both places.
quillo::tools::ToolHelp Help() {
    quillo::tools::ToolHelp help;
    help.tool = kTool;
    // Two entries, one for each way of running: adjacent literals join into one string, so the
    // comma after "DIR]" is what separates them.
    help.synopsis = {
        "[--level N] [--autoplay [--realtime] | --screenshot FILE] [--frames N] [--size WxH] [--data-dir "
        "DIR]",
        "--script FILE [--clock yyyyMMddHHmmss] [--seed N] [--ads SPEC] [--level N]"};
    help.summary =
        "The railway puzzle game. It needs a display (DISPLAY set, an X server or Xvfb); without one,\n"
        "--screenshot and --script run offscreen.";
    // Each entry pairs the option as typed with its description. The descriptions carry their own
    // line breaks, again as joined literals, so a comma lost between entries or added inside one
    // changes the list.
    help.options = {
        {"--level N",
         "after loading, enter fixed level N (its start energy unless it is the free first level);\n"
         "without it the main screen, or level 1 for a new player"},
        {"--autoplay", "play the level's reference solution with the mouse; exit 0 when won, 1 when not"},
        {"--realtime",
         "with --autoplay: play at 60 frames a second of real time, as a player sees it, instead of as\n"
         "fast as the frames come; logs when the run starts and ends, and the frames that came late"},
        {"--screenshot FILE", "render, write a PNG to FILE and exit (offscreen when there is no display)"},
        {"--frames N",
         "run N frames after start-up, then exit (with --screenshot: the frames before the picture)"},
        {"--size WxH", "window size in pixels (default 540x960)"},
        {"--data-dir DIR", "keep the player's data (save store and local files) in DIR"},
        {"--update-base URL", "fetch the remote configuration update from URL (https; empty: off)"},
        {"--update-ca FILE", "trust this CA certificate (PEM) for the update, beside the system's"},
        {"--update-pubkey FILE", "require the update's manifest to be signed by this Ed25519 key (PEM)"},
        {"--script FILE",
         "play the player script FILE on the fixed 1/60 s step (offscreen when there is no display);\n"
         "exit 0 when every step passed, 3 when one failed (with script:LINE: why on standard error),\n"
         "2 for a bad script. One step a line, after a first frame: wait S, wait-for PATH [S],\n"
         "click PATH, click-at X Y, drag-cells X,Y X,Y..., tap-cell X,Y, key NAME,\n"
         "window minimise|restore, paste TEXT, solve, expect PATH visible|hidden, expect-text PATH\n"
         "TEXT, expect-size PATH W H, expect-scene NAME, shot FILE, dump-ui FILE; PATH is the end of\n"
         "an object's path of names (GameView/_go). Steps start once start-up has settled; a first\n"
         "step from-launch starts them on the loading screen"},
        {"--clock yyyyMMddHHmmss",
         "with --script, --autoplay or --screenshot: the local wall-clock time at the start; it moves\n"
         "on with the frames"},
        {"--seed N", "seed every random draw with N"},
        {"--speed 1|2|4",
         "run speed for this session (not stored): fixed steps per drawn frame once the run has\n"
         "started; the stored choice (Settings.runSpeed) otherwise"},
        {"--ads SPEC",
         "how the house adverts answer: none (no advert anywhere) or\n"
         "rewarded=succ|fail|none,interstitial=show|none"},
        {"--editor [SHAPE|FILE]",
         "open the level editor on a shipped level's shape (Chapter1/Level01), an editor save or a map\n"
         "file; without one, a new board"},
        {"--gm",
         "for testers: show the GM panel, a \"GM\" tag; F10 opens the GM dialog (props and levels),\n"
         "PageUp/PageDown move the level, - and = take and give one energy"},
        {"-h, --help", "this text"},
    };
    help.exitStatus = "0 done, 1 the game failed (no display included), 2 bad usage, 3 a script step failed.";
    help.notes =
        "Keys: Space presses the start button, R the restart button while it is shown, Escape the pause\n"
        "button (a second Escape continues; on the main screen Escape quits), F12 saves a screenshot in\n"
        "the data folder's <version>/screenshots/. A tap on a junction switches it to its other way (in the\n"
        "delete mode a tap takes the piece away). Ctrl+Z or Backspace undoes the last drag or tap before\n"
        "the run, F switches the run speed during it, H asks for a hint; Ctrl+C copies the level's share\n"
        "code, Ctrl+V on the main screen imports one (the home panel's Shared button lists them).";
    return help;
}

// Accepts a whole decimal number from -1 to 1000000 and leaves out untouched on failure. The end
// pointer must reach the terminator, so "12x" fails. A number too big for long is clamped by
// strtol and then falls to the upper limit. Callers with a narrower range, such as --level, check
// it themselves.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < -1 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

// Accepts 0 to 4294967295; 4294967296 is refused. The first character must be a digit because
// strtoull also takes leading blanks and a minus sign, wrapping the negative value round to a
// large positive one. That test refuses an empty string too.
bool ParseSeed(const char* text, uint32_t& out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || *text < '0' || *text > '9' || value > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

// Reads the arguments from left to right into options, stopping at the first bad one, then checks
// which options go together, and only then starts the game. The combination checks wait until the
// loop is done so that the order of the options does not matter. A repeated option with a value
// overwrites the earlier one.
int main(int argc, char** argv) {
    // In the browser the data folder is loaded from IndexedDB before anything reads it.
    quillo::platform::storage::PrepareDataHome();
    quillo::GameAppOptions options;
    uint32_t seed = 0;
    using quillo::tools::UsageError;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help wins over whatever follows it, since the loop ends here, but a bad argument before
        // it is reported instead.
        if (arg == "--help" || arg == "-h") {
            std::fputs(quillo::tools::FormatHelp(Help()).c_str(), stdout);
            std::fputs(quillo::editor::kEditorKeysHelp, stdout);
            return 0;
        }
        // The bound is tested before argv[i + 1] is looked at. With "--editor --gm" the next
        // argument starts with a dash, so the editor gets an empty string, which still counts as
        // set and means a new board, and --gm is read on the next turn.
        if (arg == "--editor") {
            // The editor's level is optional: a following option is not it.
            options.editor = i + 1 < argc && argv[i + 1][0] != '-' ? std::string(argv[++i]) : std::string();
            continue;
        }
        if (arg == "--gm") {
            options.gm = true;
            continue;
        }
        if (arg == "--autoplay") {
            options.autoplay = true;
            continue;
        }
        if (arg == "--realtime") {
            options.realtime = true;
            continue;
        }
        // An option that takes a value needs its name here and a branch in the chain below. With
        // the name alone, it would be accepted and its value dropped without a word.
        static const char* const kWithValue[] = {
            "--level",       "--screenshot", "--frames",        "--size",   "--data-dir",
            "--update-base", "--update-ca",  "--update-pubkey", "--script", "--clock",
            "--seed",        "--ads",        "--speed"};
        bool known = false;
        for (const char* name : kWithValue)
            known = known || arg == name;
        // Checked before the value is looked for, so a mistyped option is called unknown rather
        // than said to lack a value.
        if (!known) return UsageError(kTool, "unknown argument " + arg);
        // An option's value may be empty (--update-base "" turns the update off) but is never the next
        // option: "--data-dir --frames 30" is a missing folder, not a folder named --frames.
        if (!quillo::tools::HasOptionValue(argc, argv, i)) return UsageError(kTool, arg + " needs a value");
        // Steps past the value, so the loop does not read it as an option of its own.
        const char* value = argv[++i];
        // Puts the option and its value before the reason, as in "--level 0: not a level number",
        // and hands back the exit code for main to return.
        const auto bad = [&](const char* what) { return UsageError(kTool, arg + " " + value + ": " + what); };
        if (arg == "--level") {
            int level = 0;
            // ParseInt lets -1 and 0 through, so the lower limit for levels is tested here.
            if (!ParseInt(value, level) || level <= 0) return bad("not a level number");
            options.level = level;
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--frames") {
            if (!ParseInt(value, options.frames)) return bad("not a number of frames");
        } else if (arg == "--size") {
            // Both numbers must be converted: "540x" yields only one and is refused.
            if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0)
                return bad("not a size WxH");
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--update-base") {
            options.updateBase = value;
        } else if (arg == "--update-ca") {
            options.updateCa = value;
        } else if (arg == "--update-pubkey") {
            options.updatePubkey = value;
        } else if (arg == "--script") {
            if (!*value) return bad("no script file");
            options.script = value;
        } else if (arg == "--clock") {
            // Stores the result and tests whether there is one; a parsed time of 0 milliseconds
            // would still count as a time.
            if (!(options.clockUnixMillis = quillo::ParseClockText(value))) return bad("not yyyyMMddHHmmss");
        } else if (arg == "--seed") {
            if (!ParseSeed(value, seed)) return bad("not a seed");
            options.seed = seed;
        } else if (arg == "--speed") {
            if (std::strcmp(value, "1") != 0 && std::strcmp(value, "2") != 0 && std::strcmp(value, "4") != 0)
                return bad("not 1, 2 or 4");
            // The value is known to be a single digit by now, so '4' - '0' gives 4.
            options.speed = value[0] - '0';
        } else if (arg == "--ads") {
            std::string why;
            options.ads = quillo::ParseAdOverrides(value, &why);
            // The parser's own reason goes into the message, since a spec has several parts that
            // can be wrong.
            if (!options.ads) return bad(why.c_str());
        }
    }
    // Counts the fixed-step modes asked for. Autoplay together with a screenshot gives 2 and is
    // allowed; a script has to be the only one.
    const int modes =
        (options.autoplay ? 1 : 0) + (options.screenshot.empty() ? 0 : 1) + (options.script.empty() ? 0 : 1);
    if (!options.script.empty() && modes > 1) {
        return UsageError(kTool, "--script plays on its own, without --autoplay or --screenshot");
    }
    // The default of -1 stands for no --frames, so even --frames 0 clashes with a script.
    if (!options.script.empty() && options.frames >= 0) {
        return UsageError(kTool, "--script sets its own frames; --frames does not go with it");
    }
    if (options.clockUnixMillis && modes == 0) {
        return UsageError(kTool, "--clock needs --script, --autoplay or --screenshot (a fixed-step run)");
    }
    if (options.realtime && !options.autoplay) return UsageError(kTool, "--realtime goes with --autoplay");
    // Tests that the option was given, not its text, so an editor on a new board is refused here
    // as well. --screenshot may be combined with the editor.
    if (options.editor && (!options.script.empty() || options.autoplay))
        return UsageError(kTool, "--editor goes with neither --script nor --autoplay");
    return quillo::RunGame(options);
}
