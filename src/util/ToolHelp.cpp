/*
 * Lays out a command-line tool's help text and prints its usage errors. FormatHelp goes from the
 * synopsis to the notes and leaves out empty optional parts; AppendEntries and AppendIndented
 * shape the command and option lists.
 */
#include "util/ToolHelp.h"

#include <cstdio>
#include <cstring>

namespace quillo::tools {
namespace {

constexpr std::string_view kTextIndent = "      ";

void AppendIndented(std::string& out, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Blank lines get no indent, so no trailing spaces appear. A newline at the end of text
        // adds no extra line.
        if (end > start) {
            out += kTextIndent;
            out.append(text, start, end - start);
        }
        out += '\n';
        start = end + 1;
    }
}

void AppendEntries(std::string& out, std::string_view title, const std::vector<HelpEntry>& entries) {
    if (entries.empty()) return;
    out += '\n';
    out += title;
    out += ":\n";
    for (const HelpEntry& entry : entries) {
        out += "  ";
        out += entry.usage;
        out += '\n';
        AppendIndented(out, entry.text);
    }
}

}  // namespace

std::string FormatHelp(const ToolHelp& help) {
    std::string out;
    const std::string lead = "Usage: ";
    for (size_t i = 0; i < help.synopsis.size(); ++i) {
        // Later synopsis lines start with seven spaces, the width of "Usage: ", so the tool names
        // line up.
        out += i == 0 ? lead : std::string(lead.size(), ' ');
        out += help.tool;
        if (!help.synopsis[i].empty()) out += ' ' + help.synopsis[i];
        out += '\n';
    }
    out += std::string(lead.size(), ' ');
    out += help.tool;
    out += " --help\n";
    if (!help.summary.empty()) out += '\n' + help.summary + '\n';
    AppendEntries(out, "Commands", help.commands);
    AppendEntries(out, "Options", help.options);
    if (!help.exitStatus.empty()) out += "\nExit status: " + help.exitStatus + '\n';
    if (!help.notes.empty()) out += '\n' + help.notes + '\n';
    return out;
}

int UsageError(std::string_view tool, std::string_view why) {
    // The views may lack a terminating zero, so their lengths are passed as precisions, which
    // printf takes as int.
    std::fprintf(stderr, "%.*s: %.*s (see %.*s --help)\n", static_cast<int>(tool.size()), tool.data(),
                 static_cast<int>(why.size()), why.data(), static_cast<int>(tool.size()), tool.data());
    return kUsageExit;
}

bool HasOptionValue(int argc, char** argv, int i) {
    // The bounds test must come first. "--out --force" leaves --out without a value, but "-5"
    // counts as one.
    return i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0;
}

}  // namespace quillo::tools
