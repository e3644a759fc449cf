/*
 * Owns the record bindings in creation order, with a name index of raw pointers to them, and runs
 * loading, resetting and sending over that list. LoadData reads the records, lets the callback see
 * them, then sends queued values if logged in.
 */
#include "datacenter/DataManager.h"

#include "datacenter/AppUtil.h"
#include "util/Singleton.h"

namespace quillo {

DataManager& DataManager::I() {
    return Singleton<DataManager>::Instance();
}

DataManager::DataManager() = default;

// Records go before the creator that made their plants.
DataManager::~DataManager() {
    _byName.clear();
    // Popping from the back destroys the newest binding first.
    while (!_assembles.empty())
        _assembles.pop_back();
}

void DataManager::Add(std::unique_ptr<IAssemble> binding) {
    // The name and raw pointer are taken before the move empties binding; the pointer survives
    // vector growth, which moves only the unique_ptr.
    _byName.emplace(binding->DBName(), binding.get());
    _assembles.push_back(std::move(binding));
}

IAssemble* DataManager::Find(std::string_view dbName) const {
    auto it = _byName.find(dbName);
    return it == _byName.end() ? nullptr : it->second;
}

IPlantCreator& DataManager::PlantCreator() {
    if (!_plantCreator) _plantCreator = std::make_unique<DefaultPlantCreator>();
    return *_plantCreator;
}

void DataManager::LoadData(const std::function<void()>& callback) {
    LoadLocalData();
    if (callback) callback();
    DequeueEnabled();
}

void DataManager::LoadLocalData() {
    for (auto& binding : _assembles)
        binding->ReadLocalData();
}

void DataManager::InitLocalDataAll() {
    for (auto& binding : _assembles)
        binding->InitLocalData();
}

void DataManager::DequeueEnabled() {
    if (!_logined) return;
    for (auto& binding : _assembles)
        binding->GetServer().Send();
}

void DataManager::Post(std::string_view, const DataInfo&, std::function<void(bool ok)> cbFinish) {
    // Failure is reported at once, before Post returns.
    if (cbFinish) cbFinish(false);
}

void DataManager::OnApplicationPause(bool paused) {
    AppUtil::ApplicationPause(paused);
}

}  // namespace quillo
