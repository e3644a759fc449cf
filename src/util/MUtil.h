#pragma once
// Small shared helpers: local files of the running app version, countdown texts, loose value
// conversions and scoped names.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/TypeName.h"

namespace quillo::MUtil {

namespace File {
// data folder + "/" + app version + "/" + file: where every local file of this app version lives; empty
// for a name that would leave that folder.
std::string GetPersistentPath(std::string_view file);
bool IsExistsByLocal(std::string_view file);
// The text or bytes of a local file (a path relative to the version's data folder); none when the
// file is missing or unreadable, or refused as Resources::LoadLocalText refuses it.
std::optional<std::string> ReadLocalText(std::string_view file);
std::optional<std::vector<uint8_t>> ReadFile(std::string_view file);
// Full paths. The folders up to the last "/" are created; the file is replaced as a whole (durably:
// a failed write leaves the old content). False, with the reason logged, on failure.
bool WriteFile(const std::string& path, const std::string& text);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Deletes a file if it exists. False only when an existing file could not be deleted.
bool DeleteFile(const std::string& path);
// Moves the tree under src into dest: dest is created if missing; every file directly in src replaces
// a file of the same name in dest; then each subfolder of src moves into the subfolder of the same
// name in dest. The emptied folders of src stay. False when src is not a folder or anything failed to
// move (everything else is still moved).
bool MoveDirectory(const std::string& src, const std::string& dest);
}  // namespace File

namespace Helper {
// Whether the network can be reached. The desktop has no mobile-data state to ask, so it answers true
// unless SetNetworkReachability said otherwise (tests use that to take the offline paths).
bool IsNetworkReachability();
void SetNetworkReachability(bool reachable);

// Countdown texts. Parts have at least two digits: h = seconds / 3600, m = seconds % 3600 / 60,
// s = seconds % 60. Without showHours: mm:ss with the minutes counted in total (h * 60 + m). With
// showHours: hh:mm:ss, except that with shortForm below one hour it is mm:ss. Negative times are
// written as "-" and the text of their magnitude.
std::string FormatTimer(int64_t seconds, bool showHours, bool shortForm);
std::string FormatTimerH(int64_t seconds, bool shortForm = false);
// Minutes and seconds; shortForm has no effect.
std::string FormatTimerM(int64_t seconds, bool shortForm = false);
// Beyond 86399 seconds either way: days, "d ", the remaining hours and "h" ("1d 1h"); else hh:mm:ss.
std::string FormatTimerD(int64_t seconds);
// hh:mm from one hour up, else mm:ss.
std::string FormatTimeHHMMOrMMSS(int64_t seconds);
}  // namespace Helper

namespace Object {
// Loose reads of a value of unknown type. An empty value gives false, "" or 0.
// A bool as is, a number when it is not zero, a text when it reads "true" in any letter case.
bool AsBool(const std::any& value);
// Text as is; booleans, whole numbers and floating-point numbers in their text form; other types "".
std::string AsString(const std::any& value);
// A whole number of any integer type (in int range), or a floating-point number with no fraction;
// anything else gives 0.
int AsInt(const std::any& value);
}  // namespace Object

// T's fully qualified name followed by method: the scoped key of a member.
template <class T>
std::string Name(std::string_view method) {
    std::string out(TypeName<T>());
    out.append(method);
    return out;
}

}  // namespace quillo::MUtil
