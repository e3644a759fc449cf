#pragma once
// A record of player data, and its binding as the record sees it.
//
// A record is a plain class derived from DataModel whose stored fields are its non-public members,
// listed with their defaults and policies in its field table (FieldTable.h). Each property setter
// assigns its field and then saves it through SaveField; the binding decides from the field's policy
// what is written. A record declares
//
//     static RecordFields Fields();                         // its field table
//     void InitData() override { Fields().ApplyDefaults(*this); }
//
// and calls InitData() first in its constructor, then wires its dictionary and list wrappers.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "datacenter/DBDictionary.h"
#include "datacenter/DBList.h"
#include "datacenter/ValueCodec.h"

namespace quillo {

class ServerPlant;

// The binding of one record, as the record sees it.
class IAssemble {
public:
    virtual ~IAssemble() = default;
    // Every field back to its default, in memory.
    virtual void InitLocalData() = 0;
    // Every field that the store has a value for, read over the defaults.
    virtual void ReadLocalData() = 0;
    virtual ServerPlant& GetServer() = 0;

    // Saves by the key rules: a key without "." names a field and is written when the field is stored;
    // a key "field.entry" writes the whole field when it is stored.
    template <class TV>
    void Save(std::string_view key, const TV& value) {
        SaveValue(key, ValueRef::Of(value));
    }
    // Writes value under key (used whole as the name), whatever the field's policy.
    template <class TV>
    void SaveForced(std::string_view key, const TV& value, bool putCheck) {
        SaveForcedValue(key, ValueRef::Of(value), putCheck);
    }
    virtual void SaveValue(std::string_view key, ValueRef value) = 0;
    virtual void SaveForcedValue(std::string_view key, ValueRef value, bool putCheck) = 0;

    virtual const std::string& DBName() const = 0;
};

class DataModel {
public:
    DataModel() = default;
    virtual ~DataModel() = default;
    // Records hand references to their own fields to their wrappers: they stay where they are made.
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    // The owning binding; set by the binding right after it creates the record, null before.
    IAssemble* Assemble = nullptr;

    // Puts every field to its default.
    virtual void InitData() = 0;
    // Called before the fields are read from the store.
    virtual void BeforeReadLocalData() {}
    // Called after the fields were read.
    virtual void ReadLocalData() {}

protected:
    // What a property setter calls after assigning its field.
    template <class TV>
    void SaveField(std::string_view key, const TV& value) {
        if (Assemble) Assemble->Save(key, value);
    }
    template <class TV>
    void SaveFieldForced(std::string_view key, const TV& value, bool putCheck) {
        if (Assemble) Assemble->SaveForced(key, value, putCheck);
    }

    // A stored dictionary field: an entry saver (Save with "name.key", which writes the whole field)
    // and a whole-field saver (Save with the field's name).
    template <class K, class V>
    void BindDictionary(DBDictionary<K, V>& wrapper, std::string name, std::map<K, V>& field) {
        wrapper.Init(
            name, [&field]() -> std::map<K, V>& { return field; },
            [this](const std::string& key, const V& value) { SaveField(key, value); },
            [this, &field](const std::string& fieldName) { SaveField(fieldName, field); });
    }
    // A dictionary field that is not stored: no whole-field saver; an entry saved on its own goes
    // under its own key "Record.name.key" through SaveForced.
    template <class K, class V>
    void BindUnstoredDictionary(DBDictionary<K, V>& wrapper, std::string name, std::map<K, V>& field) {
        wrapper.Init(
            name, [&field]() -> std::map<K, V>& { return field; },
            [this](const std::string& key, const V& value) { SaveFieldForced(key, value, true); });
    }
    // A list field, saved whole under the field's name.
    template <class T>
    void BindList(DBList<T>& wrapper, std::string name, std::vector<T>& field) {
        wrapper.Init([&field]() -> std::vector<T>& { return field; },
                     [this, name = std::move(name), &field]() { SaveField(name, field); });
    }
};

}  // namespace quillo
