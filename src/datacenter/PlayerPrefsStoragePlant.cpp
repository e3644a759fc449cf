#include "datacenter/PlayerPrefsStoragePlant.h"

#include "datacenter/FieldTable.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "platform/Log.h"

namespace quillo {

const std::string& PlayerPrefsStoragePlant::Key(std::string_view name) {
    _stringBuilder.clear();
    _stringBuilder.append(_dbName).append(".").append(name);
    return _stringBuilder;
}

void PlayerPrefsStoragePlant::Read(DataModel& record, const FieldInfo& field) {
    const std::string& key = Key(field.name);
    const PrefValue* entry = PlayerPrefsOperator::Store().Find(key);
    if (!entry) return;
    if (field.ops->decode(entry, field.address(record))) return;
    const std::string* text = std::get_if<std::string>(entry);
    if (text && !text->empty() && *text != "null") {
        platform::Log::Warning("preference store: the value of " + key +
                               " cannot be read as that field; the field keeps its value");
    }
}

void PlayerPrefsStoragePlant::Write(std::string_view name, ValueRef value) {
    PlayerPrefsOperator::SetValue(Key(name), value);
}

void PlayerPrefsStoragePlant::Write(const FieldInfo& field, ValueRef value) {
    PlayerPrefsOperator::SetValue(Key(field.name), value);
}

}  // namespace quillo
