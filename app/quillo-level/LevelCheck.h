#pragma once
// The checks behind "quillo-level check": every table, constant file, level map and scenery file of an
// assets folder, and the references between them.

#include <string>
#include <vector>

namespace quillo::tools {

struct CheckReport {
    std::vector<std::string> summary;   // one line per table or kind of file
    std::vector<std::string> problems;  // one line per problem
    std::vector<std::string> warnings;  // one line per doubtful setting; the check still passes
};

CheckReport CheckAssets(const std::string& assetsDir);

}  // namespace quillo::tools
