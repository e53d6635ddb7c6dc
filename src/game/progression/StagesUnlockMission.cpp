/*
 * Progress comes from stage events: each stage's unlock signal is passed on to RegisterProgress.
 */
#include "game/progression/StagesUnlockMission.hpp"

#include "game/world/Stage.hpp"

namespace pv {

std::string StagesUnlockMission::Description() const {
    return "Unlock " + std::to_string(ValueToComplete()) + " stages";
}

// With 3 to unlock and 2 stages still locked, 2 >= 3 fails.
bool StagesUnlockMission::IsInitialConditionFulfilled() const {
    int locked = 0;
    for (Stage* stage : Stages()) locked += stage->IsUnlocked() ? 0 : 1;
    return locked >= ValueToComplete();
}

void StagesUnlockMission::RegisterListeners() {
    for (Stage* stage : Stages()) Keep(stage->OnStageUnlock.Subscribe([this] { RegisterProgress(); }));
}

}  // namespace pv
