/*
 * Carries a record's values between memory, its storage plant and its server plant. The
 * constructor validates the field table and settles the plants, and Attach then ties in the
 * record; loading and saving dereference _model unchecked, so they need Attach first. SaveValue
 * looks up the field's policy by name, writes locally when the field is stored, then queues and
 * sends Remote values through HandOver.
 */
#include "datacenter/AssembleDB.h"

#include <stdexcept>

#include "util/MDebug.h"

namespace quillo {

AssembleBase::AssembleBase(IDispatchServlet& dispatch, std::unique_ptr<IStoragePlant> storagePlant,
                           std::string dbName, RecordFields fields, std::unique_ptr<ServerPlant> serverPlant)
    : _dbName(std::move(dbName)),
      _fields(std::move(fields)),
      _storagePlant(std::move(storagePlant)),
      _serverPlant(std::move(serverPlant)) {
    // The parameters have been moved from by now, so the checks, messages and default server plant
    // use the members.
    if (!_storagePlant) throw std::invalid_argument("record " + _dbName + ": no storage plant");
    if (std::string problem = _fields.Problem(); !problem.empty()) {
        throw std::logic_error("record " + _dbName + ": " + problem);
    }
    if (!_serverPlant) _serverPlant = std::make_unique<ServerPlant>(dispatch, _dbName);
}

void AssembleBase::Attach(DataModel& model) {
    // The whole table is checked before anything is bound, so a mismatch throws with _model and
    // the record's Assemble untouched.
    for (const FieldInfo& field : _fields.all()) {
        if (!field.belongsTo(model)) {
            throw std::logic_error("record " + _dbName + ": the field table lists '" + field.name +
                                   "' of another record type");
        }
    }
    _model = &model;
    model.Assemble = this;
    _storagePlant->Initialize(_dbName);
    InitValueType();
}

void AssembleBase::InitValueType() {
    _dictValueType.clear();
    for (const FieldInfo& field : _fields.all())
        _dictValueType.emplace(field.name, field.policy);
}

const DBValueType* AssembleBase::ValueType(std::string_view field) const {
    auto it = _dictValueType.find(field);
    return it == _dictValueType.end() ? nullptr : &it->second;
}

void AssembleBase::InitLocalData() {
    _model->InitData();
}

void AssembleBase::ReadLocalData() {
    _model->BeforeReadLocalData();
    for (const FieldInfo& field : _fields.all())
        _storagePlant->Read(*_model, field);
    // The record's own hook, not this method again; it runs once the stored values are in place.
    _model->ReadLocalData();
}

void AssembleBase::HandOver(std::string_view key, ValueRef value) {
    _serverPlant->AddDataCache(key, value);
    _serverPlant->Send();
}

namespace {

// Whether a field holds a dictionary: stored as a JSON object, merged per entry when written.
bool IsDictionary(const FieldInfo& field, DataModel& record) {
    // Judged by the encoded form: a text such as "{}" counts, while a number or an empty text does
    // not.
    const PrefValue encoded = field.ValueIn(record).Encode();
    const std::string* text = std::get_if<std::string>(&encoded);
    return text && !text->empty() && text->front() == '{';
}

}  // namespace

void AssembleBase::WriteField(const FieldInfo& field) {
    if (IsDictionary(field, *_model)) {
        _storagePlant->WriteDictionary(*_model, field);
    } else {
        _storagePlant->Write(field, field.ValueIn(*_model));
    }
}

void AssembleBase::SaveValue(std::string_view key, ValueRef value) {
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) {
        const FieldInfo* field = _fields.Find(key);
        if (!field) {
            MDebug::LogError("record " + _dbName + " has no field '" + std::string(key) + "' to save");
            return;
        }
        if (field->policy.kStore != DBStoreType::None) {
            if (value.type() == field->type()) {
                if (IsDictionary(*field, *_model)) {
                    _storagePlant->WriteDictionary(*_model, *field);
                } else {
                    _storagePlant->Write(key, value);
                }
            } else {
                // A value of another type would be encoded as that type and read back wrongly; the
                // setter assigned the field already, so its own value is the one to write.
                MDebug::LogError("record " + _dbName + ": field '" + field->name +
                                 "' saved with a value of another type; writing the field's value");
                WriteField(*field);
            }
        }
        if (field->policy.kPut == DBPutType::Remote) HandOver(key, value);
        return;
    }
    // For "useNum.Track" the dot is at 6, so the field looked up is "useNum"; the record's whole
    // useNum is written, but the server plant gets the full key with the entry's value.
    const FieldInfo* field = _fields.Find(key.substr(0, dot));
    if (!field) return;
    // Here value is just the entry, so the field is written from the record, which must already
    // hold the change.
    if (field->policy.kStore != DBStoreType::None) WriteField(*field);
    if (field->policy.kPut == DBPutType::Remote) HandOver(key, value);
}

void AssembleBase::SaveForcedValue(std::string_view key, ValueRef value, bool putCheck) {
    _storagePlant->Write(key, value);
    if (putCheck) {
        // Without a dot, find gives npos and substr keeps the whole key. A key whose first part
        // names no field has no policy and is only written locally.
        const DBValueType* policy = ValueType(key.substr(0, key.find('.')));
        if (policy && policy->kPut == DBPutType::Remote) HandOver(key, value);
    } else {
        HandOver(key, value);
    }
}

}  // namespace quillo
