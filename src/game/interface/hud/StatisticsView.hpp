#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"

namespace pv {

class TextRenderer;

// One row of an upgrade window: a value now and its change at the next level. No change shows no
// second text; a rise carries a "+", a fall its "-".
class StatisticsView : public Component {
public:
    // Level data.
    Handle<TextRenderer> currentValue;
    Handle<TextRenderer> nextValue;

    void SetNumber(double current, double next);
    // The same with "s" after each text: a shorter time at the next level shows as a fall.
    void SetSeconds(double current, double next);
    // Coin amounts in the short format, with or without two decimals.
    void SetCoins(double current, double next, bool twoPlaces = false);

private:
    void Write(const std::string& current, const std::string& next);
};

}  // namespace pv
