#pragma once
// Rules for relative paths that come from data (resource paths, sprite names): they must stay inside
// the folder they are read from.

#include <string>
#include <string_view>

namespace quillo::platform {

// A relative path with no ".." element, no backslash and no NUL: joined to a folder it names something
// under that folder (links aside, see ResolvesInside).
bool IsSafeRelativePath(std::string_view path);

// Whether path, with every link followed, lies inside folder (also resolved). False when either
// cannot be resolved.
bool ResolvesInside(const std::string& folder, const std::string& path);

}  // namespace quillo::platform
