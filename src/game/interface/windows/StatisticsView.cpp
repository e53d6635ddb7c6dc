/*
 * Turns a current value and the next one into two texts, the value itself and the signed
 * difference, and leaves the second empty when they are equal.
 */
#include "game/interface/windows/StatisticsView.hpp"

#include "game/economy/DoubleExtensions.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

namespace {

std::string Change(double d, const char* unit) {
    if (d == 0) return {};
    // Only the plus is added here; a falling value brings its minus in the number's own text.
    return (d >= 0 ? "+" : "") + ToRoundedString(d) + unit;
}

}  // namespace

void StatisticsView::Write(std::string current, std::string change) {
    view::Write(currentValue, std::move(current));
    view::Write(nextValue, std::move(change));
}

void StatisticsView::SetNumber(double current, double next) {
    Write(ToRoundedString(current), Change(next - current, ""));
}

void StatisticsView::SetSeconds(double current, double next) {
    Write(ToRoundedString(current) + "s", Change(next - current, "s"));
}

void StatisticsView::SetCoins(double current, double next, bool twoPlaces) {
    const double d = next - current;
    // The sprite tag goes before the current value only.
    Write("<sprite=0>" + ToCurrencyFormat(current, twoPlaces),
          d == 0 ? "" : "+" + ToCurrencyFormat(d, twoPlaces));
}

}  // namespace pv
