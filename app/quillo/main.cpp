// Quillo, the game.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameApp.h"

namespace {

void PrintHelp() {
    std::puts(
        "usage: quillo [options]\n"
        "  --level N          open fixed level N (default: the first level)\n"
        "  --autoplay         play the level's reference solution with the mouse; exit 0 when won, 1 when "
        "not\n"
        "  --screenshot FILE  render, write a PNG to FILE and exit (offscreen when there is no display)\n"
        "  --frames N         run N frames, then exit (with --screenshot: the frames before the picture)\n"
        "  --size WxH         window size in pixels (default 540x960)\n"
        "  --data-dir DIR     keep the player's data (save store and local files) in DIR\n"
        "  --help             this text\n"
        "keys: Space presses the start button, R the restart button while it is shown, Escape the pause\n"
        "      button (a second Escape continues; on the main screen Escape quits), F12 saves a screenshot\n"
        "      in the data folder");
}

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < -1 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    quillo::GameAppOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--level" && hasValue && ParseInt(argv[i + 1], options.level) &&
                   options.level > 0) {
            ++i;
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
        } else {
            std::fprintf(stderr, "quillo: bad or incomplete argument: %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return quillo::RunGame(options);
}
