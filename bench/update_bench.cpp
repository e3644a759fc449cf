// The remote configuration update installing a 4 MiB pack (one archive of 64 files) from a loopback
// HTTPS server: the longest main-thread frame while it runs, since hashing, writing and unpacking are
// meant to stay off the main thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "net/UpdateRun.h"
#include "net/UpdateSettings.h"
#include "net/UpdateVersion.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "platform/Zip.h"
#include "platform/net/HttpClient.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "util/GameContext.h"

namespace {

using namespace quillo;

// Returns the bytes of the archive, or an empty string if it can't be read back. The fixed seed
// gives the same file contents on each run, and random bytes hardly compress, so the pack stays
// near 64 x 64 KiB.
std::string MakePack() {
    std::mt19937 random(7);
    std::vector<platform::zip::Entry> entries;
    for (int i = 0; i < 64; ++i) {
        std::string data(64 * 1024, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        // The mode is octal: a regular file, readable by all and writable by its owner.
        entries.push_back({"Json/Pack/file" + std::to_string(i) + ".bin", data, 0100644});
    }
    test::TempDir dir;
    platform::zip::WriteArchive(dir / "pack.zip", entries);
    return platform::fs::ReadText(dir / "pack.zip").value_or("");
}

void BM_UpdateInstallsAPack(benchmark::State& state) {
    const std::string pack = MakePack();
    // Hash and size are computed from the very bytes the server hands out, so the manifest and the
    // download agree.
    const std::string manifest = R"({"cfgs":{"Json.zip":"1"},"files":{"Json.zip":{"sha256":")" +
                                 platform::crypto::Sha256Hex(pack) + R"(","size":)" +
                                 std::to_string(pack.size()) + "}}}";
    test::HttpsTestServer server;
    // The handler holds the manifest and the pack by reference, so both are declared before the
    // server and outlive it. The version in the route has to match appVersion below. Any name
    // other than the manifest's gets the pack.
    server.server().Get(R"(/Quillo/Production/Android/Configs/1.0.0/(.+))",
                        [&](const httplib::Request& req, httplib::Response& res) {
                            if (req.matches[1] == "version_manifest.json")
                                res.set_content(manifest, "application/json");
                            else
                                res.set_content(pack, "application/zip");
                        });
    server.Start();
    // Both totals run across all iterations: the worst frame is the maximum over every install,
    // not an average.
    double worstMs = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        // A new folder for each iteration leaves nothing installed from the one before, so the
        // pack has to be fetched and unpacked again. Creating the runtime is part of the reported
        // time, but not of the frame counters.
        test::TempDir root;
        platform::RuntimeOptions options;
        options.assetsDir = root / "assets";
        options.dataDir = root / "data";
        options.appVersion = "1.0.0";
        GameContext context(platform::Runtime::CreateHeadless(options));
        UpdateSettings settings;
        settings.base = server.base();
        settings.caFile = server.caFile();
        UseUpdateSettings(settings);
        UpdateVersion update;
        platform::RealClock clock;
        RunUpdate(update, clock, 0, [&] {
            const auto start = std::chrono::steady_clock::now();
            context.Runtime().Step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            ++frames;
            // The pause comes after the frame's time is taken, so it doesn't count towards the
            // worst frame; it keeps this loop from spinning while other threads work.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        // 64 is the number of entries MakePack writes; a run that installed fewer would give
        // meaningless timings.
        if (!update.Report().AllCurrent() || update.Report().moved != 64)
            state.SkipWithError("the update failed");
    }
    state.counters["worst_frame_ms"] = worstMs;
    // Divided by the iteration count when reported: 1,000 frames over 5 installs show as 200.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["pack_bytes"] = static_cast<double>(pack.size());
}
BENCHMARK(BM_UpdateInstallsAPack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
