// Quillo, the game. Until the window lands this starts the headless runtime on the real clock and
// runs its frame loop at 60 frames per second.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace {

void PrintHelp() {
    std::puts(
        "usage: quillo [--frames N] [--data-dir DIR]\n"
        "  --frames N      run N frames, then exit (default: run until interrupted)\n"
        "  --data-dir DIR  keep the player's data in DIR instead of the user's data folder");
}

}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    quillo::platform::RuntimeOptions options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintHelp();
            return 0;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "quillo: unknown argument %s\n", argv[i]);
            PrintHelp();
            return 2;
        }
    }

    quillo::GameContext context(std::make_unique<quillo::platform::Runtime>(
        std::make_unique<quillo::platform::RealClock>(), options));
    auto& runtime = context.Runtime();
    quillo::platform::Log::Info("Quillo " + runtime.resources().appVersion() +
                                ": no window yet, running the headless runtime (data: " +
                                runtime.resources().PersistentPath("") + ")");

    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration<double>(quillo::platform::Runtime::kFixedStep);
    auto next = clock::now();
    double last = runtime.clock().RealtimeSinceStartup();
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        const double now = runtime.clock().RealtimeSinceStartup();
        runtime.Step(now - last);
        last = now;
        next += std::chrono::duration_cast<clock::duration>(step);
        std::this_thread::sleep_until(next);
    }
    quillo::platform::Log::Info("Quillo stopped after " + std::to_string(runtime.time().frameCount) +
                                " frames");
    return 0;
}
