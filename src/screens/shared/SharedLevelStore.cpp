/*
 * Lists shared levels from JSON records in one folder under the data directory, and raises the
 * stars kept in a record. Both paths read through ReadRecord, so a record that fails one of its
 * checks is neither listed nor rewritten. A bad record does not stop a listing: its reason is
 * logged and returned beside the good ones.
 */
#include "screens/shared/SharedLevelStore.h"

#include <algorithm>
#include <optional>

#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"
#include "res/JsonRead.h"

namespace quillo {
namespace {

// The entry is set only when all checks passed; otherwise the error holds the reason, without the
// file's name, which the callers put in front.
struct RecordRead {
    std::optional<SharedLevelEntry> entry;
    std::string error;
};

RecordRead ReadRecord(const std::string& dataDir, const std::string& file) {
    RecordRead result;
    const std::string path = platform::fs::Join(dataDir, file);
    // A link is refused even when it leads to a proper file.
    if (platform::fs::IsLink(path) || !platform::fs::Exists(path) || platform::fs::IsDirectory(path)) {
        result.error = "not a regular file";
        return result;
    }
    const std::optional<std::string> text = platform::fs::ReadText(path);
    if (!text) {
        result.error = "cannot be read";
        return result;
    }
    // Checked before parsing, so a longer text never reaches the parser or the decoder; one of
    // exactly the limit passes.
    if (text->size() > kMaxSharedRecordBytes) {
        result.error = "larger than " + std::to_string(kMaxSharedRecordBytes) + " bytes";
        return result;
    }
    JsonParse parsed = ParseJsonText(*text);
    if (!parsed.value) {
        result.error = parsed.error;
        return result;
    }
    const nlohmann::json& record = *parsed.value;
    if (!record.is_object() || !record.contains("code") || !record["code"].is_string()) {
        result.error = "has no \"code\" text";
        return result;
    }
    // A record without "stars" counts as 0.
    std::int32_t stars = 0;
    if (record.contains("stars")) {
        const nlohmann::json& value = record["stars"];
        // 3 passes, while 3.0 and "3" are refused. The range is checked in 64 bits, before
        // narrowing: 4294967297 would turn into 1 in 32 bits.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 3) {
            result.error = "\"stars\" is not a whole number from 0 to 3";
            return result;
        }
        stars = value.get<std::int32_t>();
    }
    const std::string code = record["code"].get<std::string>();
    ShareCodeDecoding decoded = DecodeShareCode(code);
    if (!decoded.level) {
        result.error = "its code does not read: " + decoded.error;
        return result;
    }
    result.entry = SharedLevelEntry{file, code, std::move(*decoded.level), stars};
    return result;
}

// Records are the .json files; hidden files (an editor's backup, say) are none.
bool IsRecordName(const std::string& name) {
    // "a.json" is a record; ".json", ".a.json" and "a.JSON" are not.
    constexpr std::string_view kExtension = ".json";
    return name.size() > kExtension.size() && name.ends_with(kExtension) && name.front() != '.';
}

}  // namespace

std::string SharedLevelRecordText(std::string_view code, std::int32_t stars) {
    // The ordered type writes the keys as inserted, "code" before "stars".
    nlohmann::ordered_json record;
    record["code"] = std::string(code);
    record["stars"] = stars;
    return record.dump(2) + "\n";
}

SharedLevelListing ListSharedLevels(const std::string& dataDir) {
    SharedLevelListing listing;
    const std::string folder = platform::fs::Join(dataDir, std::string(kSharedLevelsFolder));
    // A folder that does not exist is an empty listing, with no warning.
    if (!platform::fs::IsDirectory(folder)) return listing;
    for (const std::string& name : platform::fs::ListDirectory(folder)) {
        if (!IsRecordName(name)) continue;
        // Relative to the data directory, the form KeepSharedStars takes, so a listed entry's file
        // can be passed back to it.
        const std::string file = std::string(kSharedLevelsFolder) + "/" + name;
        RecordRead read = ReadRecord(dataDir, file);
        if (read.entry) {
            listing.levels.push_back(std::move(*read.entry));
            continue;
        }
        std::string line = "shared levels: " + file + " is skipped: " + read.error;
        platform::Log::Warning(line);
        listing.skipped.push_back(std::move(line));
    }
    return listing;
}

SharedStarsOutcome KeepSharedStars(const std::string& dataDir, const std::string& file, std::int32_t stars) {
    SharedStarsOutcome outcome;
    RecordRead read = ReadRecord(dataDir, file);
    if (!read.entry) {
        outcome.error = file + " " + read.error;
        return outcome;
    }
    // From here ok means the record is sound, even if nothing needs writing; only a failed write
    // takes it back.
    outcome.ok = true;
    // With 2 stored, a result of 5 is clamped to 3 and written; a result of 2 or 1 returns ok with
    // improved left unset.
    stars = std::clamp(stars, 0, 3);
    if (stars <= read.entry->stars) return outcome;
    // The text is built anew from the code and the new stars, so the written record has just those
    // two fields.
    const platform::WriteOutcome written =
        platform::WriteFileUnder(dataDir, file, SharedLevelRecordText(read.entry->code, stars));
    if (!written.ok) {
        outcome.ok = false;
        outcome.error = written.error;
        return outcome;
    }
    outcome.improved = true;
    return outcome;
}

}  // namespace quillo
