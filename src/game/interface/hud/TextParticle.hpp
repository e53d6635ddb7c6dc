#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/interface/hud/ITweenParticle.hpp"

namespace pv {

class TextRenderer;

// A short text that pops up and rises a little, then goes: "+1", "MAX", a word of praise.
class TextParticle : public Component, public ITweenParticle {
public:
    static constexpr float GrowSeconds = 0.3f;
    static constexpr float RiseSeconds = 1.0f;
    static constexpr float RiseHeight = 0.5f;

    // Level data: the label, whose object moves within the particle's.
    Handle<TextRenderer> value;

    // Writes the text, then Play().
    Sequence* Play(const std::string& text);
    Sequence* Play() override;

private:
    SequenceHandle _sequence;
};

}  // namespace pv
