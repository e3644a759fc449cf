/*
 * Sets up the User record: the field table supplies defaults and storage policies, and the
 * constructor ties the public star maps and hard-level lists to the protected containers that hold
 * their data.
 */
#include "economy/User.h"

#include "economy/RecordPolicies.h"

namespace quillo {

// Each name given to a Bind call is the same as that container's row in Fields(), so a rename has
// to change both.
BaseUser::BaseUser() {
    InitData();
    BindDictionary(LevelStars, "levelStars", levelStars);
    BindDictionary(EndlessLevelStars, "endlessLevelStars", endlessLevelStars);
    BindList(HardLevelList, "hardLevelList", hardLevelList);
    BindList(HardEndlessLevelList, "hardEndlessLevelList", hardEndlessLevelList);
}

// curLv is listed although it is memory-only, so that InitData resets it to 0 with the rest.
RecordFields BaseUser::Fields() {
    using namespace policy;
    return {
        DBField("languageid", &BaseUser::languageid, "", kPermanentLocal),
        DBField("bMusic", &BaseUser::bMusic, true, kPermanentLocal),
        DBField("bSound", &BaseUser::bSound, true, kPermanentLocal),
        DBField("bVibrate", &BaseUser::bVibrate, true, kPermanentLocal),
        DBField("maxLv", &BaseUser::maxLv, 1, kSaveRemote),
        DBField("newLv", &BaseUser::newLv, 0, kSaveRemote),
        DBField("curLv", &BaseUser::curLv, 0, kMemoryOnly),
        DBField("levelStars", &BaseUser::levelStars, {}, kSaveMax),
        DBField("starNumber", &BaseUser::starNumber, 0, kSaveMax),
        DBField("hardLevelList", &BaseUser::hardLevelList, {}, kSaveMax),
        DBField("maxEndlessLv", &BaseUser::maxEndlessLv, 1, kSaveMax),
        DBField("endlessLevelStars", &BaseUser::endlessLevelStars, {}, kSaveMax),
        DBField("hardEndlessLevelList", &BaseUser::hardEndlessLevelList, {}, kSaveMax),
    };
}

}  // namespace quillo
