#pragma once

#include "engine/Event.hpp"

namespace pv {

// What the reception desks need of the global booster (the booster module provides it).
class IGlobalBooster {
public:
    virtual ~IGlobalBooster() = default;
    // 3 while the booster runs, else 1.
    virtual float CurrentMultiplier() const = 0;
    // Raised after booster time was added.
    virtual Event<>& TimeAdded() = 0;
};

}  // namespace pv
