#pragma once

#include <string_view>

namespace pv {

// The sound effects the world asks for by cue name ("speedUp", "boosterActivation"); the audio module
// provides it.
class ISoundEffects {
public:
    virtual ~ISoundEffects() = default;
    virtual void PlaySfx(std::string_view cue) = 0;
};

}  // namespace pv
