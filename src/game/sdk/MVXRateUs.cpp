/*
 * Counts and logs each rating prompt, then passes the card, if one is registered, a callback that
 * logs the player's answer. The count and the card share one state, which a reset clears together.
 */
#include "game/sdk/MVXRateUs.hpp"

#include <string>
#include <utility>

#include "game/sdk/LocalSdk.hpp"

namespace pv {
namespace {

struct RateUsState {
    MVXRateUs::Presenter presenter;
    int shown = 0;
};

RateUsState& State() {
    static RateUsState state;
    return state;
}

// Anything outside 1 to 5 is logged as a dismissal, so 0 and 6 both give a Dismiss line without
// stars.
void RecordAnswer(int stars) {
    if (stars >= 1 && stars <= 5)
        LocalSdk::AppendEvent("MVXRateUs.Answer", {{"rating", "Answer"}, {"stars", stars}});
    else
        LocalSdk::AppendEvent("MVXRateUs.Dismiss", {{"rating", "Dismiss"}});
}

}  // namespace

void MVXRateUs::Popup() {
    // Counted before the card is checked, so prompts without one are included.
    ++State().shown;
    LocalSdk::AppendEvent("MVXRateUs.Popup",
                          {{"rating", "Popup"}, {"card", State().presenter ? true : false}});
    if (State().presenter) State().presenter(&RecordAnswer);
}

void MVXRateUs::SetPresenter(Presenter presenter) { State().presenter = std::move(presenter); }

int MVXRateUs::Shown() { return State().shown; }

void MVXRateUs::ResetForTests() { State() = RateUsState{}; }

}  // namespace pv
