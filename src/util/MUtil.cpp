/*
 * Implements helpers for local files, countdown texts and loose reads of std::any values. The File
 * functions that take a bare file name let the runtime's resources resolve it, while those that
 * write, delete or move act on the path they are given. The time texts are built from a sign and
 * an unsigned magnitude, which Magnitude separates first. The Object readers try the possible held
 * types in turn through Integer, Floating and Text, and fall back to a neutral value when none
 * fits.
 */
#include "util/MUtil.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::MUtil {
namespace fs = platform::fs;

// ---------------------------------------------------------------------------------------------- File

std::string File::GetPersistentPath(std::string_view file) {
    return GameContext::Current().Runtime().resources().PersistentPath(file).value_or(std::string());
}

bool File::IsExistsByLocal(std::string_view file) {
    const auto path = GameContext::Current().Runtime().resources().PersistentPath(file);
    // A name that resolves to no path counts as a file that does not exist.
    return path && fs::Exists(*path);
}

std::optional<std::string> File::ReadLocalText(std::string_view file) {
    return GameContext::Current().Runtime().resources().LoadLocalText(file);
}

std::optional<std::vector<uint8_t>> File::ReadFile(std::string_view file) {
    // Bytes take the same route as text, so the same names are refused; each char then becomes the
    // byte with the same bits.
    auto text = ReadLocalText(file);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool File::WriteFile(const std::string& path, const std::string& text) {
    return fs::WriteText(path, text);
}

bool File::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return fs::WriteBytes(path, bytes);
}

bool File::DeleteFile(const std::string& path) {
    // A missing path already counts as deleted. A folder is left in place and also gives true,
    // since only files are handled here.
    if (!fs::Exists(path) || fs::IsDirectory(path)) return true;
    return fs::Remove(path);
}

bool File::MoveDirectory(const std::string& src, const std::string& dest) {
    if (!fs::IsDirectory(src)) {
        platform::Log::Error("MoveDirectory: no such folder " + src);
        return false;
    }
    if (!fs::IsDirectory(dest) && !fs::CreateDirectories(dest)) return false;
    bool ok = true;
    // Subfolders are set aside here and moved after the files of this level.
    std::vector<std::string> folders;
    for (const std::string& name : fs::ListDirectory(src)) {
        std::string from = fs::Join(src, name);
        if (fs::IsDirectory(from)) {
            folders.push_back(name);
            continue;
        }
        std::string to = fs::Join(dest, name);
        // An old file is removed to make room for the rename. If that fails, the source file stays
        // where it is and the loop goes on with the next name.
        if (fs::Exists(to) && !fs::IsDirectory(to) && !fs::Remove(to)) {
            ok = false;
            continue;
        }
        if (!fs::Rename(from, to)) ok = false;
    }
    // The recursive call stands left of the &&, so it runs even when ok is already false; the
    // other way round, one failure would leave the remaining folders unmoved.
    for (const std::string& name : folders)
        ok = MoveDirectory(fs::Join(src, name), fs::Join(dest, name)) && ok;
    return ok;
}

// -------------------------------------------------------------------------------------------- Helper
namespace {
struct NetworkState {
    bool reachable = true;
};

// The magnitude of seconds, and the sign text to put in front of it.
uint64_t Magnitude(int64_t seconds, const char*& sign) {
    sign = seconds < 0 ? "-" : "";
    // The subtraction is done unsigned because negating the lowest int64_t would overflow. For -5
    // it gives 5, and for the lowest value 9223372036854775808.
    return seconds < 0 ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
}
}  // namespace

bool Helper::IsNetworkReachability() {
    return GameContext::Current().Get<NetworkState>().reachable;
}

void Helper::SetNetworkReachability(bool reachable) {
    GameContext::Current().Get<NetworkState>().reachable = reachable;
}

std::string Helper::FormatTimer(int64_t seconds, bool showHours, bool shortForm) {
    const char* sign;
    uint64_t total = Magnitude(seconds, sign);
    uint64_t h = total / 3600, m = total % 3600 / 60, s = total % 60;
    // With 3725 seconds, h is 1, m is 2 and s is 5: "62:05" without hours, "01:02:05" with them.
    // Minutes may grow past two digits, as 02 is only a minimum width.
    if (!showHours || (shortForm && h == 0)) return fmt::format("{}{:02}:{:02}", sign, h * 60 + m, s);
    return fmt::format("{}{:02}:{:02}:{:02}", sign, h, m, s);
}

std::string Helper::FormatTimerH(int64_t seconds, bool shortForm) {
    return FormatTimer(seconds, true, shortForm);
}

std::string Helper::FormatTimerM(int64_t seconds, bool /*shortForm*/) {
    return FormatTimer(seconds, false, false);
}

std::string Helper::FormatTimerD(int64_t seconds) {
    const char* sign;
    uint64_t total = Magnitude(seconds, sign);
    // 200000 seconds are 2 days and 27200 seconds over, which gives "2d 7h"; the minutes left over
    // are dropped.
    if (total > 86399) return fmt::format("{}{}d {}h", sign, total / 86400, total % 86400 / 3600);
    // The signed seconds go in, not total, so that FormatTimer writes the sign itself.
    return FormatTimer(seconds, true, false);
}

std::string Helper::FormatTimeHHMMOrMMSS(int64_t seconds) {
    const char* sign;
    uint64_t total = Magnitude(seconds, sign);
    // The text does not say which form it is: 5400 seconds and 90 seconds both read "01:30".
    if (total >= 3600) return fmt::format("{}{:02}:{:02}", sign, total / 3600, total % 3600 / 60);
    return fmt::format("{}{:02}:{:02}", sign, total / 60, total % 60);
}

// -------------------------------------------------------------------------------------------- Object
namespace {
// A whole number held in value, if it holds one of the integer types.
std::optional<long long> Integer(const std::any& value) {
    // The pointer form of any_cast matches the exact held type and gives null otherwise, without
    // converting, so each integer type needs its own test.
    if (auto* v = std::any_cast<int>(&value)) return *v;
    if (auto* v = std::any_cast<long>(&value)) return *v;
    if (auto* v = std::any_cast<long long>(&value)) return *v;
    if (auto* v = std::any_cast<short>(&value)) return *v;
    if (auto* v = std::any_cast<signed char>(&value)) return *v;
    if (auto* v = std::any_cast<unsigned char>(&value)) return *v;
    if (auto* v = std::any_cast<unsigned short>(&value)) return *v;
    if (auto* v = std::any_cast<unsigned int>(&value)) return *v;
    if (auto* v = std::any_cast<unsigned long>(&value)) {
        if (*v > static_cast<unsigned long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(*v);
    }
    if (auto* v = std::any_cast<unsigned long long>(&value)) {
        if (*v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(*v);
    }
    return std::nullopt;
}

std::optional<double> Floating(const std::any& value) {
    if (auto* v = std::any_cast<double>(&value)) return *v;
    if (auto* v = std::any_cast<float>(&value)) return *v;
    return std::nullopt;
}

std::optional<std::string_view> Text(const std::any& value) {
    // The view points into the string held by value, so it must not outlive that std::any or a
    // change to it.
    if (auto* v = std::any_cast<std::string>(&value)) return std::string_view(*v);
    if (auto* v = std::any_cast<std::string_view>(&value)) return *v;
    // A null pointer counts as empty text, because a string_view must not be built from null.
    if (auto* v = std::any_cast<const char*>(&value)) return *v ? std::string_view(*v) : std::string_view();
    return std::nullopt;
}
}  // namespace

bool Object::AsBool(const std::any& value) {
    if (auto* b = std::any_cast<bool>(&value)) return *b;
    if (auto i = Integer(value)) return *i != 0;
    if (auto d = Floating(value)) return *d != 0.0;
    auto text = Text(value);
    // The length test keeps the indexing below in range and rules out longer texts such as "true
    // ".
    if (!text || text->size() != 4) return false;
    constexpr std::string_view expected = "true";
    for (size_t i = 0; i < expected.size(); ++i) {
        char c = (*text)[i];
        // Only the ASCII capitals are folded, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

std::string Object::AsString(const std::any& value) {
    if (auto text = Text(value)) return std::string(*text);
    if (auto* b = std::any_cast<bool>(&value)) return *b ? "true" : "false";
    if (auto i = Integer(value)) return std::to_string(*i);
    if (auto d = Floating(value)) return fmt::format("{}", *d);
    return {};
}

int Object::AsInt(const std::any& value) {
    if (auto i = Integer(value)) {
        // Out of range gives 0 instead of a wrapped number: 3000000000 reads as 0.
        if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(*i);
    }
    if (auto d = Floating(value)) {
        // Infinity equals its own trunc, so it needs the isfinite test. 3.0 passes and reads as 3,
        // while 3.5 gives 0.
        if (!std::isfinite(*d) || std::trunc(*d) != *d) return 0;
        // This must come before the cast, since converting a double outside the int range is
        // undefined behaviour.
        if (*d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(*d);
    }
    return 0;
}

}  // namespace quillo::MUtil
