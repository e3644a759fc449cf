#pragma once
// Base64 (the standard alphabet, with padding) in plain C++, for the build that has no OpenSSL. It reads
// and writes the same text as the OpenSSL-based functions of platform/Crypto.h.

#include <optional>
#include <string>
#include <string_view>

namespace quillo::platform::base64 {

std::string Encode(std::string_view data);
// None when the text is not base64: white space anywhere is skipped; the rest must be whole groups of
// four characters with "=" padding only at the end.
std::optional<std::string> Decode(std::string_view text);

}  // namespace quillo::platform::base64
