#pragma once
// Revive bookkeeping, stored under "Other". Kept for stored data; the game does not read it.

#include <cstdint>
#include <string>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/RecordProperty.h"

namespace quillo {

class BaseOther : public DataModel {
public:
    BaseOther() { InitData(); }
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    QUILLO_RECORD_PROPERTY(std::string, ReviveRefreshTime, reviveRefreshTime)
    QUILLO_RECORD_PROPERTY(std::int32_t, ReviveAdWatchNumber, reviveAdWatchNumber)

protected:
    std::string reviveRefreshTime;
    std::int32_t reviveAdWatchNumber;
};

class Other final : public BaseOther {};

}  // namespace quillo
