/*
 * Looks up the two page addresses, with the built-in ones as defaults, and hands an address to the
 * browser held by the current game scope's services.
 */
#include "screens/settings/SettingLinks.h"

#include "datacenter/PlayerPrefsOperator.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Browser.h"
#include "platform/Log.h"

namespace quillo {

std::string TermsOfUseUrl() {
    return PlayerPrefsOperator::GetString(kTermsUrlSetting, kDefaultTermsUrl);
}

std::string PrivacyPolicyUrl() {
    return PlayerPrefsOperator::GetString(kPrivacyUrlSetting, kDefaultPrivacyUrl);
}

bool OpenWebPage(const std::string& url) {
    platform::IBrowser* browser = GameScope::Current().Services().browser;
    if (!browser) {
        platform::Log::Warning("settings: no browser is set up to open " + url);
        return false;
    }
    // Both ways of failing log the address, so a button handler can ignore the result.
    if (browser->OpenUrl(url)) return true;
    platform::Log::Warning("settings: the page was not opened: " + url);
    return false;
}

}  // namespace quillo
