#pragma once
// The addresses of the publisher's terms of use and privacy policy: the stored settings "terms-url"
// and "privacy-url" when set, else the built-in pages.

#include <string>

namespace quillo {

inline constexpr const char* kTermsUrlSetting = "terms-url";
inline constexpr const char* kPrivacyUrlSetting = "privacy-url";
inline constexpr const char* kDefaultTermsUrl = "https://quillo.games/terms";
inline constexpr const char* kDefaultPrivacyUrl = "https://quillo.games/privacy";

std::string TermsOfUseUrl();
std::string PrivacyPolicyUrl();

// Hands an address to the browser of the game's services; false (with a log line) when there is none
// or it refuses.
bool OpenWebPage(const std::string& url);

}  // namespace quillo
