#pragma once

#include "game/progression/Mission.hpp"

namespace pv {

// Upgrade the flying school: each level bought counts one.
class SchoolUpgradesMission : public Mission {
public:
    std::string Description() const override;
    bool IsInitialConditionFulfilled() const override;
    void RegisterListeners() override;
};

}  // namespace pv
