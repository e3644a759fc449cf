// quillo-audio: lists the game's sound keys and renders a key's clip to a WAV file, so a person can
// listen to what the game plays.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioTable.h"
#include "audio/ClipRecipes.h"
#include "audio/ClipSource.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/audio/WavFile.h"
#include "util/GameContext.h"

namespace {

// The usage text spells these values out for callers, so change both together.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Takes the stream because requested help goes to standard output, while a usage error prints the
// same text to standard error.
void PrintUsage(std::ostream& out) {
    out << "Usage: quillo-audio COMMAND ... [--data-dir DIR]\n"
           "\n"
           "Commands:\n"
           "  list [--levels]               print every key of the audio table (Json/Other/cfgAudio) with\n"
           "                                its clip path, volume, interval, load flag and where the clip\n"
           "                                comes from (a shipped file or the synthesiser); --levels also\n"
           "                                makes each clip and prints its length, peak and RMS level\n"
           "  render KEY OUT.wav            write the clip of KEY as a 16-bit stereo 44.1 kHz WAV file\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR  the game's data folder, whose version folder may hold an updated table\n"
           "                  (default: "
        << quillo::platform::Resources::DefaultDataDir()
        << ")\n"
           "  -h, --help      show this text\n"
           "\n"
           "Exit status: 0 done, 1 no such key or the clip cannot be made or written, 2 bad usage.\n";
}

// Tries the shipped file first and falls back to the synthesiser. Judge the outcome by the
// returned optional, not by error: when a file fails to decode and a recipe then succeeds, error
// still holds the decoding failure.
std::optional<quillo::platform::PcmClip> MakeClip(const std::string& assetsDir, const std::string& file,
                                                  std::string& error) {
    const quillo::ClipSource source = quillo::FindClipSource(assetsDir, file);
    if (!source.file.empty()) {
        if (auto clip = quillo::platform::DecodeAudioFile(source.file, error)) return clip;
        error = source.file + ": " + error;
    }
    // A source without a recipe leads to a second lookup by clip path, so a shipped file that does
    // not decode can still be replaced by a synthesised clip.
    if (const quillo::ClipRecipe* recipe = source.recipe ? source.recipe : quillo::FindClipRecipe(file))
        return recipe->render();
    // A decoding failure has already filled error, and that reason is the more useful one, so it
    // is kept. This relies on the caller passing in an empty string.
    if (error.empty()) error = "no file and no recipe at " + file;
    return std::nullopt;
}

// Turns a linear level, where 1.0 is full scale, into decibels: 1.0 gives "0.0" and 0.5 gives
// "-6.0". Silence is answered before the logarithm, which has no finite value at zero.
std::string Decibels(double level) {
    if (level <= 0.0) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 20.0 * std::log10(level));
    return text;
}

// Computes one peak and one RMS over the whole sample array, without separating channels. No
// newline is written, because both callers print this in the middle of a line and end it
// themselves.
void PrintLevels(const quillo::platform::PcmClip& clip) {
    double peak = 0.0, sum = 0.0;
    for (const int16_t s : clip.samples) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.0, so levels never
        // exceed 0 dBFS. The highest, 32767, lands just below 1.0.
        const double v = s / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    // An empty clip would divide zero by zero; it counts as silence and prints "-inf" for both
    // levels.
    const double rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
    char text[96];
    std::snprintf(text, sizeof text, "  %.3f s  peak %s dBFS  rms %s dBFS", clip.seconds(),
                  Decibels(peak).c_str(), Decibels(rms).c_str());
    std::cout << text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string dataDir = quillo::platform::Resources::DefaultDataDir();
    bool levels = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(std::cout);
            return kOk;
        } else if (arg == "--data-dir") {
            // The increment consumes the folder argument; reaching argc means the option came last
            // and has no value.
            if (++i == argc) {
                std::cerr << "quillo-audio: --data-dir needs a folder\n";
                return kUsage;
            }
            dataDir = argv[i];
        } else if (arg == "--levels") {
            levels = true;
        } else if (arg.starts_with("-")) {
            // Anything with a leading dash is taken for an option, so a key or output path cannot
            // start with one; a path can be written as ./-name.wav.
            std::cerr << "quillo-audio: unknown option " << arg << "\n\n";
            PrintUsage(std::cerr);
            return kUsage;
        } else {
            args.push_back(arg);
        }
    }
    // The word counts include the command itself, so render needs exactly three. Options may stand
    // anywhere on the line, which is why --levels is only checked against the command here, once
    // all arguments are read.
    const bool list = !args.empty() && args[0] == "list" && args.size() == 1;
    const bool render = !args.empty() && args[0] == "render" && args.size() == 3 && !levels;
    if (!list && !render) {
        PrintUsage(std::cerr);
        return kUsage;
    }

    quillo::platform::RuntimeOptions options;
    options.dataDir = dataDir;
    quillo::GameContext context(quillo::platform::Runtime::CreateHeadless(options));
    // Messages logged while the table loads are collected in problems instead of going to the
    // console, then printed to standard error with the tool's name. They do not change the exit
    // status.
    context.Runtime().log().SetConsole(false);
    std::vector<std::string> problems;
    context.Runtime().log().SetEnabled(true);
    auto previous = context.Runtime().log().SetSink(
        [&problems](quillo::platform::LogType, std::string_view text) { problems.emplace_back(text); });
    const quillo::AudioTable table = quillo::LoadAudioTable();
    // The temporary sink refers to problems, which is destroyed before context. Putting the
    // previous sink back keeps later messages, including those during shutdown, from reaching a
    // dead vector.
    context.Runtime().log().SetSink(std::move(previous));
    for (const std::string& problem : problems)
        std::cerr << "quillo-audio: " << problem << "\n";
    const std::string& assetsDir = context.Runtime().resources().assetsDir();

    if (list) {
        for (const auto& [key, info] : table.entries) {
            const quillo::ClipSource source = quillo::FindClipSource(assetsDir, info.file);
            char values[96];
            std::snprintf(values, sizeof values, "volume %.2f  interval %.2f  load %s", info.volume,
                          info.interval, info.load ? "yes" : "no");
            // A shipped file is named in preference to a recipe, the same order MakeClip follows.
            std::cout << key << "  " << info.file << "  " << values << "  "
                      << (!source.file.empty() ? source.file
                          : source.recipe      ? "synthesised"
                                               : "no clip");
            if (levels) {
                std::string error;
                // A clip that cannot be made puts its reason in parentheses on its own row; the
                // listing goes on and still ends with status 0.
                if (auto clip = MakeClip(assetsDir, info.file, error))
                    PrintLevels(*clip);
                else
                    std::cout << "  (" << error << ")";
            }
            std::cout << "\n";
        }
        return kOk;
    }

    const auto it = table.entries.find(args[1]);
    if (it == table.entries.end()) {
        std::cerr << "quillo-audio: no key " << args[1] << " in the audio table\n";
        return kFailed;
    }
    std::string error;
    const std::optional<quillo::platform::PcmClip> clip = MakeClip(assetsDir, it->second.file, error);
    if (!clip) {
        std::cerr << "quillo-audio: " << error << "\n";
        return kFailed;
    }
    if (!quillo::platform::WriteWav(args[2], *clip, error)) {
        std::cerr << "quillo-audio: " << error << "\n";
        return kFailed;
    }
    // PrintLevels starts with two spaces, so the path and the levels form one line.
    std::cout << args[2] << ":";
    PrintLevels(*clip);
    std::cout << "\n";
    return kOk;
}
