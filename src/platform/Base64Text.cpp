/*
 * Encode packs three bytes into 24 bits and writes them as four 6-bit digits; Decode collects the
 * digits' bits and takes a byte out whenever eight are there.
 */
#include "platform/Base64Text.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace quillo::platform::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each character, or -1.
constexpr std::array<int8_t, 256> Values() {
    // The array starts as zeros, and 0 is the value of "A", so every entry must become -1 before
    // the 64 real ones are set.
    std::array<int8_t, 256> values{};
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kValues = Values();

}  // namespace

std::string Encode(std::string_view data) {
    std::string out;
    out.reserve(4 * ((data.size() + 2) / 3));
    // Going through unsigned char keeps bytes from 0x80 up from turning negative and filling the
    // group's high bits.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(data[i])); };
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Bytes 1, 2, 3 give 0x010203, whose digits 0, 16, 8, 3 are written "AQID".
        const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kAlphabet[(group >> shift) & 63];
    }
    const size_t left = data.size() - i;
    if (left > 0) {
        const uint32_t group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    // Empty text passes and decodes to an empty string, not to none.
    if (compact.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Strips two at most; any other "=" is met among the digits and refused there, having the
    // value -1.
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=')
        ++padding;
    std::string out;
    out.reserve(compact.size() / 4 * 3);
    const size_t digits = compact.size() - padding;
    uint32_t group = 0;
    int bits = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int8_t v = kValues[static_cast<unsigned char>(compact[i])];
        if (v < 0) return std::nullopt;
        group = (group << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // In "QQ==" two digits give 12 bits: one byte, "A", comes out and the last 4 bits are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace quillo::platform::base64
