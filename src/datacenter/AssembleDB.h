#pragma once
// The binding of one record: owns the record, knows each field's policy, and moves values between the
// record and its storage plant.
//
// Save key rules:
//   "field"        the key names a field: written (storage key "Record.field") when the field is stored
//                  (kStore not None); handed to the server plant when kPut is Remote.
//   "field.entry"  the whole field is written under "Record.field" when it is stored; (the full key,
//                  value) goes to the server plant when kPut is Remote. A first part that names no
//                  field is ignored.
// A dictionary field is written through the plant's WriteDictionary, which keeps the entries another
// program stored meanwhile.
// SaveForced writes the value under "Record." + key whatever the policy.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "datacenter/IStoragePlant.h"
#include "datacenter/ServerPlant.h"
#include "util/TypeName.h"

namespace quillo {

// Everything of a binding that does not depend on the record type.
class AssembleBase : public IAssemble {
public:
    void InitLocalData() override;
    void ReadLocalData() override;
    ServerPlant& GetServer() override { return *_serverPlant; }
    void SaveValue(std::string_view key, ValueRef value) override;
    void SaveForcedValue(std::string_view key, ValueRef value, bool putCheck) override;
    const std::string& DBName() const override { return _dbName; }

    // The policy of a field, or null when the record has no field of that name.
    const DBValueType* ValueType(std::string_view field) const;
    const RecordFields& fields() const { return _fields; }
    IStoragePlant& storagePlant() { return *_storagePlant; }
    DataModel& model() { return *_model; }

protected:
    AssembleBase(IDispatchServlet& dispatch, std::unique_ptr<IStoragePlant> storagePlant, std::string dbName,
                 RecordFields fields, std::unique_ptr<ServerPlant> serverPlant);
    // Binds the record just made: sets its Assemble, initialises the plant, reads the policies.
    void Attach(DataModel& model);

private:
    // The policy of every field, from the field table.
    void InitValueType();
    void HandOver(std::string_view key, ValueRef value);
    // Writes the record's value of a stored field; a dictionary is merged per entry by the plant.
    void WriteField(const FieldInfo& field);

    std::string _dbName;
    RecordFields _fields;
    std::map<std::string, DBValueType, std::less<>> _dictValueType;
    std::unique_ptr<IStoragePlant> _storagePlant;
    std::unique_ptr<ServerPlant> _serverPlant;
    DataModel* _model = nullptr;
};

template <class T>
class AssembleDB final : public AssembleBase {
public:
    // name empty: the record is stored under T's simple name ("User" for quillo::User). Without a
    // server plant the binding makes the default one.
    AssembleDB(IDispatchServlet& dispatch, std::unique_ptr<IStoragePlant> storagePlant, std::string_view name,
               std::unique_ptr<ServerPlant> serverPlant = nullptr)
        : AssembleBase(dispatch, std::move(storagePlant), ResolveName(name), T::Fields(),
                       std::move(serverPlant)),
          _rawData(std::make_unique<T>()) {
        Attach(*_rawData);
    }

    T& RawData() { return *_rawData; }

    static std::string ResolveName(std::string_view name) {
        return std::string(name.empty() ? ShortTypeName<T>() : name);
    }

private:
    std::unique_ptr<T> _rawData;
};

}  // namespace quillo
