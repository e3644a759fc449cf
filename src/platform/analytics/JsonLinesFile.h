#pragma once
// Append-only files of one record a line, kept in a folder below the data folder: the desktop's
// analytics logs. Every line goes to its file with a single write(2) on an O_APPEND descriptor, so a
// reader never sees half of one line glued to another; a line cut short by a crash is closed with a
// newline before the next one is added. A file that would grow past rotateBytes is renamed to
// "<name>.1" (older ones to .2, .3, …; the oldest beyond `keep` is dropped) and a fresh one begun. A
// full disk drops the line and warns once. Folders and files are opened without following links.

#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quillo::platform {

class JsonLinesFile {
public:
    struct Options {
        std::size_t rotateBytes = 1 << 20;
        int keep = 3;
        // The write call (tests put a full disk here).
        std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    };

    // folder is a relative path below root ("analytics"), made when missing.
    JsonLinesFile(std::string root, std::string folder);
    JsonLinesFile(std::string root, std::string folder, Options options);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends line and a newline to "<folder>/<file>". file is a plain name of letters, digits, '_',
    // '-' and '.'. False when the line was dropped (bad name, no folder, full disk).
    bool Append(std::string_view file, std::string_view line);

    // Lines dropped so far.
    std::size_t dropped() const { return _dropped; }

private:
    struct Open {
        int fd = -1;
        off_t size = 0;
        bool needsNewline = false;  // the file ends in a cut line
    };
    bool OpenFolder();
    Open* OpenFile(const std::string& file);
    void Rotate(const std::string& file, Open& open);
    ssize_t Write(int fd, const void* data, std::size_t size);
    void Drop(std::string_view why);

    std::string _root;
    std::string _folder;
    Options _options;
    int _dirFd = -1;
    std::map<std::string, Open> _files;
    std::size_t _dropped = 0;
    bool _warned = false;
};

}  // namespace quillo::platform
