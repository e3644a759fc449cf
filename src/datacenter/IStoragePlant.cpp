/*
 * Gives dictionary fields a plain, unmerged write of the record's value.
 */
#include "datacenter/IStoragePlant.h"

#include "datacenter/FieldTable.h"

namespace quillo {

void IStoragePlant::WriteDictionary(DataModel& record, const FieldInfo& field) {
    Write(field, field.ValueIn(record));
}

}  // namespace quillo
