#pragma once
// Creates the record bindings and loads, resets and finds them. One per game context.
//
//     User& user = DataManager::I().Create<User>();   // stored under "User"
//     DataManager::I().LoadData();                     // stored values over the defaults

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "datacenter/AssembleDB.h"
#include "datacenter/IStoragePlant.h"
#include "datacenter/ServerPlant.h"

namespace quillo {

class DataManager final : public IDispatchServlet {
public:
    // The instance of the current game context, made on first use.
    static DataManager& I();

    DataManager();
    ~DataManager() override;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Makes the binding of a new record and returns the record, which lives as long as this manager.
    // name empty: T's simple name. A name used twice is a programming error (std::logic_error).
    template <class T>
    T& Create(std::string_view name = {}) {
        const std::string dbName = AssembleDB<T>::ResolveName(name);
        if (Find(dbName)) throw std::logic_error("DataManager: a record named " + dbName + " exists already");
        IPlantCreator& creator = PlantCreator();
        auto binding = std::make_unique<AssembleDB<T>>(*this, creator.CreateStoragePlant(name), name,
                                                       creator.CreateServerPlant(*this, dbName));
        T& record = binding->RawData();
        Add(std::move(binding));
        return record;
    }

    // Loads every record from the local store, then calls callback (when given).
    void LoadData(const std::function<void()>& callback = nullptr);
    // ReadLocalData of every binding, in creation order.
    void LoadLocalData();
    // Every record back to its defaults, in memory only.
    void InitLocalDataAll();
    // Sends queued remote values; returns at once when not logged in.
    void DequeueEnabled();

    // The binding of a record name, or null.
    IAssemble* Find(std::string_view dbName) const;
    // Bindings in creation order.
    const std::vector<std::unique_ptr<IAssemble>>& assembles() const { return _assembles; }

    // The plant creator: a DefaultPlantCreator made on first use unless one was set. Set it before the
    // first Create; records made earlier keep their plants.
    IPlantCreator& PlantCreator();
    void SetPlantCreator(std::unique_ptr<IPlantCreator> creator) { _plantCreator = std::move(creator); }

    // IDispatchServlet. Nothing logs in, so there is never a server to post to.
    bool Logined() const override { return _logined; }
    void Post(std::string_view dbName, const DataInfo& info, std::function<void(bool ok)> cbFinish) override;

    // The app calls this when it goes to the background (true) and returns (false). The preference
    // store is flushed on the way out.
    static void OnApplicationPause(bool paused);

private:
    void Add(std::unique_ptr<IAssemble> binding);

    std::vector<std::unique_ptr<IAssemble>> _assembles;
    std::map<std::string, IAssemble*, std::less<>> _byName;
    std::unique_ptr<IPlantCreator> _plantCreator;
    bool _logined = false;
};

}  // namespace quillo
