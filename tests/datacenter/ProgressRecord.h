#pragma once
// A record written the way the game's records are: a base class that declares the fields, their
// properties and wrappers, and a concrete class that the game instantiates and that names the record.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"

namespace quillo::test {

enum class Item : int32_t { Money = 0, Energy = 1, Track = 3 };
inline constexpr EnumMember<Item> kItemMembers[] = {
    {Item::Money, "Money"}, {Item::Energy, "Energy"}, {Item::Track, "Track"}};
constexpr std::span<const EnumMember<Item>> EnumMembers(Item) {
    return kItemMembers;
}

class BaseProgress : public DataModel {
public:
    BaseProgress();
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    bool BMusic() const { return bMusic; }
    void SetBMusic(bool v) {
        bMusic = v;
        SaveField("bMusic", bMusic);
    }
    int32_t MaxLv() const { return maxLv; }
    void SetMaxLv(int32_t v) {
        maxLv = v;
        SaveField("maxLv", maxLv);
    }
    int32_t CurLv() const { return curLv; }
    void SetCurLv(int32_t v) { curLv = v; }  // not stored: the setter only assigns
    float PlaySeconds() const { return playSeconds; }
    void SetPlaySeconds(float v) {
        playSeconds = v;
        SaveField("playSeconds", playSeconds);
    }
    const std::string& LoginTime() const { return loginTime; }
    void SetLoginTime(std::string v) {
        loginTime = std::move(v);
        SaveField("loginTime", loginTime);
    }
    int64_t TotalGold() const { return totalGold; }
    void SetTotalGold(int64_t v) {
        totalGold = v;
        SaveField("totalGold", totalGold);
    }
    double Revenue() const { return revenue; }
    void SetRevenue(double v) {
        revenue = v;
        SaveField("revenue", revenue);
    }

    DBDictionary<int32_t, int32_t> LevelStars;
    DBList<int32_t> HardLevelList;
    DBDictionary<Item, int32_t> UseNum;       // not stored
    DBDictionary<Item, int32_t> UseTotalNum;  // stored as a whole

    // Test access to the fields behind the wrappers.
    const std::map<int32_t, int32_t>& levelStarsField() const { return levelStars; }
    const std::map<Item, int32_t>& useTotalNumField() const { return useTotalNum; }

    int beforeReadCalls = 0;
    int afterReadCalls = 0;
    void BeforeReadLocalData() override { ++beforeReadCalls; }
    void ReadLocalData() override { ++afterReadCalls; }

protected:
    bool bMusic;
    int32_t maxLv;
    int32_t curLv;
    float playSeconds;
    std::string loginTime;
    int64_t totalGold;
    double revenue;
    std::map<int32_t, int32_t> levelStars;
    std::vector<int32_t> hardLevelList;
    std::map<Item, int32_t> useNum;
    std::map<Item, int32_t> useTotalNum;
};

// Stored under "Progress".
class Progress final : public BaseProgress {};

}  // namespace quillo::test
