#pragma once

#include "game/progression/Mission.hpp"

namespace pv {

// Rank up the current location: each rank counts one.
class RankUpMission : public Mission {
public:
    std::string Description() const override;
    bool IsInitialConditionFulfilled() const override;
    void RegisterListeners() override;
};

}  // namespace pv
