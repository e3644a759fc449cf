/*
 * Turns the typed fields of a GM command into changes to the player's bag and levels, and takes
 * single steps of level and energy. SetDate parses with ParseField, checks the range and only then
 * writes through DB; a refused field goes through Reject, which logs and yields false. On either
 * outcome the command's type goes to onSelected, if one is set. LevelUp and LevelDown need no
 * parsing and test MaxLv alone before moving the three level values.
 */
#include "gm/GMController.h"

#include <charconv>

#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/PropID.h"
#include "economy/User.h"
#include "platform/Log.h"

namespace quillo {

// A row's position must equal its GMType value (0, 1, 2), because the dialog uses the number
// SetDate sends to onSelected as a row index.
const std::vector<GMInfo>& GMController::GameInfo() {
    static const std::vector<GMInfo> kInfo{
        {GMType::Prop, "道具", "改变道具数量, Money = 0, Energy = 1, Star = 2, Track = 3, ", 0, 0, "ID",
         "Count"},
        {GMType::Level, "普通关卡", "设置关卡", 0, 0, "Level", ""},
        {GMType::EndlessLv, "无尽关卡", "设置关卡", 0, 0, "Level", ""},
    };
    return kInfo;
}

std::optional<std::int32_t> GMController::ParseField(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;  // from_chars takes a minus only
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Stopping short of end means trailing characters, so "12a" is refused; a number too large for
    // int32 comes back as an error in ec.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

bool GMController::Reject() {
    platform::Log::Error(std::string(kBadInput));
    return false;
}

bool GMController::SetDate(GMType type, std::string_view input1, std::string_view input2) {
    bool done = true;
    switch (type) {
        case GMType::Prop: {
            const auto id = ParseField(input1);
            const auto count = ParseField(input2);
            // The emptiness tests come first so that *id is read only when it holds a number. The
            // count has no range check, so a negative one reaches Modify as it is.
            if (!id || !count || !Bag::IsBagProp(static_cast<PropID>(*id))) {
                done = Reject();
                break;
            }
            DB::Bag().Modify(static_cast<PropID>(*id), *count, true, "GM");
            break;
        }
        case GMType::Level: {
            const auto level = ParseField(input1);
            // With 50 fixed levels this accepts 1 to 51; 51 stands for having passed the last one.
            if (!level || *level < 1 || *level > _fixedLevels + 1) {
                done = Reject();
                break;
            }
            DB::User().SetMaxLv(*level);
            break;
        }
        case GMType::EndlessLv: {
            const auto level = ParseField(input1);
            if (!level || *level < 1) {
                done = Reject();
                break;
            }
            DB::User().SetMaxEndlessLv(*level);
            break;
        }
        case GMType::ClearAccount:
            break;
    }
    if (onSelected) onSelected(static_cast<std::int32_t>(type));
    return done;
}

bool GMController::LevelUp() {
    User& user = DB::User();
    if (user.MaxLv() >= _fixedLevels + 1) return false;
    user.SetMaxLv(user.MaxLv() + 1);
    user.SetNewLv(user.NewLv() + 1);
    user.SetCurLv(user.CurLv() + 1);
    return true;
}

bool GMController::LevelDown() {
    User& user = DB::User();
    if (user.MaxLv() < 2) return false;
    user.SetMaxLv(user.MaxLv() - 1);
    user.SetNewLv(user.NewLv() - 1);
    user.SetCurLv(user.CurLv() - 1);
    return true;
}

void GMController::EnergyStep(std::int32_t delta) {
    EnergyMgr::Instance().ModifyEnergy(delta, true, "");
}

}  // namespace quillo
