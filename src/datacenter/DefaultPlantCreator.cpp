/*
 * Supplies preference-backed storage: the constructor registers the application events, and each
 * request gets a new plant, whatever the name.
 */
#include "datacenter/IStoragePlant.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "datacenter/PlayerPrefsStoragePlant.h"

namespace quillo {

DefaultPlantCreator::DefaultPlantCreator() {
    PlayerPrefsOperator::RegisterApplicationEvent();
}

std::unique_ptr<IStoragePlant> DefaultPlantCreator::CreateStoragePlant(std::string_view) {
    return std::make_unique<PlayerPrefsStoragePlant>();
}

}  // namespace quillo
