/*
 * Keeps two play settings directly in the preference store, checking the run speed both when
 * reading and when writing.
 */
#include "economy/Settings.h"

#include "datacenter/PlayerPrefsOperator.h"
#include "events/EventMgr.h"

namespace quillo {

std::int32_t Settings::RunSpeed() {
    const std::int32_t stored = PlayerPrefsOperator::GetInt(kRunSpeedKey, 1);
    return IsRunSpeed(stored) ? stored : 1;
}

void Settings::SetRunSpeed(std::int32_t speed) {
    PlayerPrefsOperator::Set(kRunSpeedKey, IsRunSpeed(speed) ? speed : std::int32_t{1});
}

std::int32_t Settings::NextRunSpeed(std::int32_t speed) {
    switch (speed) {
        case 1:
            return 2;
        case 2:
            return 4;
        // Takes 4 back to 1, and any unknown speed too.
        default:
            return 1;
    }
}

std::string Settings::RunSpeedLabel(std::int32_t speed) {
    return std::to_string(IsRunSpeed(speed) ? speed : 1) + "\xC3\x97";
}

bool Settings::ColourMarks() {
    return PlayerPrefsOperator::GetBool(kColourMarksKey, true);
}

void Settings::SetColourMarks(bool shown) {
    // With no key stored the getter already answers true, so the Find test lets a first explicit
    // true still be written and announced.
    if (shown == ColourMarks() && PlayerPrefsOperator::Store().Find(kColourMarksKey)) return;
    PlayerPrefsOperator::Set(kColourMarksKey, std::int32_t{shown ? 1 : 0});
    EventMgr::Emit(kColourMarksChanged);
}

}  // namespace quillo
