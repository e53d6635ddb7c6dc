#pragma once

#include "game/progression/Mission.hpp"

namespace pv {

// Unlock bird kinds at the reception desks: one kind counts one.
class PurchaseBirdsMission : public Mission {
public:
    std::string Description() const override;
    bool IsInitialConditionFulfilled() const override;
    void RegisterListeners() override;
};

}  // namespace pv
