/*
 * Turns a pair of values into the two texts of an upgrade row. A setter formats the current value
 * and the difference to the next one in its own style, lets Change decide sign or silence, and
 * hands both strings to Write.
 */
#include "game/interface/hud/StatisticsView.hpp"

#include <string>

#include "engine/TextRenderer.hpp"
#include "game/economy/DoubleExtensions.hpp"

namespace pv {
namespace {

// The change as shown: empty when there is none, "+" before a rise.
std::string Change(double d, const std::string& formatted) {
    if (d == 0) return {};
    // Going from 3 to 5 gives "+" before the text of 2; a fall relies on the minus already in the
    // formatted number.
    return (d >= 0 ? "+" : "") + formatted;
}

}  // namespace

void StatisticsView::Write(const std::string& current, const std::string& next) {
    if (TextRenderer* label = currentValue.Get()) label->SetText(current);
    if (TextRenderer* label = nextValue.Get()) label->SetText(next);
}

void StatisticsView::SetNumber(double current, double next) {
    const double d = next - current;
    Write(ToRoundedString(current), Change(d, ToRoundedString(d)));
}

void StatisticsView::SetSeconds(double current, double next) {
    const double d = next - current;
    const std::string change = Change(d, ToRoundedString(d));
    // An empty change must stay empty, or equal values would show a lone "s".
    Write(ToRoundedString(current) + "s", change.empty() ? change : change + "s");
}

void StatisticsView::SetCoins(double current, double next, bool twoPlaces) {
    const double d = next - current;
    Write("<sprite=0>" + ToCurrencyFormat(current, twoPlaces), Change(d, ToCurrencyFormat(d, twoPlaces)));
}

}  // namespace pv
