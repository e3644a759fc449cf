// Cost of the data library's durable writes and of loading the player records.
//
//   PropertySet/<durability>      one record property set: encode, commit to the store file
//   DictionaryEntrySave/<entries> one star entry saved: the whole dictionary rewritten as JSON
//   Flush                         the checkpoint after a write
//   LoadSixRecords                opening the store and loading six records of 13 fields each

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datacenter/DataManager.h"
#include "datacenter/FieldTable.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// Record type shared by the four benchmarks below. Its private members hold the data, Fields()
// ties each one to a key and a default, and the two public collections are bound to private
// containers under the same keys.
class BenchRecord : public DataModel {
public:
    // InitData() has to run here because the bool and int members have no initialisers and would
    // otherwise hold indeterminate values. Being called from a constructor, it resolves to this
    // class's own override.
    BenchRecord() {
        InitData();
        BindDictionary(LevelStars, "levelStars", levelStars);
        BindList(HardLevelList, "hardLevelList", hardLevelList);
    }
    // The key strings must stay in step with those used in the constructor and in SetMaxLv. curLv
    // is the one entry that doesn't pass kSave, so it takes DBField's default attribute.
    static RecordFields Fields() {
        constexpr DBValueType kSave =
            DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Remote);
        return {
            DBField("languageid", &BenchRecord::languageid, "", kSave),
            DBField("bMusic", &BenchRecord::bMusic, true, kSave),
            DBField("bSound", &BenchRecord::bSound, true, kSave),
            DBField("bVibrate", &BenchRecord::bVibrate, true, kSave),
            DBField("maxLv", &BenchRecord::maxLv, 1, kSave),
            DBField("newLv", &BenchRecord::newLv, 0, kSave),
            DBField("curLv", &BenchRecord::curLv, 0),
            DBField("levelStars", &BenchRecord::levelStars, {}, kSave),
            DBField("starNumber", &BenchRecord::starNumber, 0, kSave),
            DBField("hardLevelList", &BenchRecord::hardLevelList, {}, kSave),
            DBField("maxEndlessLv", &BenchRecord::maxEndlessLv, 1, kSave),
            DBField("endlessLevelStars", &BenchRecord::endlessLevelStars, {}, kSave),
            DBField("hardEndlessLevelList", &BenchRecord::hardEndlessLevelList, {}, kSave),
        };
    }
    void InitData() override { Fields().ApplyDefaults(*this); }
    // Assigns the member first, then hands the new value to SaveField under the key Fields()
    // declares for it.
    void SetMaxLv(int32_t v) {
        maxLv = v;
        SaveField("maxLv", maxLv);
    }
    DBDictionary<int32_t, int32_t> LevelStars;
    DBList<int32_t> HardLevelList;

private:
    std::string languageid;
    bool bMusic, bSound, bVibrate;
    int32_t maxLv, newLv, curLv, starNumber, maxEndlessLv;
    std::map<int32_t, int32_t> levelStars, endlessLevelStars;
    std::vector<int32_t> hardLevelList, hardEndlessLevelList;
};

// Owns a unique temporary directory for one benchmark. Declare it before the context: locals are
// destroyed in reverse order, so the context goes before its directory is deleted.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-bench-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, hence the writable buffer, and returns null on
        // failure.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::unique_ptr<GameContext> MakeContext(const std::string& dataDir) {
    platform::RuntimeOptions options;
    options.dataDir = dataDir;
    auto context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(options));
    context->Runtime().log().SetConsole(false);
    return context;
}

void UseStore(const std::string& dataDir, platform::PrefsDurability durability) {
    platform::PrefsStoreOptions options;
    options.durability = durability;
    PlayerPrefsOperator::UseStore(platform::PrefsStore::Open(platform::PrefsStore::PathIn(dataDir), options));
}

void PropertySet(benchmark::State& state) {
    ScratchDir dir;
    auto context = MakeContext(dir.path);
    // The benchmark argument carries the enum as an integer, cast back here.
    const auto durability = static_cast<platform::PrefsDurability>(state.range(0));
    UseStore(dir.path, durability);
    BenchRecord& record = DataManager::I().Create<BenchRecord>();
    DataManager::I().LoadData();
    int32_t value = 0;
    // The value grows by one each pass (1, 2, 3...), so no write repeats the one before it.
    for (auto _ : state)
        record.SetMaxLv(++value);
    // A two-way choice: a third durability added to the Arg list would also be labelled NORMAL.
    state.SetLabel(durability == platform::PrefsDurability::PowerLoss ? "synchronous=FULL"
                                                                      : "synchronous=NORMAL");
    // Failed writes are only counted, so the total is checked after the loop; otherwise timings of
    // failed writes would pass as results.
    if (PlayerPrefsOperator::Store().stats().failedWrites != 0) state.SkipWithError("writes failed");
}
BENCHMARK(PropertySet)
    ->Arg(static_cast<int>(platform::PrefsDurability::ProcessCrash))
    ->Arg(static_cast<int>(platform::PrefsDurability::PowerLoss))
    ->Unit(benchmark::kMicrosecond);

void DictionaryEntrySave(benchmark::State& state) {
    ScratchDir dir;
    auto context = MakeContext(dir.path);
    UseStore(dir.path, platform::PrefsDurability::ProcessCrash);
    BenchRecord& record = DataManager::I().Create<BenchRecord>();
    // The bound is exclusive: Arg(10) sets levels 1 to 9 and Arg(300) sets 1 to 299, each with 3
    // stars.
    for (int32_t level = 1; level < state.range(0); ++level)
        record.LevelStars.Set(level, 3);
    // What LevelStars.Add(level, stars, true) saves: the entry key, which rewrites the whole field.
    for (auto _ : state)
        record.Assemble->Save("levelStars.12", int32_t{3});
}
BENCHMARK(DictionaryEntrySave)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

void Flush(benchmark::State& state) {
    ScratchDir dir;
    auto context = MakeContext(dir.path);
    UseStore(dir.path, platform::PrefsDurability::ProcessCrash);
    BenchRecord& record = DataManager::I().Create<BenchRecord>();
    int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Done with the clock stopped, so each timed Save() follows a new write whose own cost is
        // left out.
        record.SetMaxLv(++value);
        state.ResumeTiming();
        PlayerPrefsOperator::Save();
    }
}
BENCHMARK(Flush)->Unit(benchmark::kMicrosecond);

void LoadSixRecords(benchmark::State& state) {
    ScratchDir dir;
    const char* names[] = {"Account", "Bag", "Chest", "Other", "Track", "User"};
    {
        // This context lives only in the inner block, so it is gone before the loop opens its own
        // on the same directory.
        auto context = MakeContext(dir.path);
        for (const char* name : names) {
            BenchRecord& r = DataManager::I().Create<BenchRecord>(name);
            r.SetMaxLv(40);
            // Each of the six records gets 40 star entries, 240 in total.
            for (int32_t level = 1; level <= 40; ++level)
                r.LevelStars.Add(level, 3, true);
            r.HardLevelList.Add(5, true);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto context = MakeContext(dir.path);
        state.ResumeTiming();
        for (const char* name : names)
            DataManager::I().Create<BenchRecord>(name);
        DataManager::I().LoadData();
        state.PauseTiming();
        // Destroyed explicitly while timing is paused; left to the end of the scope, the tear-down
        // would run after ResumeTiming and be counted.
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSixRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
