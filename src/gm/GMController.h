#pragma once
// The GM commands: add to a prop count, or set the highest fixed or endless level. Every field is read
// as a whole decimal number and checked against what the game can hold (a listed prop id, a fixed level
// from 1 to one past the last, an endless level from 1); anything else changes nothing and logs
// kBadInput.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

enum class GMType : std::int32_t { Prop = 0, Level = 1, EndlessLv = 2, ClearAccount = 4 };

struct GMInfo {
    GMType Type = GMType::Prop;
    std::string Title;
    std::string Des;
    std::int32_t Id = 0;
    std::int32_t Count = 0;
    std::string InputTitle1;
    std::string InputTitle2;  // empty: the command has one field
};

class GMController {
public:
    // "The input value is incorrect."
    static constexpr std::string_view kBadInput = "输入的数值不正确";

    // fixedLevels: the number of fixed levels (cfgLevelFixed records).
    explicit GMController(std::int32_t fixedLevels) : _fixedLevels(fixedLevels) {}

    // The commands, in the order the panel lists them.
    static const std::vector<GMInfo>& GameInfo();

    // Runs a command with the two fields' texts; false (nothing changed, kBadInput logged) when a field
    // does not hold an acceptable number. Either way onSelected hears the command's type.
    bool SetDate(GMType type, std::string_view input1, std::string_view input2);

    // The level keys: one level up (never past one beyond the last fixed level) or down (never below 1);
    // the highest, newest and current level move together. False when nothing moved.
    bool LevelUp();
    bool LevelDown();
    // The energy keys: one energy more or less.
    void EnergyStep(std::int32_t delta);

    std::int32_t FixedLevels() const { return _fixedLevels; }

    // The typed event the dialog listens to: the command's row.
    std::function<void(std::int32_t)> onSelected;

    // A whole decimal int32 (an optional sign, digits, nothing else), or nothing.
    static std::optional<std::int32_t> ParseField(std::string_view text);

private:
    bool Reject();
    std::int32_t _fixedLevels;
};

}  // namespace quillo
