#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/interface/hud/ITweenParticle.hpp"
#include "game/world/ICoinBurst.hpp"

namespace pv {

class Sequence;
class TextRenderer;

// The coin amount that rises over a place that just paid. The label is the object of `value` (with
// anything drawn below it), so the world can place the particle's own object and the label moves
// within it.
class CurrencyParticle : public Component, public ICoinBurst, public ITweenParticle {
public:
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kRiseSeconds = 1.1f;
    static constexpr float kRiseHeight = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;

    Handle<TextRenderer> value;

    // The coin icon and the amount in the short currency format, then Play().
    void Play(double amount) override;
    // From the start again: the label at the particle's origin, at scale 0 and opaque, grows while it
    // rises, then fades out and is hidden. A run still going is stopped first. Null (logged) without
    // a label.
    Sequence* Play() override;

    static std::string Text(double amount);

private:
    SequenceHandle _sequence;
};

}  // namespace pv
