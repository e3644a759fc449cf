/*
 * Supplies the field table that BaseChest's constructor applies, through InitData, to set idLv.
 */
#include "economy/Chest.h"

#include "economy/RecordPolicies.h"

namespace quillo {

RecordFields BaseChest::Fields() {
    return {
        DBField("idLv", &BaseChest::idLv, 1, policy::kSaveRemote),
    };
}

}  // namespace quillo
