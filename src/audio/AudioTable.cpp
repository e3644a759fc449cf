/*
 * Turns the audio table's JSON into checked entries. ParseAudioTable reads an entry field by
 * field, passes it through SanitiseAudioInfo and keeps it unless refused; LoadAudioTable does this
 * for the built-in text and for a local one where it exists, then lays the second over the first.
 * Complaints travel with the table as text and are logged once, after the merge.
 */
#include "audio/AudioTable.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SafePath.h"
#include "res/JsonRead.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// A field of the wrong type refuses the entry; a missing one keeps its default.
template <class T>
bool ReadField(const nlohmann::json& entry, const char* name, T& out, std::string& error) {
    // The type of out picks the check at compile time; whatever is neither bool nor float is read
    // as text.
    const auto it = entry.find(name);
    if (it == entry.end()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            error = std::string(name) + " is not true or false";
            return false;
        }
        out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        // Whole numbers count too, so a volume written as 1 is accepted.
        if (!it->is_number()) {
            error = std::string(name) + " is not a number";
            return false;
        }
        out = static_cast<float>(it->get<double>());
    } else {
        if (!it->is_string()) {
            error = std::string(name) + " is not a text";
            return false;
        }
        out = it->get<std::string>();
    }
    return true;
}

// "cfgAudio KEY: WHAT; entry refused"
std::string Refusal(std::string_view key, std::string_view what) {
    std::string text = "cfgAudio ";
    text += key;
    text += ": ";
    text += what;
    text += "; entry refused";
    return text;
}

// A key in both tables takes the whole entry of from: a local entry without an interval gets the
// default 0, not the shipped interval.
void Merge(AudioTable& into, AudioTable from) {
    for (auto& [key, info] : from.entries)
        into.entries[key] = std::move(info);
    into.problems.insert(into.problems.end(), from.problems.begin(), from.problems.end());
}

}  // namespace

std::optional<std::string> SanitiseAudioInfo(std::string_view key, AudioInfo& info, bool& refused) {
    refused = false;
    const std::string name = "cfgAudio " + std::string(key) + ": ";
    // The path is checked first, as a refused entry needs no clamping. The empty test comes before
    // front(), which needs at least one character.
    if (info.file.empty() || !platform::IsSafeRelativePath(info.file) || info.file.front() == '/') {
        refused = true;
        return name + "the clip path \"" + info.file + "\" does not lie inside the assets; entry refused";
    }
    std::string changed;
    // A volume of 1.5 becomes 1 and -0.2 becomes 0. NaN is neither below 0 nor above 1, so
    // isfinite is tested apart; such a value gives full volume.
    if (!std::isfinite(info.volume) || info.volume < 0.0f || info.volume > 1.0f) {
        const float was = info.volume;
        info.volume = std::isfinite(was) ? std::clamp(was, 0.0f, 1.0f) : 1.0f;
        changed = "volume " + std::to_string(was) + " set to " + std::to_string(info.volume);
    }
    // An infinite interval would put readyAt at infinity in AudioMgr and silence the key after one
    // play.
    if (!std::isfinite(info.interval) || info.interval < 0.0f) {
        const float was = info.interval;
        info.interval = 0.0f;
        changed += (changed.empty() ? "" : ", ") + ("interval " + std::to_string(was) + " set to 0");
    }
    if (changed.empty()) return std::nullopt;
    return name + changed;
}

AudioTable ParseAudioTable(std::string_view text) {
    AudioTable table;
    JsonParse parsed = ParseJsonText(text);
    if (!parsed.value) {
        table.problems.push_back("cfgAudio: " + parsed.error);
        return table;
    }
    if (!parsed.value->is_object()) {
        table.problems.push_back("cfgAudio: the table is not an object of sound keys");
        return table;
    }
    for (const auto& [key, entry] : parsed.value->items()) {
        if (!entry.is_object()) {
            table.problems.push_back(Refusal(key, "the entry is not an object"));
            continue;
        }
        AudioInfo info;
        std::string error;
        // The chain stops at the first bad field, so error names that one; the remaining entries
        // are still read.
        if (!ReadField(entry, "file", info.file, error) || !ReadField(entry, "volume", info.volume, error) ||
            !ReadField(entry, "interval", info.interval, error) ||
            !ReadField(entry, "load", info.load, error)) {
            table.problems.push_back(Refusal(key, error));
            continue;
        }
        bool refused = false;
        // A problem does not mean refusal: a clamped entry is reported and kept.
        if (auto problem = SanitiseAudioInfo(key, info, refused)) table.problems.push_back(*problem);
        if (!refused) table.entries[key] = std::move(info);
    }
    return table;
}

AudioTable LoadAudioTable() {
    auto& resources = GameContext::Current().Runtime().resources();
    AudioTable table;
    if (auto builtin = resources.LoadBuiltinText(kAudioTablePath)) {
        table = ParseAudioTable(*builtin);
    } else {
        table.problems.push_back("cfgAudio: the built-in table is missing");
    }
    if (auto local = resources.LoadLocalText(std::string(kAudioTablePath) + ".json"))
        Merge(table, ParseAudioTable(*local));
    for (const std::string& problem : table.problems)
        platform::Log::Warning(problem);
    return table;
}

}  // namespace quillo
