#pragma once
// Energy: starting and restarting a level cost points, points come back over time up to a limit, and
// energy is not counted at all below a configured level or during a timed unlimited period.
//
// Everything lives in the bag (Bag.Energy, .EnergyAutoRecoveryTime, .UnlimitedEnergy); recovery is
// worked out lazily whenever the count is read, from the local wall clock of the runtime. Stored times
// are local "yyyyMMddHHmmss" readings; elapsed time is measured between the instants they denote.
//
// Reach it as EnergyMgr::Instance() (one per game context).

#include <cstdint>
#include <string_view>

namespace quillo {

class EnergyMgr {
public:
    static constexpr std::string_view EventUpdateUnlimitedEnergyChange = "EventUpdateUnlimitedEnergyChange";
    // Places of the level actions that take energy.
    static constexpr std::string_view kPlaceStartLevel = "StartLevel";
    static constexpr std::string_view kPlaceResetLevel = "ResetLevel";
    static constexpr std::string_view kPlaceTime = "Time";
    // The amount a deduction reports while energy is unlimited.
    static constexpr std::int32_t kUnlimitedDeductNum = 10000;

    static EnergyMgr& Instance();

    // Adds the points recovered since the period started, then returns the count.
    std::int32_t GetEnergy();
    // Unlimited by level: UnlimitedEnergyLv is -1, or the highest level reached is below it.
    bool JudgeConfiguredUnlimitedEnergy() const;
    // Whole seconds left of the timed unlimited period (at least 0). A period that has run out is
    // cleared from the bag.
    std::int32_t GetUnlimitedEnergy();
    bool JudgeUnlimitedEnergyState();
    // Before starting a level: unlimited, or at least StartLevelEnergyNum points.
    bool JudgeHaveEnergy();
    // Before restarting a level: unlimited, or at least ResetLevelEnergyNum points.
    bool JudgeHaveEnergyInGame();

    // Changes the count by increment (never below 0) and returns the count before. While energy is
    // unlimited a deduction changes nothing and is reported with the amount 10000.
    std::int32_t ModifyEnergy(std::int32_t increment, bool isSendUpdateEvent, std::string_view place);
    // Grants seconds of unlimited energy, added to a period still running; first fills the count up to
    // the recovery limit (without an update event).
    void ModifyUnlimitedEnergy(std::int64_t seconds, std::string_view place);
    // Seconds until the next point; starts the recovery period when none is running.
    std::int32_t GetToNextAutoRecoveryTime();
    // The greater of the bag's raised limit and EnergyRecoverUpperLimit.
    std::int32_t GetEnergyAutoRecoveryUpLimit() const;

private:
    void AddRestoredEnergy();
    void SendDeduct(std::int32_t amount, std::string_view place);
    void SendGain(std::int64_t amount, bool isPeriod, std::string_view place);
};

}  // namespace quillo
