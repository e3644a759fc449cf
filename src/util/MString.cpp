/*
 * Supplies the builder's float formatting and the access to its shared buffers in the game
 * context.
 */
#include "util/MString.h"

#include <charconv>

#include "platform/FloatChars.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
struct StringExtendBuffer {
    StringExtendBuffer() { text.reserve(MString::kInitialCapacity); }
    std::string text;
};
}  // namespace

void detail::AppendFloat(std::string& out, double value, bool single) {
    // single selects the float digits: 0.1f widened to double would otherwise come out as
    // 0.10000000149011612, not 0.1.
    char digits[64];
    auto result = single ? fchars::ToChars(digits, digits + sizeof digits, static_cast<float>(value))
                         : fchars::ToChars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

MString& MString::I() {
    return GameContext::Current().Get<MString>().Clear();
}

std::string StringExtend::Append(std::string_view a, std::string_view b) {
    std::string& buffer = GameContext::Current().Get<StringExtendBuffer>().text;
    buffer.clear();
    buffer.append(a);
    buffer.append(b);
    // Returned as a copy, so the next call can reuse the buffer.
    return buffer;
}

}  // namespace quillo
