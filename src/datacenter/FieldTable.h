#pragma once
// The field table of a record type: for every non-public field, its name, its C++ type (through the
// member pointer), its default, its storage policy and how to reach it in a record. Binding, loading,
// saving and InitData all work from it. A record declares its table in its .cpp file:
//
//     RecordFields BaseUser::Fields() {
//         return {
//             DBField("maxLv", &BaseUser::maxLv, 1,
//                     DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Remote)),
//             DBField("curLv", &BaseUser::curLv, 0),  // no policy: (None, Local, Local), never written
//             DBField("levelStars", &BaseUser::levelStars, {},
//                     DBValueAttribute(DBStoreType::Save, DBPutType::Remote, DBMergeType::Max)),
//         };
//     }
//
// A record type that extends another lists the base's table first: RecordFields(Base::Fields(), {...}).

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "datacenter/DBValueType.h"
#include "datacenter/ValueCodec.h"

namespace quillo {

class DataModel;

struct FieldInfo {
    std::string name;
    DBValueType policy;
    const ValueOps* ops = nullptr;                    // the field's C++ type
    std::function<void*(DataModel&)> address;         // the field inside a record
    std::function<void(DataModel&)> assignDefault;    // puts the field to its default
    std::function<bool(const DataModel&)> belongsTo;  // whether a record has this field

    ValueRef ValueIn(DataModel& record) const { return ValueRef(address(record), ops); }
    const std::type_info& type() const { return *ops->type; }
};

// One row of a field table. The default is converted to the field's type; {} gives the type's empty
// value.
template <class Owner, class V, class D = V>
FieldInfo DBField(std::string name, V Owner::*member, D defaultValue = V{},
                  DBValueType policy = kDefaultValueType) {
    static_assert(std::is_base_of_v<DataModel, Owner>, "a field table lists fields of a DataModel");
    V initial = V(std::move(defaultValue));
    FieldInfo field;
    field.name = std::move(name);
    field.policy = policy;
    field.ops = &ValueOpsOf<V>::kOps;
    field.address = [member](DataModel& record) -> void* { return &(static_cast<Owner&>(record).*member); };
    field.assignDefault = [member, initial = std::move(initial)](DataModel& record) {
        static_cast<Owner&>(record).*member = initial;
    };
    field.belongsTo = [](const DataModel& record) { return dynamic_cast<const Owner*>(&record) != nullptr; };
    return field;
}

class RecordFields {
public:
    RecordFields() = default;
    RecordFields(std::initializer_list<FieldInfo> fields) : _fields(fields) {}
    // The base's fields, then more.
    RecordFields(const RecordFields& base, std::initializer_list<FieldInfo> more) : _fields(base._fields) {
        _fields.insert(_fields.end(), more.begin(), more.end());
    }

    const std::vector<FieldInfo>& all() const { return _fields; }
    size_t size() const { return _fields.size(); }
    const FieldInfo* Find(std::string_view name) const {
        for (const FieldInfo& f : _fields) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
    // Every field to its default, in table order.
    void ApplyDefaults(DataModel& record) const {
        for (const FieldInfo& f : _fields)
            f.assignDefault(record);
    }
    // What is wrong with the table (an empty or repeated name, a name with a "."), or empty.
    std::string Problem() const {
        for (size_t i = 0; i < _fields.size(); ++i) {
            const std::string& name = _fields[i].name;
            if (name.empty()) return "a field without a name";
            if (name.find('.') != std::string::npos) return "the field name '" + name + "' contains a '.'";
            for (size_t j = 0; j < i; ++j) {
                if (_fields[j].name == name) return "the field name '" + name + "' is used twice";
            }
        }
        return {};
    }

private:
    std::vector<FieldInfo> _fields;
};

}  // namespace quillo
