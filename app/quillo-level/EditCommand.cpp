// quillo-level edit: the editor operations on a level map or scenery file, headless.
#include "EditCommand.h"

#include <cstdio>
#include <optional>
#include <string>

#include "editor/EditOps.h"
#include "editor/LevelEdit.h"
#include "editor/SceneEdit.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"

namespace quillo::tools {
namespace {

int Usage(const char* why) {
    return UsageError("quillo-level edit", why);
}

// The closing line holds because both branches of EditCommand return through here before they
// reach WriteFileAt. Status 2 sets a refusal apart from 1, an unreadable or unwritable file.
int Refuse(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::printf("problem: %s\n", line.c_str());
    std::printf("nothing written\n");
    return 2;
}

}  // namespace

int EditCommand(const std::vector<std::string_view>& args) {
    std::optional<std::string> map, ops, out;
    bool scenery = false;
    for (size_t i = 1; i < args.size(); ++i) {
        // An option that needs a value but stands last fails its own test and, as it starts with
        // "--", ends in the usage error. So does a second positional, since map is already set.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--ops" && hasValue)
            ops = std::string(args[++i]);
        else if (args[i] == "--out" && hasValue)
            out = std::string(args[++i]);
        else if (args[i] == "--scenery")
            scenery = true;
        else if (!map && !args[i].starts_with("--"))
            map = std::string(args[i]);
        else
            return Usage("unknown or incomplete argument");
    }
    if (!map || !ops || !out) return Usage("MAP, --ops and --out are needed");

    const std::optional<std::string> text = platform::fs::ReadText(*map);
    if (!text) {
        std::fprintf(stderr, "quillo-level edit: cannot read %s\n", map->c_str());
        return 1;
    }
    // OPS is the array itself or a file holding it.
    std::string opsText = *ops;
    // The first character that is not blank decides: "  [...]" is taken as inline JSON, "ops.json"
    // is opened as a file. An empty or blank value has no such character and is also tried as a
    // file name.
    const size_t first = opsText.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || opsText[first] != '[') {
        const std::optional<std::string> file = platform::fs::ReadText(*ops);
        if (!file) {
            std::fprintf(stderr, "quillo-level edit: --ops is neither a JSON array nor a readable file\n");
            return 1;
        }
        opsText = *file;
    }

    std::string result;
    if (scenery) {
        auto parsed = ReadLevelData::ParseSceneRecord(*text, *map);
        if (!parsed) return Refuse({parsed.error()});
        editor::SceneEdit edit;
        edit.Load(std::move(parsed.value()), *text);
        if (auto outcome = editor::ApplySceneOps(edit, opsText); !outcome.ok)
            return Refuse({outcome.message});
        // The problems are asked for once, after all operations have run, so the final state is
        // what counts. This has to come before the write, or a faulty result would replace FILE.
        if (auto problems = edit.Problems(*out); !problems.empty()) return Refuse(problems);
        result = edit.SceneText();
    } else {
        auto parsed = ReadLevelData::ParseLevelMapRecord(*text, *map);
        if (!parsed) return Refuse({parsed.error()});
        editor::LevelEdit edit;
        // The map file holds no budget; the thresholds are not judged here.
        edit.Load(std::move(parsed.value()), 0, {0, 0, 0});
        if (auto outcome = editor::ApplyLevelOps(edit, opsText); !outcome.ok)
            return Refuse({outcome.message});
        if (auto problems = edit.Problems(*out); !problems.empty()) return Refuse(problems);
        result = edit.MapText();
    }
    // The single write of the command. MAP was read whole before this point, so FILE may name the
    // same path.
    const platform::WriteOutcome written = platform::WriteFileAt(*out, result);
    if (!written.ok) {
        std::fprintf(stderr, "quillo-level edit: %s\n", written.error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out->c_str());
    return 0;
}

}  // namespace quillo::tools
