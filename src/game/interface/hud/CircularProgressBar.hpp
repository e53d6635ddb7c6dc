#pragma once

#include <string>

#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/interface/hud/ProgressBar.hpp"

namespace pv {

class SpriteMask;
class SpriteRenderer;

// A ring revealed by a mask whose image is a radial alpha ramp: the cut-off falls as progress grows,
// so the ring sweeps round. A boosting tap makes it bounce and light up for a moment.
class CircularProgressBar : public ProgressBar {
public:
    static constexpr float kPulsePeakScale = 1.6f;
    static constexpr float kPulseRestScale = 1.2f;
    static constexpr float kPulseStepSeconds = 0.1f;

    Handle<SpriteMask> circle;
    Handle<SpriteRenderer> circleRenderer;
    std::string regularBackground;
    std::string boostBackground;

    // Restarts from wherever a running pulse stands: up to the peak, down to the rest scale (where the
    // bar stays), and the regular picture back at the end.
    void Pulse() override;

protected:
    void SetValue(float progress) override;

private:
    void ShowBackground(const std::string& sprite);

    SequenceHandle _sequence;
};

}  // namespace pv
