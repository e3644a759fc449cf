#include "datacenter/PlayerPrefsStoragePlant.h"

#include <map>
#include <optional>

#include "datacenter/FieldTable.h"
#include "datacenter/JsonNode.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "platform/Log.h"

namespace quillo {
namespace {

// The members of a JSON object text by name; nothing when the text is not an object. An absent value
// is an empty object.
std::optional<std::map<std::string, JsonNode>> ObjectMembers(const PrefValue* value) {
    std::map<std::string, JsonNode> members;
    if (!value) return members;
    const std::string* text = std::get_if<std::string>(value);
    if (!text) return std::nullopt;
    std::optional<JsonNode> node = JsonNode::Parse(*text);
    if (!node || node->kind() != JsonNode::Kind::Object) return std::nullopt;
    for (const JsonNode::Member& m : node->members())
        members.insert_or_assign(m.name, m.value);
    return members;
}

// A three-way merge of dictionary texts: the stored one (theirs), what this store last read or wrote
// (base), and the record's (ours). Entries ours changed or removed since base win; every other entry
// is theirs. Nothing when one of them is not an object.
std::optional<PrefValue> MergeEntries(const PrefValue* base, const PrefValue& theirs, const PrefValue& ours) {
    auto b = ObjectMembers(base);
    auto t = ObjectMembers(&theirs);
    auto o = ObjectMembers(&ours);
    if (!b || !t || !o) return std::nullopt;
    std::map<std::string, JsonNode> merged = *t;
    for (const auto& [name, value] : *o) {
        auto was = b->find(name);
        if (was == b->end() || !(was->second == value)) merged.insert_or_assign(name, value);
    }
    for (const auto& [name, value] : *b) {
        if (o->count(name) == 0) merged.erase(name);
    }
    JsonNode object = JsonNode::Object();
    for (auto& [name, value] : merged)
        object.AddMember(name, std::move(value));
    return PrefValue(object.Dump());
}

}  // namespace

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

void PlayerPrefsStoragePlant::WriteDictionary(DataModel& record, const FieldInfo& field) {
    const std::string key = Key(field.name);
    platform::PrefsStore& store = PlayerPrefsOperator::Store();
    store.Begin();
    PrefValue stored;
    bool found = false;
    if (store.ReadStored(key, &stored, &found) && found) {
        const PrefValue* base = store.Find(key);
        if (!base || !(*base == stored)) {
            // Another program wrote the field since this store read it: keep its entries.
            const PrefValue ours = field.ValueIn(record).Encode();
            if (std::optional<PrefValue> merged = MergeEntries(base, stored, ours)) {
                if (!field.ops->decode(&*merged, field.address(record))) {
                    platform::Log::Warning("preference store: the stored entries of " + key +
                                           " cannot be merged; the record's are written");
                }
            }
        }
    }
    PlayerPrefsOperator::SetValue(key, field.ValueIn(record));
    store.Commit();
}

}  // namespace quillo
