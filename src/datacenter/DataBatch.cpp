/*
 * Opens a store transaction on construction and ends it once, by Commit or destruction, tracked in
 * _open.
 */
#include "datacenter/DataBatch.h"

#include "datacenter/PlayerPrefsOperator.h"

namespace quillo {

DataBatch::DataBatch() {
    PlayerPrefsOperator::Store().Begin();
}

DataBatch::~DataBatch() {
    Commit();
}

bool DataBatch::Commit() {
    if (!_open) return true;
    _open = false;
    return PlayerPrefsOperator::Store().Commit();
}

}  // namespace quillo
