#pragma once
// The public face of a record's dictionary field. Reads and the indexer's set go straight to the
// record's dictionary; Add can save the entry, Save the whole field, through the savers the record
// wired in.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "datacenter/EnumText.h"
#include "util/MDebug.h"

namespace quillo {

template <class TKey, class TValue>
class DBDictionary {
public:
    using Map = std::map<TKey, TValue>;
    using GetFunc = std::function<Map&()>;
    // Saves one entry: (field name + "." + key text, value).
    using SaveValueFunc = std::function<void(const std::string& key, const TValue& value)>;
    // Saves the whole field: (field name).
    using SaveAllFunc = std::function<void(const std::string& dbName)>;

    // Without a whole-field saver: the field is not stored.
    void Init(std::string dbName, GetFunc get, SaveValueFunc saveValue) {
        _dbName = std::move(dbName);
        _funcGet = std::move(get);
        _funcSaveValue = std::move(saveValue);
        _funcSaveAll = nullptr;
        _isSaveAll = false;
    }
    void Init(std::string dbName, GetFunc get, SaveValueFunc saveValue, SaveAllFunc saveAll) {
        Init(std::move(dbName), std::move(get), std::move(saveValue));
        _funcSaveAll = std::move(saveAll);
        _isSaveAll = static_cast<bool>(_funcSaveAll);
    }

    // The value under key; std::out_of_range when there is none.
    const TValue& operator[](const TKey& key) const {
        const Map& map = _funcGet();
        auto it = map.find(key);
        if (it == map.end())
            throw std::out_of_range("DBDictionary " + _dbName + ": no entry " + KeyText(key));
        return it->second;
    }
    // The indexer's set: assigns (adding the entry when needed) and saves nothing.
    void Set(const TKey& key, TValue value) { _funcGet()[key] = std::move(value); }

    // Adds an entry that must not exist yet (std::invalid_argument otherwise; test with ContainsKey or
    // TryGetValue first). With save, the entry saver gets the entry's key text and the value.
    void Add(const TKey& key, TValue value, bool save) {
        Map& map = _funcGet();
        auto [it, added] = map.emplace(key, std::move(value));
        if (!added)
            throw std::invalid_argument("DBDictionary " + _dbName + ": entry " + KeyText(key) + " exists");
        if (save && _funcSaveValue) _funcSaveValue(EntryKey(key), it->second);
    }

    bool ContainsKey(const TKey& key) const { return _funcGet().count(key) != 0; }
    bool TryGetValue(const TKey& key, TValue& out) const {
        const Map& map = _funcGet();
        auto it = map.find(key);
        if (it == map.end()) return false;
        out = it->second;
        return true;
    }
    size_t Count() const { return _funcGet().size(); }

    // Saves the whole field; a field that is not stored has no whole-field saver and saves nothing.
    void Save() {
        if (!_isSaveAll) {
            MDebug::LogError("存储属性为DBStoreType.None时，请使用Save(Key)");
            return;
        }
        _funcSaveAll(_dbName);
    }

    const std::string& dbName() const { return _dbName; }
    bool isSaveAll() const { return _isSaveAll; }
    // The key an entry is saved under: field name, ".", key text ("useNum.Track").
    std::string EntryKey(const TKey& key) const { return _dbName + "." + KeyText(key); }

private:
    std::string _dbName;
    GetFunc _funcGet;
    SaveValueFunc _funcSaveValue;
    SaveAllFunc _funcSaveAll;
    bool _isSaveAll = false;
};

}  // namespace quillo
