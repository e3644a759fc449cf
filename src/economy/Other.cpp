/*
 * Lists the two revive fields with their stored names and defaults, which InitData applies at
 * construction and on reset.
 */
#include "economy/Other.h"

#include "economy/RecordPolicies.h"

namespace quillo {

RecordFields BaseOther::Fields() {
    using namespace policy;
    return {
        DBField("reviveRefreshTime", &BaseOther::reviveRefreshTime, "", kSaveRemote),
        DBField("reviveAdWatchNumber", &BaseOther::reviveAdWatchNumber, 0, kSaveRemote),
    };
}

}  // namespace quillo
