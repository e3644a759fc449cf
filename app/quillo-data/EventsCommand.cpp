/*
 * Merges the analytics streams of a data folder into one list ordered by time and prints it as
 * text rows or a JSON array. RunEventsCommand checks all arguments before touching the disk, then
 * has ReadStream append each chosen stream to one shared vector, which it filters, sorts and
 * prints. Text gives an empty string for an absent or non-string field, so those later steps need
 * no checks of their own. Finding no stream file is a failure; filters that match nothing are not.
 */
#include "EventsCommand.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "script/ClockText.h"
#include "services/JsonLinesAnalytics.h"

namespace quillo {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// These names are both the accepted --sink values and the file names before .jsonl. Their order
// also decides which record comes first when stamps are equal. The usage text repeats them.
constexpr const char* kStreams[] = {"product", "attribution", "app", "social"};
// Rotated files kept beside each stream, oldest last.
constexpr int kMaxRotated = 9;

// The ordered JSON type keeps a record's members in the order they were written, which the JSON
// output then shows.
struct Record {
    std::string sink;
    nlohmann::ordered_json line;
};

void Usage() {
    std::cerr << "usage: quillo-data [--data-dir DIR] events [--sink product|attribution|app|social] [--name "
                 "NAME]\n"
                 "                   [--since yyyyMMddHHmmss|STAMP] [--json]\n";
}

// Reads one stream's files, oldest first; a line that is not a record (cut short by a crash) is
// skipped and counted.
bool ReadStream(const std::string& folder, const std::string& sink, std::vector<Record>& out) {
    bool any = false;
    std::size_t damaged = 0;
    for (int i = kMaxRotated; i >= 0; --i) {
        // Index 0 is the current file and has no suffix: for "app", 9 gives app.jsonl.9 and 0
        // gives app.jsonl. Gaps in the numbering are skipped.
        const std::string path = folder + "/" + sink + ".jsonl" + (i ? "." + std::to_string(i) : "");
        std::ifstream in(path);
        if (!in) continue;
        // Set once a file opens, even an empty one, so the result means that the stream exists,
        // not that it holds records.
        any = true;
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty()) continue;
            // With exceptions off, a broken line yields a discarded value instead of ending the
            // whole read.
            nlohmann::ordered_json line = nlohmann::ordered_json::parse(text, nullptr, false);
            if (line.is_discarded() || !line.is_object() || !line.contains("name") || !line.contains("ts")) {
                ++damaged;
                continue;
            }
            out.push_back({sink, std::move(line)});
        }
    }
    if (damaged > 0)
        std::cerr << "quillo-data: " << damaged << " damaged line(s) skipped in analytics/" << sink
                  << ".jsonl\n";
    return any;
}

std::string Text(const nlohmann::ordered_json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int RunEventsCommand(const std::string& dataDir, const std::vector<std::string>& words) {
    std::optional<std::string> sink, name, since;
    bool json = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // An option in last place has no value, matches none of the value branches and ends in the
        // error at the bottom.
        const bool hasValue = i + 1 < words.size();
        if (w == "--json") {
            json = true;
        } else if (w == "--sink" && hasValue) {
            sink = words[++i];
            // An unknown stream is refused here, so a typing mistake is not mistaken for a stream
            // without records.
            if (std::none_of(std::begin(kStreams), std::end(kStreams),
                             [&](const char* s) { return *sink == s; })) {
                std::cerr << "quillo-data: no analytics stream " << *sink << "\n";
                Usage();
                return kUsage;
            }
        } else if (w == "--name" && hasValue) {
            name = words[++i];
        } else if (w == "--since" && hasValue) {
            const std::string& t = words[++i];
            // A clock text is converted to a UTC stamp so it can be compared with the ts field.
            // Otherwise at least ten characters with a dash in fifth place are needed, so a bare
            // date such as 2026-12-24 is accepted; the length test also protects the index.
            if (const std::optional<int64_t> millis = ParseClockText(t))
                since = UtcStamp(*millis);
            else if (t.size() >= 10 && t[4] == '-')
                since = t;  // a stamp as the records write it, or its beginning
            else {
                std::cerr
                    << "quillo-data: --since takes yyyyMMddHHmmss (local time) or 2026-12-24T10:00:00Z\n";
                return kUsage;
            }
        } else {
            std::cerr << "quillo-data: events: bad or incomplete argument " << w << "\n";
            Usage();
            return kUsage;
        }
    }
    const std::string folder = dataDir + "/analytics";
    std::vector<Record> records;
    bool any = false;
    for (const char* s : kStreams) {
        if (sink && *sink != s) continue;
        // ReadStream must stand on the left of the ||. The other way round, the first stream found
        // would stop the rest from being read.
        any = ReadStream(folder, s, records) || any;
    }
    if (!any) {
        std::cerr << "quillo-data: no analytics records in " << folder << "\n";
        return kFailed;
    }
    // Stamps are compared as text, which matches time order because their fields run from year to
    // second at fixed widths. A shortened stamp sorts before longer ones that start with it, so
    // --since 2026-12-24 keeps that whole day.
    std::erase_if(records, [&](const Record& r) {
        return (name && Text(r.line, "name") != *name) || (since && Text(r.line, "ts") < *since);
    });
    // The sort is stable, so records with equal stamps keep the order in which they were read: by
    // stream, then older files first.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return Text(a.line, "ts") < Text(b.line, "ts");
    });
    const auto dump = [](const nlohmann::ordered_json& j) {
        // Invalid UTF-8 is replaced, because the library's default is to throw on it. The indent
        // of -1 keeps the parameters on one line.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    if (json) {
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (Record& r : records) {
            nlohmann::ordered_json entry = {{"sink", r.sink}};
            // The stream name goes in first so that it leads the entry; the record's own members
            // follow, and one also called sink would replace it.
            entry.update(r.line);
            all.push_back(std::move(entry));
        }
        std::cout << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return kOk;
    }
    for (const Record& r : records) {
        const auto params = r.line.find("params");
        std::cout << Text(r.line, "ts") << "  " << r.sink << "  " << Text(r.line, "type") << "  "
                  << Text(r.line, "name") << "  " << (params != r.line.end() ? dump(*params) : "{}") << "\n";
    }
    return kOk;
}

}  // namespace quillo
