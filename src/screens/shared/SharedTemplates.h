#pragma once
// The template of the shared levels' list, "SharedLevels", built in code; a template already registered
// under the path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}  // namespace quillo::platform

namespace quillo {

void EnsureSharedTemplates(platform::Resources& resources);

}  // namespace quillo
