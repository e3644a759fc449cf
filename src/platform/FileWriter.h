#pragma once
// The one way the game writes a file of its own (screenshots today; editor saves, downloads,
// notifications and analytics as they come). A link planted in the data folder cannot redirect a write:
// below the folder the caller trusts, every folder on the way must be a real folder (opened with
// O_NOFOLLOW, created when missing), the bytes go to a fresh temporary file in that folder (O_EXCL |
// O_NOFOLLOW), are synced, and the temporary file is renamed over the target, which must not be a link
// itself. A crash leaves the old content or the new one, never a mix.

#include <string>
#include <string_view>

namespace quillo::platform {

struct WriteOutcome {
    bool ok = false;
    std::string error;  // when not ok: what refused the write, with the path
};

// Writes bytes to root/relative. root is the folder the caller trusts (the data folder the player
// chose, or the folder of a path given on the command line); it is created when missing and may itself
// be reached through a link. relative is a path below it without "..", "." or empty parts.
WriteOutcome WriteFileUnder(const std::string& root, std::string_view relative, std::string_view bytes);

// Moves the regular file root/from to root/to by one rename, so a reader sees the old file or the new
// one. The folders on both ways follow the same rules as a write (the target's are made when missing);
// the target must be missing or a regular file. Both paths are below root, as for WriteFileUnder.
WriteOutcome MoveFileUnder(const std::string& root, std::string_view from, std::string_view to);

// The same for a whole path: its folder is the trusted root, its last part the file.
WriteOutcome WriteFileAt(const std::string& path, std::string_view bytes);

}  // namespace quillo::platform
