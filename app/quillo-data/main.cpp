// quillo-data: looks into the game's preference store, or empties it.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "EventsCommand.h"
#include "datacenter/ValueCodec.h"
#include "platform/DataFolderLock.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/prefs/PrefsStore.h"
#include "util/ToolHelp.h"

namespace {

using quillo::platform::PrefKind;
using quillo::platform::PrefsStore;
using quillo::platform::PrefValue;

// The help text lists what each status covers, so keep it in step with these values.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream& out) {
    quillo::tools::ToolHelp help;
    help.tool = "quillo-data";
    help.synopsis = {"[--data-dir DIR] dump", "[--data-dir DIR] get KEY", "[--data-dir DIR] wipe --yes",
                     "[--data-dir DIR] set KEY int|float|text VALUE",
                     "[--data-dir DIR] events [--sink S] [--name N] [--since T] [--json]"};
    help.summary = "Looks into the preference store of Quillo (settings and player progress).";
    help.commands = {
        {"dump",
         "print every stored key as one JSON object:\n"
         "{\"KEY\": {\"kind\": \"int\" | \"float\" | \"text\", \"value\": ...}, ...}"},
        {"get KEY", "print the entry of one key as {\"kind\": ..., \"value\": ...}"},
        {"wipe --yes", "delete every stored key (the game then starts as on a fresh install)"},
        {"set KEY int|float|text VALUE",
         "store one value under KEY (replacing what was there), e.g. to set up a test"},
    };
    help.options = {
        {"--data-dir DIR", "the game's data folder; the store is DIR/" + std::string(PrefsStore::kFileName) +
                               "\n(default: " + quillo::platform::Resources::DefaultDataDir() + ")"},
        {"-h, --help", "show this text"},
    };
    help.exitStatus =
        "0 done, 1 no store, a damaged store, no such key, a failed write or a game running, 2 usage\n"
        "(a value that does not fit its kind included).";
    help.notes =
        "dump and get open the store read-only and change nothing on disk; they can run while the\n"
        "game is running; wipe and set refuse to run while a game uses the folder.";
    out << quillo::tools::FormatHelp(help);
}

// Builds the kind and value object that both dump and get print, so the two commands always show
// an entry alike.
nlohmann::ordered_json Entry(const PrefValue& value) {
    nlohmann::ordered_json entry;
    entry["kind"] = quillo::platform::PrefKindName(quillo::platform::KindOf(value));
    // Each case must read the type that belongs to its kind; std::get throws if the variant holds
    // another.
    switch (quillo::platform::KindOf(value)) {
        case PrefKind::Int:
            entry["value"] = std::get<int32_t>(value);
            break;
        case PrefKind::Float:
            // Simply widening the float 0.1 to a double would print 0.10000000149011612, so the
            // value goes through this conversion first.
            entry["value"] = quillo::FloatAsShortestDouble(std::get<float>(value));
            break;
        case PrefKind::Text:
            entry["value"] = std::get<std::string>(value);
            break;
    }
    return entry;
}

// Stored text may hold bytes that are not valid UTF-8. They are replaced in the output, as the
// library would otherwise throw.
std::string Print(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Prints the reason itself when the store does not open, so callers only have to return kFailed on
// null.
std::unique_ptr<PrefsStore> OpenForReading(const std::string& path) {
    std::string error;
    auto store = PrefsStore::OpenReadOnly(path, &error);
    if (!store) std::cerr << "quillo-data: " << error << "\n";
    return store;
}

int Dump(const std::string& path) {
    auto store = OpenForReading(path);
    if (!store) return kFailed;
    // Starts as an empty object, so a store without keys prints {} rather than null.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store->Entries())
        all[key] = Entry(value);
    std::cout << Print(all) << "\n";
    return kOk;
}

int Get(const std::string& path, const std::string& key) {
    auto store = OpenForReading(path);
    if (!store) return kFailed;
    const PrefValue* value = store->Find(key);
    if (!value) {
        std::cerr << "quillo-data: no key " << key << " in " << path << "\n";
        return kFailed;
    }
    std::cout << Print(Entry(*value)) << "\n";
    return kOk;
}

// The store opened for a write, with the data folder's lock held for as long as it lives: a running game
// keeps its own copy of the values and would write its progress back over ours. No store when a game
// holds the folder or the file cannot be written (the reason is on standard error).
struct WritableStore {
    // Members are destroyed in reverse order, so the store goes before the lock is released.
    // Swapping the two would let a game take the folder while the store was still open.
    quillo::platform::DataFolderLock lock;
    std::unique_ptr<PrefsStore> store;
};

WritableStore OpenForWriting(const std::string& dataDir, const std::string& path) {
    WritableStore writable;
    // The lock is taken before the store is opened, so the values read cannot be out of date
    // through a game still writing them.
    writable.lock = quillo::platform::DataFolderLock::Acquire(dataDir);
    // Only a lock held by another process stops the write. Any other state goes on to the open,
    // where a file that cannot be written is caught.
    if (writable.lock.state() == quillo::platform::DataFolderLock::State::HeldByAnother) {
        std::cerr << "quillo-data: Quillo is already running with this data folder; quit it first\n";
        return writable;
    }
    writable.store = PrefsStore::Open(path);
    // A store held only in memory would accept the change and lose it when the tool exits, so it
    // is dropped and the caller sees a null store.
    if (writable.store->inMemory()) {
        std::cerr << "quillo-data: cannot open " << path << " for writing\n";
        writable.store.reset();
    }
    return writable;
}

// Confirmation is checked before the lock and the open, so a wipe without --yes leaves the folder
// untouched and ends as a usage error.
int Wipe(const std::string& dataDir, const std::string& path, bool confirmed) {
    if (!confirmed) {
        std::cerr << "quillo-data: wipe deletes every stored value in " << path
                  << "; run it again with --yes to do so\n";
        return kUsage;
    }
    WritableStore writable = OpenForWriting(dataDir, path);
    if (!writable.store) return kFailed;
    auto& store = writable.store;
    // Counted before the deletion, as the closing message needs the number of keys that were
    // there.
    const size_t count = store->Entries().size();
    // Success needs the flush as well: it is reported only once the store has confirmed both the
    // deletion and the write to disk.
    if (!store->DeleteAll() || !store->Flush()) {
        std::cerr << "quillo-data: the wipe of " << path << " did not complete\n";
        return kFailed;
    }
    std::cout << "wiped " << count << (count == 1 ? " key" : " keys") << " from " << path << "\n";
    return kOk;
}

// The value text as the kind says: a whole number in the 32-bit range, a finite number that a 32-bit
// float holds, or any text.
std::optional<PrefValue> ParseValue(const std::string& kind, const std::string& text, std::string& why) {
    // Text is accepted before the checks below, so an empty string or one with leading spaces is a
    // valid text value.
    if (kind == "text") return PrefValue(text);
    // The number functions would skip a leading space, and for empty text they stop at the
    // terminator, which the end test would take for a complete number.
    if (text.empty() || text.front() == ' ') {
        why = "no number";
        return std::nullopt;
    }
    char* end = nullptr;
    // The conversions set errno on a range error but never clear it, so an old value would look
    // like a failure.
    errno = 0;
    if (kind == "int") {
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // The end test refuses trailing characters, as in "12x", and text with no digits. A long
        // long is wider than the stored type: 2147483648 converts without error and is caught by
        // the comparison with INT32_MAX.
        if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            why = "not a whole number from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX);
            return std::nullopt;
        }
        return PrefValue(static_cast<int32_t>(value));
    }
    if (kind == "float") {
        const float value = std::strtof(text.c_str(), &end);
        // A number such as 1e50 is out of range and sets ERANGE, whereas "inf" and "nan" convert
        // without an error and need the finite test.
        if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) {
            why = "not a finite number in the range of a float";
            return std::nullopt;
        }
        return PrefValue(value);
    }
    why = "the kind is int, float or text, not " + kind;
    return std::nullopt;
}

// Checks value and key before taking the lock, so bad input is a usage error that changes nothing.
// The new value brings its own kind, whatever kind the key had before.
int Set(const std::string& dataDir, const std::string& path, const std::string& key, const std::string& kind,
        const std::string& text) {
    std::string why;
    const std::optional<PrefValue> value = ParseValue(kind, text, why);
    if (!value) {
        std::cerr << "quillo-data: " << kind << " value \"" << text << "\": " << why << "\n";
        return kUsage;
    }
    if (key.empty()) {
        std::cerr << "quillo-data: the key is empty\n";
        return kUsage;
    }
    WritableStore writable = OpenForWriting(dataDir, path);
    if (!writable.store) return kFailed;
    auto& store = writable.store;
    // As with wipe, the change counts as done only after the flush succeeds.
    if (!store->Set(key, *value) || !store->Flush()) {
        std::cerr << "quillo-data: the write of " << key << " to " << path << " did not complete\n";
        return kFailed;
    }
    std::cout << "set " << key << " in " << path << "\n";
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    // Tells an empty folder given as --data-dir= apart from no option at all: the first is refused
    // below, the second gets the default.
    bool dataDirGiven = false;
    bool yes = false;
    std::vector<std::string> words;
    bool optionsEnded = false;
    std::vector<std::string> eventWords;
    bool events = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Everything after "events" but the data folder is that command's.
        if (events && arg != "--data-dir" && arg.rfind("--data-dir=", 0) != 0) {
            // Options such as --yes or -h after "events" also land here, so RunEventsCommand
            // decides about them.
            eventWords.push_back(arg);
            continue;
        }
        // Only the first word can select this command; in "get events" the word is a key.
        if (!events && words.empty() && arg == "events") {
            events = true;
            continue;
        }
        // A negative number is a value, not an option; after "--" everything is a word.
        const bool word = optionsEnded || arg.size() < 2 || arg[0] != '-' ||
                          (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.';
        // So -5, -.5 and a lone dash are words, while a text value such as -x has to come after
        // "--".
        if (word) {
            words.push_back(arg);
        } else if (arg == "--") {
            // Only the first "--" is dropped; a later one is a word like any other.
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            PrintUsage(std::cout);
            return kOk;
        } else if (arg == "--data-dir" || arg.rfind("--data-dir=", 0) == 0) {
            if (arg == "--data-dir") {
                // The increment takes the next argument as the folder, whatever it looks like.
                if (++i == argc) {
                    std::cerr << "quillo-data: --data-dir needs a folder\n";
                    return kUsage;
                }
                dataDir = argv[i];
            } else {
                dataDir = arg.substr(std::string("--data-dir=").size());
            }
            dataDirGiven = true;
        } else if (arg == "--yes") {
            yes = true;
        } else {
            std::cerr << "quillo-data: unknown option " << arg << "\n\n";
            PrintUsage(std::cerr);
            return kUsage;
        }
    }
    if (!dataDirGiven) dataDir = quillo::platform::Resources::DefaultDataDir();
    // Catches both an empty folder from the command line and a platform that offers no default.
    if (dataDir.empty()) {
        std::cerr << "quillo-data: no data folder known; pass --data-dir DIR\n";
        return kUsage;
    }
    const std::string path = PrefsStore::PathIn(dataDir);
    // The store's own reports go to stderr, so that stdout holds only the JSON.
    quillo::platform::Logger log;
    // Set up before any command runs, so reports made while a store opens are caught too. The
    // logger is declared first and so outlives the scope that refers to it.
    const quillo::platform::LogScope logScope(log);
    log.SetConsole(false);
    log.SetSink([](quillo::platform::LogType, std::string_view message) {
        std::cerr << "quillo-data: " << message << "\n";
    });

    // Leaves before the word checks, because this command's arguments were collected in eventWords
    // and words holds nothing for it.
    if (events) return quillo::RunEventsCommand(dataDir, eventWords);
    const std::string command = words.empty() ? "" : words[0];
    // The counts include the command itself: "get KEY" is 2 and "set KEY int 5" is 4, while dump
    // and wipe stand alone.
    const size_t expected = command == "get" ? 2 : command == "set" ? 4 : 1;
    if (command == "dump" || command == "get" || command == "wipe" || command == "set") {
        // --yes is refused for any command but wipe. A wipe without it passes, because Wipe
        // answers that case with its own reminder.
        if (words.size() != expected || (yes && command != "wipe")) {
            std::cerr << "quillo-data: wrong arguments for " << command << "\n\n";
            PrintUsage(std::cerr);
            return kUsage;
        }
        if (command == "dump") return Dump(path);
        if (command == "get") return Get(path, words[1]);
        if (command == "set") return Set(dataDir, path, words[1], words[2], words[3]);
        return Wipe(dataDir, path, yes);
    }
    if (command.empty()) {
        std::cerr << "quillo-data: no command\n\n";
    } else {
        std::cerr << "quillo-data: unknown command " << command << "\n\n";
    }
    PrintUsage(std::cerr);
    return kUsage;
}
