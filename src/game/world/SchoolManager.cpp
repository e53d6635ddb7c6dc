/*
 * Supplies the shared manager logic with the school's tuning and the balance record of the current
 * location, and triggers the wing animation.
 */
#include "game/world/SchoolManager.hpp"

#include "engine/Animator.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

void SchoolManager::MoveWing() {
    if (Animator* a = animator.Get()) a->SetTrigger(MoveWingTrigger);
}

ManagerBase::ManagerTuning SchoolManager::Tuning() const {
    return {_boosterCooldown, _boosterDuration, _boosterMultiplier, _maxWorkSpeed};
}

// Null means no usable record, with the reason left in problem. For location 2 a failed validation
// reads "school_manager_params[2]." followed by the validator's text.
const ManagerParameters* SchoolManager::FindParams(std::string& problem) const {
    const int location = SaveModule::CurrentLocationId();
    const ManagerParameters* record =
        BalanceValidation::Entry(_params, location, "school_manager_params", problem);
    if (record == nullptr) return nullptr;
    const std::string invalid = record->Validate();
    if (!invalid.empty()) {
        problem = "school_manager_params[" + std::to_string(location) + "]." + invalid;
        return nullptr;
    }
    return record;
}

}  // namespace pv
