/*
 * Decides at each enabling whether the energy counter shows: a true answer from EnergyMgr hides
 * it.
 */
#include "screens/MainSceneTopView.h"

#include "economy/EnergyMgr.h"

namespace quillo {

void MainSceneTopView::OnEnable() {
    if (platform::SceneObject* energy = _energyObject.Get())
        energy->SetActive(!EnergyMgr::Instance().JudgeConfiguredUnlimitedEnergy());
}

}  // namespace quillo
