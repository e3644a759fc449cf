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
        "  --update-base URL  fetch the remote configuration update from URL (https; empty: off)\n"
        "  --update-ca FILE   trust this CA certificate (PEM) for the update, beside the system's\n"
        "  --update-pubkey FILE  require the update's manifest to be signed by this Ed25519 key (PEM)\n"
        "  --help             this text\n"
        "keys: Space starts the run, R restarts the level, F12 saves a screenshot in the data folder,\n"
        "      Escape quits");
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
        } else if (arg == "--update-base" && hasValue) {
            options.updateBase = argv[++i];
        } else if (arg == "--update-ca" && hasValue) {
            options.updateCa = argv[++i];
        } else if (arg == "--update-pubkey" && hasValue) {
            options.updatePubkey = argv[++i];
        } else {
            std::fprintf(stderr, "quillo: bad or incomplete argument: %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return quillo::RunGame(options);
}
