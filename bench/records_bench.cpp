// Cost of the player records over the game's own preference store (default durability: each write
// committed to the file before the setter returns).
//
//   UserPropertySet      DB::User().SetMaxLv: assign, encode, durable write of "User.maxLv"
//   BagSpendTrackProp    Bag::Modify(Track, -1, true, "SuperRail"): the count, the spending total
//                        rewritten as JSON, the update and item events
//   EnergyRead           EnergyMgr::GetEnergy with a recovery period running (no point due)
//   LoadAllSixRecords    opening the store, DB::Init and loading every field of the six records

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "timing/DateTimeExtend.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-records-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::unique_ptr<GameContext> StartRun(const std::string& dataDir) {
    platform::RuntimeOptions options;
    options.dataDir = dataDir;
    auto context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(options));
    context->Runtime().log().SetConsole(false);
    DB::Init();
    DataManager::I().LoadData();
    return context;
}

void CheckWrites(benchmark::State& state) {
    if (PlayerPrefsOperator::Store().stats().failedWrites != 0) state.SkipWithError("writes failed");
    if (PlayerPrefsOperator::Store().inMemory()) state.SkipWithError("the store is not on disk");
}

void UserPropertySet(benchmark::State& state) {
    ScratchDir dir;
    auto context = StartRun(dir.path);
    User& user = DB::User();
    int32_t level = 1;
    for (auto _ : state)
        user.SetMaxLv(++level);
    CheckWrites(state);
}
BENCHMARK(UserPropertySet)->Unit(benchmark::kMicrosecond);

void BagSpendTrackProp(benchmark::State& state) {
    ScratchDir dir;
    auto context = StartRun(dir.path);
    Bag& bag = DB::Bag();
    bag.SetTrackNumber(1 << 30);
    for (auto _ : state)
        bag.Modify(PropID::Track, -1, true, "SuperRail");
    CheckWrites(state);
}
BENCHMARK(BagSpendTrackProp)->Unit(benchmark::kMicrosecond);

void EnergyRead(benchmark::State& state) {
    ScratchDir dir;
    auto context = StartRun(dir.path);
    base_const& config = base_const::Instance();
    config.EnergyRecoverCycle = 1800;
    config.EnergyRecoverUpperLimit = 5;
    DB::Bag().SetEnergy(2);
    EnergyMgr& energy = EnergyMgr::Instance();
    energy.GetToNextAutoRecoveryTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(energy.GetEnergy());
}
BENCHMARK(EnergyRead)->Unit(benchmark::kMicrosecond);

void LoadAllSixRecords(benchmark::State& state) {
    ScratchDir dir;
    {
        // A store as a player of some weeks leaves it: every record written, 120 levels of stars.
        auto context = StartRun(dir.path);
        User& user = DB::User();
        user.SetMaxLv(121);
        user.SetStarNumber(300);
        for (int32_t level = 1; level <= 120; ++level)
            user.LevelStars.Add(level, 1 + level % 3, true);
        user.HardLevelList.Add(17, true);
        DB::Bag().SetMoney(5000);
        DB::Bag().Modify(PropID::Track, -3, false, "");
        DB::Bag().SetEnergyAutoRecoveryTime(DateTimeExtend::ToStringFull(DateTimeExtend::Now()));
        DB::Track().SetOpenAppCount(40);
        DB::Track().SetLoginTime("03/01/2026 10:00:00");
        DB::Account().SetDeviceid("device");
        DB::Chest().SetIdLv(3);
        DB::Other().SetReviveAdWatchNumber(1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        platform::RuntimeOptions options;
        options.dataDir = dir.path;
        auto context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(options));
        state.ResumeTiming();
        DB::Init();
        DataManager::I().LoadData();
        benchmark::DoNotOptimize(DB::User().MaxLv());
        state.PauseTiming();
        if (DB::User().LevelStars.Count() != 120) state.SkipWithError("the records did not load");
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadAllSixRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
