#pragma once
// File access for the game. Writes go through WriteFileAt (FileWriter.h): durable (a temporary file,
// synced, then renamed over the old one, so a crash leaves either the old or the new content) and never
// through a link in place of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform::fs {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Whether path itself is a symbolic link (not followed).
bool IsLink(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
// Creates the folders up to the file, then writes it whole. False (with a logged reason) on failure.
bool WriteText(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);
bool RemoveAll(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
std::vector<std::string> ListDirectory(const std::string& path);
// Whether path is relative and stays inside the folder it is taken from: not empty, no leading "/", no
// ".." part, no backslash and no NUL. Paths that come from data files are checked with it.
bool IsInsidePath(std::string_view path);
// The folder part of a path ("a/b/c.txt" -> "a/b"), empty when there is none.
std::string Parent(const std::string& path);
std::string Join(const std::string& a, const std::string& b);
// stem + extension, or stem-2 + extension, stem-3 + extension ... : the first that does not exist below
// root. Names a new file without replacing one (screenshots taken within the same second).
std::string FreeName(const std::string& root, const std::string& stem, const std::string& extension);

}  // namespace quillo::platform::fs
