#pragma once
// quillo-data events: the analytics records the game wrote to <data>/analytics.

#include <string>
#include <vector>

namespace quillo {

// words: the arguments after "events". Returns the exit status.
int RunEventsCommand(const std::string& dataDir, const std::vector<std::string>& words);

}  // namespace quillo
