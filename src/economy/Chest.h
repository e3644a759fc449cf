#pragma once
// Level chest progress, stored under "Chest". Kept for stored data; the game does not read it.

#include <cstdint>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/RecordProperty.h"

namespace quillo {

class BaseChest : public DataModel {
public:
    BaseChest() { InitData(); }
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    QUILLO_RECORD_PROPERTY(std::int32_t, IdLv, idLv)

protected:
    std::int32_t idLv;
};

class Chest final : public BaseChest {};

}  // namespace quillo
