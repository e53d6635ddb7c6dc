#pragma once

#include "game/progression/Mission.hpp"

namespace pv {

// Unlock stages: each stage counts one.
class StagesUnlockMission : public Mission {
public:
    std::string Description() const override;
    bool IsInitialConditionFulfilled() const override;
    void RegisterListeners() override;
};

}  // namespace pv
