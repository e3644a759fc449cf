// quillo-config: makes, serves and applies remote configuration updates, for trying them locally.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ConfigPack.h"
#include "ConfigServe.h"
#include "net/UpdateRun.h"
#include "platform/Clock.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "res/ResMgr.h"
#include "util/GameContext.h"
#include "util/ToolHelp.h"

namespace {

namespace fs = quillo::platform::fs;

// Serve's results of 0 and 1 are passed on as kOk and kFailed, so those two values must stay in
// line with it. kUsage also makes main print the help.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kUpdateFailed = 3;

// Each command form appears in both the synopsis and the command list, and the options a command
// accepts are listed again in main; a changed option has to be updated in all of them.
// QUILLO_APP_VERSION is joined to its neighbours as a string literal, so it must be defined as
// one.
void PrintUsage(std::ostream& out) {
    quillo::tools::ToolHelp help;
    help.tool = "quillo-config";
    help.synopsis = {"cert DIR",
                     "keygen KEY",
                     "pack SRC OUT --version N [--app-version V] [--zip NAME] [--sign KEY]",
                     "serve OUT --cert FILE --key FILE [--log FILE] [--for SECONDS]",
                     "update --base URL [--ca FILE] [--pubkey FILE] --data-dir DIR",
                     "show PATH --data-dir DIR"};
    help.summary = "Makes, serves and tries the game's remote configuration updates.";
    help.commands = {
        {"cert DIR",
         "write DIR/cert.pem and DIR/key.pem, a self-signed certificate for 127.0.0.1 (tests and\n"
         "local trials only)"},
        {"keygen KEY", "write an Ed25519 key pair: KEY (private) and KEY.pub"},
        {"pack SRC OUT --version N [--app-version V] [--zip NAME] [--sign KEY]",
         "add the files under SRC (or one archive NAME of them) to the update in OUT, with version N;\n"
         "the manifest lists every file's sha256 and size, and --sign writes its signature. The app\n"
         "version defaults to this build's (" QUILLO_APP_VERSION ")."},
        {"serve OUT --cert FILE --key FILE [--log FILE] [--for SECONDS]",
         "serve OUT over HTTPS on 127.0.0.1; prints the port"},
        {"update --base URL [--ca FILE] [--pubkey FILE] --data-dir DIR",
         "run one update as the game does; prints\nupdate: downloaded=N failed=M refused=R moved=K"},
        {"show PATH --data-dir DIR",
         "print local, builtin or none, then the text the game's local-first\n"
         "loader gives for PATH (e.g. Json/Other/cfgAudio)"},
    };
    help.exitStatus = "0 done (update: everything current), 1 failed, 2 bad usage, 3 the update failed.";
    out << quillo::tools::FormatHelp(help);
}

// Positional arguments and --name value options.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

// Reads the words from index from onwards. The known names are those of one command, without
// dashes, so an option of another command is refused. On failure the reason is already printed and
// the caller gets no value.
std::optional<Args> Parse(int argc, char** argv, int from, const std::vector<std::string>& known) {
    Args args;
    for (int i = from; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only two dashes mark an option; a word with a single dash is positional.
        if (arg.starts_with("--")) {
            const std::string name = arg.substr(2);
            // Every option takes a value, so one at the end of the line is incomplete.
            if (std::find(known.begin(), known.end(), name) == known.end() || i + 1 >= argc) {
                std::cerr << "quillo-config: unknown or incomplete option " << arg << "\n";
                return std::nullopt;
            }
            // The next word is taken as it stands, even if it begins with dashes. When an option
            // is repeated, its last value wins.
            args.options[name] = argv[++i];
        } else {
            args.positional.push_back(arg);
        }
    }
    return args;
}

// The fallback applies only to an option that was not given; one given with an empty value returns
// that empty text.
std::string Option(const Args& args, const std::string& name, std::string fallback = {}) {
    auto it = args.options.find(name);
    return it == args.options.end() ? fallback : it->second;
}

// Builds the real-time runtime that update and show share. An empty assetsDir leaves the runtime's
// own default in place instead of overwriting it with nothing. The context takes ownership of the
// runtime, and the runtime of its clock.
std::unique_ptr<quillo::GameContext> MakeContext(const std::string& dataDir, const std::string& assetsDir) {
    quillo::platform::RuntimeOptions options;
    options.dataDir = dataDir;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    return std::make_unique<quillo::GameContext>(std::make_unique<quillo::platform::Runtime>(
        std::make_unique<quillo::platform::RealClock>(), options));
}

// Like the other handlers, returns kUsage without a message, since main prints the help for that
// code.
int Cert(const Args& args) {
    if (args.positional.size() != 1) return kUsage;
    auto cert = quillo::platform::crypto::SelfSignedLoopbackCertificate();
    const std::string dir = args.positional[0];
    // The test for a missing certificate comes first, so the later operands only read one that
    // exists. The key is not written if writing the certificate failed.
    if (!cert || !fs::WriteText(dir + "/cert.pem", cert->certPem) ||
        !fs::WriteText(dir + "/key.pem", cert->keyPem))
        return kFailed;
    std::printf("%s/cert.pem\n%s/key.pem\n", dir.c_str(), dir.c_str());
    return kOk;
}

// The private half goes to KEY itself, in the PEM form that pack's --sign option reads, and the
// public half beside it with .pub added.
int Keygen(const Args& args) {
    if (args.positional.size() != 1) return kUsage;
    auto pair = quillo::platform::crypto::GenerateEd25519();
    const std::string key = args.positional[0];
    if (!pair || !fs::WriteText(key, pair->privatePem) || !fs::WriteText(key + ".pub", pair->publicPem))
        return kFailed;
    std::printf("%s\n%s.pub\n", key.c_str(), key.c_str());
    return kOk;
}

int PackCommand(const Args& args) {
    // Only --version is compulsory among the options, since there is no sensible default for it;
    // the app version falls back to this build's.
    if (args.positional.size() != 2 || !args.options.count("version")) return kUsage;
    quillo::config::PackOptions options;
    options.src = args.positional[0];
    options.out = args.positional[1];
    options.version = Option(args, "version");
    options.appVersion = Option(args, "app-version", QUILLO_APP_VERSION);
    // Empty text carries meaning for Pack: no zip name means separate files, and no key means an
    // unsigned manifest, with any earlier signature file removed.
    options.zipName = Option(args, "zip");
    options.signKey = Option(args, "sign");
    std::string error;
    if (!quillo::config::Pack(options, error)) {
        std::cerr << "quillo-config: " << error << "\n";
        return kFailed;
    }
    // Prints the folder that was filled, so a script can pick it up from standard output.
    std::printf("%s\n", quillo::config::RemoteFolder(options.out, options.appVersion).c_str());
    return kOk;
}

int ServeCommand(const Args& args) {
    if (args.positional.size() != 1 || !args.options.count("cert") || !args.options.count("key"))
        return kUsage;
    quillo::config::ServeOptions options;
    options.root = args.positional[0];
    options.certFile = Option(args, "cert");
    options.keyFile = Option(args, "key");
    options.logFile = Option(args, "log");
    // atof gives 0 for text that is not a number, and 0 means no time limit, the same as leaving
    // the option out.
    if (args.options.count("for")) options.maxSeconds = std::atof(Option(args, "for").c_str());
    // Blocks until the server stops.
    return quillo::config::Serve(options);
}

// Runs one update to its end in a full game context and reports the result both as a summary line
// and as the exit status.
int UpdateCommand(const Args& args) {
    if (!args.positional.empty() || !args.options.count("base") || !args.options.count("data-dir"))
        return kUsage;
    auto context = MakeContext(Option(args, "data-dir"), Option(args, "assets"));
    quillo::UpdateSettings settings;
    settings.base = Option(args, "base");
    settings.caFile = Option(args, "ca");
    settings.pubkeyFile = Option(args, "pubkey");
    // Must stay ahead of building and running the update, as neither call below is handed the
    // settings.
    quillo::UseUpdateSettings(settings);
    quillo::UpdateVersion update;
    quillo::platform::RealClock clock;
    auto& runtime = context->Runtime();
    // The callback drives the runtime one step at a time, standing in for a game's frame loop. The
    // two-millisecond sleep keeps that loop from occupying a whole processor core.
    quillo::RunUpdate(update, clock, 0, [&] {
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    std::printf("update: %s\n", update.Report().Summary().c_str());
    // An update that ran but did not bring everything up to date ends with 3, which scripts can
    // tell from the general failure code 1.
    return update.Report().AllCurrent() ? kOk : kUpdateFailed;
}

// Reports which copy of a resource applies and prints its text. A resource that is not found
// prints "none" and still exits with 0.
int ShowCommand(const Args& args) {
    if (args.positional.size() != 1 || !args.options.count("data-dir")) return kUsage;
    auto context = MakeContext(Option(args, "data-dir"), Option(args, "assets"));
    std::string path = args.positional[0];
    std::string extension;
    const size_t dot = path.find_last_of('.');
    // A dot only starts an extension if no slash follows it. "Text/a.txt" splits into "Text/a" and
    // ".txt", while "v1.2/cfg" stays whole and gets ".json". The loader takes the two parts
    // separately.
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) {
        extension = path.substr(dot);
        path.resize(dot);
    } else {
        extension = ".json";
    }
    auto& resources = context->Runtime().resources();
    const std::optional<std::string> persistent = resources.PersistentPath(path + extension);
    // The label rests on whether the file exists in the persistent location, not on anything the
    // loader reports. A path with no persistent location counts as not local.
    const bool local = persistent && fs::Exists(*persistent);
    auto text = quillo::ResMgr::LoadText(path, extension);
    std::printf("%s\n", !text ? "none" : local ? "local" : "builtin");
    // Written by length, so zero bytes inside the text survive, and no newline is added after it.
    if (text) std::fwrite(text->data(), 1, text->size(), stdout);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is never compared when it is absent. Requested help
    // goes to standard output with status 0; a missing command gets the same text on standard
    // error with status 2.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? kUsage : kOk;
    }
    const std::string command = argv[1];
    // Ties each command to the options it accepts and to its handler. A new command needs an entry
    // here and its lines in PrintUsage.
    static const std::map<std::string, std::pair<std::vector<std::string>, int (*)(const Args&)>> commands = {
        {"cert", {{}, Cert}},
        {"keygen", {{}, Keygen}},
        {"pack", {{"version", "app-version", "zip", "sign"}, PackCommand}},
        {"serve", {{"cert", "key", "log", "for"}, ServeCommand}},
        {"update", {{"base", "ca", "pubkey", "data-dir", "assets"}, UpdateCommand}},
        {"show", {{"data-dir", "assets"}, ShowCommand}},
    };
    auto found = commands.find(command);
    if (found == commands.end()) {
        std::cerr << "quillo-config: unknown command " << command << "\n";
        PrintUsage(std::cerr);
        return kUsage;
    }
    // Index 2 skips the program name and the command.
    auto args = Parse(argc, argv, 2, found->second.first);
    const int code = args ? found->second.second(*args) : kUsage;
    // The one place that prints the help for a parsing failure or a handler's kUsage, so it
    // appears once however the mistake was found.
    if (code == kUsage) PrintUsage(std::cerr);
    return code;
}
