#pragma once
// A fresh folder under the system temp folder, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillo::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& child) const { return _path + "/" + child; }

private:
    std::string _path;
};

}  // namespace quillo::test
