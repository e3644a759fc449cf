#pragma once
// The storage plant over the preference store: the field "f" of record "R" lives under the key "R.f".

#include <string>
#include <string_view>

#include "datacenter/IStoragePlant.h"

namespace quillo {

class PlayerPrefsStoragePlant final : public IStoragePlant {
public:
    void Initialize(std::string_view dbName) override { _dbName = dbName; }
    // When the store has the field's key, decodes it as the field's type and assigns it if that gives a
    // value; an unusable text is reported in the log and leaves the field as it was.
    void Read(DataModel& record, const FieldInfo& field) override;
    void Write(std::string_view name, ValueRef value) override;
    void Write(const FieldInfo& field, ValueRef value) override;
    // Inside one store transaction: the stored text is read again, and when it differs from what this
    // store last read or wrote, the entries changed since then in the record are laid over it.
    void WriteDictionary(DataModel& record, const FieldInfo& field) override;
    using IStoragePlant::Write;

    const std::string& dbName() const { return _dbName; }
    // dbName + "." + name.
    const std::string& Key(std::string_view name);

private:
    std::string _dbName;
    std::string _stringBuilder;
};

}  // namespace quillo
