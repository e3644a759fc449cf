#pragma once
// The storage policies the player records use.

#include "datacenter/DBValueType.h"

namespace quillo::policy {

inline constexpr DBValueType kSaveRemote =
    DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Remote);
inline constexpr DBValueType kSaveMax =
    DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Max);
inline constexpr DBValueType kPermanentLocal =
    DBValueAttribute(DBStoreType::Permanent, DBPutType::Local, DBMergeType::Remote);
// Kept in memory only: (None, Local, Local), what a field declared without a policy gets.
inline constexpr DBValueType kMemoryOnly = kDefaultValueType;

}  // namespace quillo::policy
