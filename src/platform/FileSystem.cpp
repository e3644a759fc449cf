#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::optional<std::string> ReadText(const std::string& path) {
    std::error_code ec;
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

namespace {
bool WriteDurable(const std::string& path, const char* data, size_t size) {
    const std::string folder = Parent(path);
    if (!folder.empty() && !CreateDirectories(folder)) return false;
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("write failed: " + path + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("write failed: " + path + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("write failed: " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool WriteText(const std::string& path, const std::string& text) {
    return WriteDurable(path, text.data(), text.size());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteDurable(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    stdfs::create_directories(path, ec);
    if (ec && !stdfs::is_directory(path)) {
        Log::Error("create folder failed: " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Remove(const std::string& path) {
    std::error_code ec;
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
    std::sort(names.begin(), names.end());
    return names;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}

}  // namespace quillo::platform::fs
