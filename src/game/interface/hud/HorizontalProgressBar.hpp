#pragma once

#include "engine/Handle.hpp"
#include "game/interface/hud/ProgressBar.hpp"

namespace pv {

class SpriteRenderer;

// A bar whose fill slides in from the left under a mask of the groove's shape: at progress p the
// fill stands (1 - p) of its width to the left of its rest place.
class HorizontalProgressBar : public ProgressBar {
public:
    // Level data: the fill, seen through a mask.
    Handle<SpriteRenderer> bar;

protected:
    void SetValue(float progress) override;
};

}  // namespace pv
