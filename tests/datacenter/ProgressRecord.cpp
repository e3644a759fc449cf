/*
 * Defines the record that the data tests save and load. One table gives each field its stored
 * name, default and policy; the constructor applies those defaults and then ties the public
 * wrappers to the fields they edit.
 */
#include "ProgressRecord.h"

namespace quillo::test {

BaseProgress::BaseProgress() {
    // The scalar members have no initializers in the class, so they hold no defined value until
    // this applies the table's defaults.
    InitData();
    BindDictionary(LevelStars, "levelStars", levelStars);
    BindList(HardLevelList, "hardLevelList", hardLevelList);
    // useNum has no policy in the table, so it takes the binding whose entries are saved under
    // their own keys.
    BindUnstoredDictionary(UseNum, "useNum", useNum);
    BindDictionary(UseTotalNum, "useTotalNum", useTotalNum);
}

RecordFields BaseProgress::Fields() {
    constexpr DBValueType kPermanent =
        DBValueAttribute(DBStoreType::Permanent, DBPutType::Local, DBMergeType::Remote);
    constexpr DBValueType kSaveRemote =
        DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Remote);
    constexpr DBValueType kSaveMax = DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Max);
    return {
        DBField("bMusic", &BaseProgress::bMusic, true, kPermanent),
        DBField("maxLv", &BaseProgress::maxLv, 1, kSaveRemote),
        DBField("curLv", &BaseProgress::curLv, 0),
        DBField("playSeconds", &BaseProgress::playSeconds, 0.0f, kSaveRemote),
        DBField("loginTime", &BaseProgress::loginTime, "", kSaveRemote),
        DBField("totalGold", &BaseProgress::totalGold, 0, kSaveRemote),
        DBField("revenue", &BaseProgress::revenue, 0.0, kSaveRemote),
        DBField("levelStars", &BaseProgress::levelStars, {}, kSaveMax),
        DBField("hardLevelList", &BaseProgress::hardLevelList, {}, kSaveMax),
        DBField("useNum", &BaseProgress::useNum, {}),
        DBField("useTotalNum", &BaseProgress::useTotalNum, {}, kSaveRemote),
    };
}

}  // namespace quillo::test
