/*
 * Describes the account record as a table tying each stored name to its member, an empty default
 * and a save policy.
 */
#include "economy/Account.h"

#include "economy/RecordPolicies.h"

namespace quillo {

RecordFields BaseAccount::Fields() {
    using namespace policy;
    // The token and login platform take kPermanentLocal, where the other fields take kSaveRemote.
    return {
        DBField("name", &BaseAccount::name, "", kSaveRemote),
        DBField("email", &BaseAccount::email, "", kSaveRemote),
        DBField("photoUrl", &BaseAccount::photoUrl, "", kSaveRemote),
        DBField("providerid", &BaseAccount::providerid, "", kSaveRemote),
        DBField("uid", &BaseAccount::uid, "", kSaveRemote),
        DBField("userid", &BaseAccount::userid, "", kSaveRemote),
        DBField("deviceid", &BaseAccount::deviceid, "", kSaveRemote),
        DBField("token", &BaseAccount::token, "", kPermanentLocal),
        DBField("loginPlatform", &BaseAccount::loginPlatform, "", kPermanentLocal),
    };
}

}  // namespace quillo
