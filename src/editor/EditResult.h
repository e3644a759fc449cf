#pragma once
// What an editor operation answers: done, or refused with a line saying why (nothing changed then).

#include <string>

namespace quillo::editor {

struct EditResult {
    bool ok = true;
    std::string message;  // why it was refused; empty when done

    static EditResult Done() { return {}; }
    static EditResult Refused(std::string why) { return {false, std::move(why)}; }
};

}  // namespace quillo::editor
