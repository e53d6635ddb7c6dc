/*
 * Counts bird kinds unlocked at the desks of all stages towards a goal.
 */
#include "game/progression/PurchaseBirdsMission.hpp"

#include <algorithm>

#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv {

std::string PurchaseBirdsMission::Description() const {
    return "Purchase " + std::to_string(ValueToComplete()) + " birds";
}

bool PurchaseBirdsMission::IsInitialConditionFulfilled() const {
    int left = 0;
    for (Stage* stage : Stages())
        if (const Reception* desk = stage->reception.Get())
            left += std::max(0, 3 - desk->UnlockedBirdsCount());
    return left >= ValueToComplete();
}

void PurchaseBirdsMission::RegisterListeners() {
    for (Stage* stage : Stages())
        if (Reception* desk = stage->reception.Get())
            Keep(desk->OnBirdUnlock.Subscribe([this] { RegisterProgress(); }));
}

}  // namespace pv
