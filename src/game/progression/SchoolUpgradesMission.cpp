/*
 * Counts flying school levels towards a goal, provided the school has enough levels left.
 */
#include "game/progression/SchoolUpgradesMission.hpp"

#include "game/economy/FlyingSchoolMath.hpp"
#include "game/world/FlyingSchool.hpp"

namespace pv {

std::string SchoolUpgradesMission::Description() const {
    return "Upgrade flying school x" + std::to_string(ValueToComplete());
}

bool SchoolUpgradesMission::IsInitialConditionFulfilled() const {
    const FlyingSchool* school = School();
    const FlyingSchoolMath* math = school != nullptr ? school->MathParams() : nullptr;
    if (math == nullptr) return false;
    // At level 7 of 10 there are 3 levels left, so a goal of 3 passes and 4 does not.
    return math->MaxLevel() - math->Level() >= ValueToComplete();
}

void SchoolUpgradesMission::RegisterListeners() {
    if (FlyingSchool* school = School())
        Keep(school->OnLevelChangeParam.Subscribe([this](int bought) { RegisterProgress(bought); }));
}

}  // namespace pv
