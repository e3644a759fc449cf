/*
 * Gives the game plain functions over paths: queries, whole-file reads and writes, folder work and
 * path text. Failures come back as false, an empty optional or a shorter list. Writing is left to
 * WriteFileAt, and its refusal is logged here. IsInsidePath, Parent and Join work on the text
 * alone and do not touch the disk, while FreeName builds on Join and looks at what exists.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileWriter.h"
#include "platform/Log.h"

namespace quillo::platform::fs {
namespace stdfs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return stdfs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return stdfs::is_directory(path, ec);
}

bool IsLink(const std::string& path) {
    std::error_code ec;
    return stdfs::is_symlink(path, ec);
}

std::optional<std::string> ReadText(const std::string& path) {
    std::error_code ec;
    // Turns away folders and devices, which a stream might open without there being file content
    // to read.
    if (!stdfs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool WriteText(const std::string& path, const std::string& text) {
    const WriteOutcome outcome = WriteFileAt(path, text);
    if (!outcome.ok) Log::Error(outcome.error);
    return outcome.ok;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const WriteOutcome outcome =
        WriteFileAt(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!outcome.ok) Log::Error(outcome.error);
    return outcome.ok;
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    stdfs::create_directories(path, ec);
    // An error does not count when the folder is there after all.
    if (ec && !stdfs::is_directory(path)) {
        Log::Error("create folder failed: " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Remove(const std::string& path) {
    std::error_code ec;
    // False also when there was nothing to remove, unlike RemoveAll, which is false on an error
    // only.
    return stdfs::remove(path, ec);
}

bool RemoveAll(const std::string& path) {
    std::error_code ec;
    stdfs::remove_all(path, ec);
    return !ec;
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    stdfs::rename(from, to, ec);
    return !ec;
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = stdfs::directory_iterator(path, ec); !ec && it != stdfs::directory_iterator();
         it.increment(ec))
        names.push_back(it->path().filename().string());
    // A directory yields its entries in no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsInsidePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != path.npos || path.find('\0') != path.npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (path.substr(start, slash == path.npos ? path.npos : slash - start) == "..") return false;
        if (slash == path.npos) return true;
        start = slash + 1;
    }
}

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // "a" and "a/" joined with "b" both give "a/b".
    return a.back() == '/' ? a + b : a + "/" + b;
}

std::string FreeName(const std::string& root, const std::string& stem, const std::string& extension) {
    const auto taken = [&](const std::string& name) {
        std::error_code ec;
        // Looks at the entry itself, so a link whose target is missing still counts as taken.
        const stdfs::file_type type = stdfs::symlink_status(Join(root, name), ec).type();
        return type != stdfs::file_type::not_found && type != stdfs::file_type::none;
    };
    std::string name = stem + extension;
    // With shot.png and shot-2.png present, n = 2 is found taken and n = 3 gives shot-3.png.
    for (int n = 2; taken(name) && n < 100000; ++n)
        name = stem + "-" + std::to_string(n) + extension;
    return name;
}

}  // namespace quillo::platform::fs
