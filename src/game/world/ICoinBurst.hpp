#pragma once

namespace pv {

// The burst of coins over a place that just paid (the interface's particle effect provides it).
class ICoinBurst {
public:
    virtual ~ICoinBurst() = default;
    virtual void Play(double amount) = 0;
};

}  // namespace pv
