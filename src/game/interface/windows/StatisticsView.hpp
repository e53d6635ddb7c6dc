#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

// One row of an upgrade window: a value at the current level and how the next purchase changes it.
// No change leaves the second text empty, so a row that the upgrade does not move reads as settled.
class StatisticsView : public Component {
public:
    // Level data.
    Handle<TextRenderer> currentValue;
    Handle<TextRenderer> nextValue;

    void SetNumber(double current, double next);
    // A shorter time at the next level shows as a negative change.
    void SetSeconds(double current, double next);
    void SetCoins(double current, double next, bool twoPlaces = false);

private:
    void Write(std::string current, std::string change);
};

}  // namespace pv
