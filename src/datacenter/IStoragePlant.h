#pragma once
// Storage back ends of the data library, and the factory that makes one per record.

#include <memory>
#include <string_view>

#include "datacenter/ServerPlant.h"
#include "datacenter/ValueCodec.h"

namespace quillo {

class DataModel;
struct FieldInfo;

class IStoragePlant {
public:
    virtual ~IStoragePlant() = default;
    // Remembers the record name the plant stores for.
    virtual void Initialize(std::string_view dbName) = 0;
    // Reads the stored value of field into record when the store has one; leaves the field otherwise.
    virtual void Read(DataModel& record, const FieldInfo& field) = 0;
    // Writes value under the record's key for name (name may contain ".").
    virtual void Write(std::string_view name, ValueRef value) = 0;
    // Writes value under the record's key for field.
    virtual void Write(const FieldInfo& field, ValueRef value) = 0;
    // Writes the record's value of a dictionary field. A plant whose store another program may have
    // changed since it was read merges per entry: the entries this record changed win, the others keep
    // the stored value, and the record's field takes the merged result. By default a plain write.
    virtual void WriteDictionary(DataModel& record, const FieldInfo& field);

    template <class T>
    void Write(std::string_view name, const T& value) {
        Write(name, ValueRef::Of(value));
    }
};

class IPlantCreator {
public:
    virtual ~IPlantCreator() = default;
    // The storage plant for a record; name is what the record was created with (possibly empty).
    virtual std::unique_ptr<IStoragePlant> CreateStoragePlant(std::string_view name) = 0;
    // The server plant for a record; by default one that drops everything while not logged in.
    virtual std::unique_ptr<ServerPlant> CreateServerPlant(IDispatchServlet& dispatch,
                                                           std::string_view dbName) {
        return std::make_unique<ServerPlant>(dispatch, std::string(dbName));
    }
};

// Makes a new PlayerPrefsStoragePlant for every record. Making the creator registers the flush of the
// preference store when the app is paused (once per game context).
class DefaultPlantCreator : public IPlantCreator {
public:
    DefaultPlantCreator();
    std::unique_ptr<IStoragePlant> CreateStoragePlant(std::string_view name) override;
};

}  // namespace quillo
