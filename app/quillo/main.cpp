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

namespace {

void PrintHelp() {
    std::puts(
        "usage: quillo [options]\n"
        "  --level N          after loading, enter fixed level N (its energy cost unless it is the free "
        "first\n"
        "                     level; default: the main screen, or level 1 for a new player)\n"
        "  --autoplay         play the level's reference solution with the mouse; exit 0 when won, 1 when "
        "not\n"
        "  --screenshot FILE  render, write a PNG to FILE and exit (offscreen when there is no display)\n"
        "  --frames N         run N frames after start-up, then exit (with --screenshot: the frames before "
        "the\n"
        "                     picture)\n"
        "  --size WxH         window size in pixels (default 540x960)\n"
        "  --data-dir DIR     keep the player's data (save store and local files) in DIR\n"
        "  --update-base URL  fetch the remote configuration update from URL (https; empty: off)\n"
        "  --update-ca FILE   trust this CA certificate (PEM) for the update, beside the system's\n"
        "  --update-pubkey FILE  require the update's manifest to be signed by this Ed25519 key (PEM)\n"
        "  --script FILE      play the player script FILE on the fixed 1/60 s step (offscreen when there is\n"
        "                     no display); exit 0 when every step passed, 3 when one failed (with\n"
        "                     script:LINE: why on standard error), 2 for a bad script. One step a line,\n"
        "                     after a first frame: wait S, wait-for PATH [S], click PATH, click-at X Y,\n"
        "                     drag-cells X,Y X,Y..., tap-cell X,Y, key NAME, solve, expect PATH\n"
        "                     visible|hidden, expect-text PATH TEXT, expect-size PATH W H, expect-scene\n"
        "                     NAME, shot FILE, dump-ui FILE; PATH is the end of an object's path of\n"
        "                     names (GameView/_go). Steps start once start-up has settled; a first step\n"
        "                     from-launch starts them on the loading screen\n"
        "  --clock yyyyMMddHHmmss  with --script, --autoplay or --screenshot: the local wall-clock time at\n"
        "                     the start; it moves on with the frames\n"
        "  --seed N           seed every random draw with N\n"
        "  --ads SPEC         how the stand-in adverts answer: "
        "rewarded=succ|fail|none,interstitial=show|none\n"
        "  --editor [SHAPE|FILE]  open the level editor on a shipped level's shape (Chapter1/Level01), an\n"
        "                     editor save or a map file; without one, a new board\n"
        "  --help             this text\n"
        "tester options:\n"
        "  --gm               show the GM panel: a \"GM\" tag; F10 opens the GM dialog (props and levels),\n"
        "                     PageUp/PageDown move the level, - and = take and give one energy\n"
        "keys: Space presses the start button, R the restart button while it is shown, Escape the pause\n"
        "      button (a second Escape continues; on the main screen Escape quits), F12 saves a screenshot\n"
        "      in the data folder");
    std::fputs(quillo::editor::kEditorKeysHelp, stdout);
}

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < -1 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseSeed(const char* text, uint32_t& out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || *text < '0' || *text > '9' || value > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // In the browser the data folder is loaded from IndexedDB before anything reads it.
    quillo::platform::storage::PrepareDataHome();
    quillo::GameAppOptions options;
    uint32_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (int level = 0; arg == "--level" && hasValue && ParseInt(argv[i + 1], level) && level > 0) {
            options.level = level;
            ++i;
        } else if (arg == "--editor") {
            options.editor = hasValue && argv[i + 1][0] != '-' ? std::string(argv[++i]) : std::string();
        } else if (arg == "--gm") {
            options.gm = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue && ParseInt(argv[i + 1], options.frames)) {
            ++i;
        } else if (arg == "--size" && hasValue &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0) {
            ++i;
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--update-base" && hasValue) {
            options.updateBase = argv[++i];
        } else if (arg == "--update-ca" && hasValue) {
            options.updateCa = argv[++i];
        } else if (arg == "--update-pubkey" && hasValue) {
            options.updatePubkey = argv[++i];
        } else if (arg == "--script" && hasValue && *argv[i + 1]) {
            options.script = argv[++i];
        } else if (arg == "--clock" && hasValue &&
                   (options.clockUnixMillis = quillo::ParseClockText(argv[i + 1]))) {
            ++i;
        } else if (arg == "--seed" && hasValue && ParseSeed(argv[i + 1], seed)) {
            options.seed = seed;
            ++i;
        } else if (arg == "--ads" && hasValue) {
            std::string why;
            options.ads = quillo::ParseAdOverrides(argv[i + 1], &why);
            if (!options.ads) {
                std::fprintf(stderr, "quillo: --ads %s: %s (see --help)\n", argv[i + 1], why.c_str());
                return 2;
            }
            ++i;
        } else {
            std::fprintf(stderr, "quillo: bad or incomplete argument: %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    const int modes =
        (options.autoplay ? 1 : 0) + (options.screenshot.empty() ? 0 : 1) + (options.script.empty() ? 0 : 1);
    if (!options.script.empty() && modes > 1) {
        std::fputs("quillo: --script plays on its own, without --autoplay or --screenshot\n", stderr);
        return 2;
    }
    if (!options.script.empty() && options.frames >= 0) {
        std::fputs("quillo: --script sets its own frames; --frames does not go with it\n", stderr);
        return 2;
    }
    if (options.clockUnixMillis && modes == 0) {
        std::fputs("quillo: --clock needs --script, --autoplay or --screenshot (a fixed-step run)\n", stderr);
        return 2;
    }
    if (options.editor && (!options.script.empty() || options.autoplay)) {
        std::fputs("quillo: --editor goes with neither --script nor --autoplay\n", stderr);
        return 2;
    }
    return quillo::RunGame(options);
}
