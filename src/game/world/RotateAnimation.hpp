#pragma once

#include "engine/Component.hpp"
#include "engine/SequenceHandle.hpp"

namespace pv {

// An endless spin for decorations (a windmill's sails, the sun): one full turn counter-clockwise
// every 3 / rotationSpeed seconds, at an even pace.
class RotateAnimation : public Component {
public:
    static constexpr float BaseTurnTime = 3.0f;

    // Level data: turns per 3 seconds.
    float rotationSpeed = 1.0f;

    // Seconds per turn, negative for a speed that turns the other way; 0 when it cannot turn.
    float TurnTime() const;

    void Start() override;

private:
    SequenceHandle _spin;
};

}  // namespace pv
