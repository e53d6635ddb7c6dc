#pragma once

#include <string_view>

#include "engine/Event.hpp"

namespace pv {

// A plain tap button (the interface's action buttons provide it).
class ITapButton {
public:
    virtual ~ITapButton() = default;
    virtual Event<>& TapAction() = 0;
    // The cue its tap plays instead of the usual click.
    virtual void SetSoundCue(std::string_view cue) = 0;
};

}  // namespace pv
