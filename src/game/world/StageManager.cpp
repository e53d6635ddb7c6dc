/*
 * Binds the shared manager logic to one floor: the stage found among the parents supplies an
 * index, which selects the save keys, the upgrade event name and the balance record.
 */
#include "game/world/StageManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Stage.hpp"

namespace pv {

Stage* StageManager::GetStage() const {
    if (Stage* stage = _stage.Get()) return stage;
    Stage* found = GetGameObject().GetComponentInParent<Stage>();
    // The flag keeps the error to one line, though the parent search runs again on each call while
    // no stage is found.
    if (found == nullptr && !_reportedNoStage) {
        _reportedNoStage = true;
        Log::Error("[Manager] " + GetGameObject().Name() + " has no stage among its parents");
    }
    _stage = Handle<Stage>(found);
    return found;
}

int StageManager::StageIndex() const {
    const Stage* stage = GetStage();
    return stage != nullptr ? stage->index : -1;
}

void StageManager::Unlock() {
    ManagerBase::Unlock();
    SDKManager::ShowStagePurchaseInter();
}

// Counts from one, unlike the save prefix: index 0 gives "Stage1" here and "stage_0_" there.
std::string StageManager::UpgradeEventName() const { return "Stage" + std::to_string(StageIndex() + 1); }

ManagerBase::ManagerTuning StageManager::Tuning() const {
    return {_boosterCooldown, _boosterDuration, _boosterMultiplier, _maxWorkSpeed};
}

std::string StageManager::KeyPrefix() const { return "stage_" + std::to_string(StageIndex()) + "_"; }

const ManagerParameters* StageManager::FindParams(std::string& problem) const {
    return BalanceValidation::StageRecord(_parameters, SaveModule::CurrentLocationId(), StageIndex(),
                                          "stage_managers_params", problem);
}

}  // namespace pv
