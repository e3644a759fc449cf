#pragma once
// The storage policy of one record field: whether it is written to the local store, whether it would
// also go to a game server, and how a local and a remote value would be reconciled.

#include <cstdint>

namespace quillo {

enum class DBStoreType : int32_t {
    None = 0,       // never written
    Save = 1,       // written on every save; removed by a full wipe
    Permanent = 2,  // the same as Save
};

enum class DBPutType : int32_t {
    Local = 0,
    Remote = 1,  // also handed to the record's server plant
};

enum class DBMergeType : int32_t { Local = 0, Remote = 1, Max = 2, Min = 3 };

struct DBValueType {
    DBStoreType kStore = DBStoreType::None;
    DBPutType kPut = DBPutType::Local;
    DBMergeType kMerge = DBMergeType::Local;

    friend constexpr bool operator==(const DBValueType&, const DBValueType&) = default;
};

// The policy of a field declared without one.
inline constexpr DBValueType kDefaultValueType{};

constexpr DBValueType DBValueAttribute(DBStoreType store, DBPutType put, DBMergeType merge) {
    return DBValueType{store, put, merge};
}

}  // namespace quillo
