/*
 * Shows the state of the global booster and hands an advert's reward to it. OnGameReady ties
 * together the buttons, the booster's time-added event and a repeating one-second tick; the event
 * and the tick both end in RefreshState, which rereads the booster and rewrites the texts and
 * bars. A watched advert calls AddTime and leaves the redraw to that event.
 */
#include "game/interface/windows/BoosterWindow.hpp"

#include <utility>

#include "engine/Engine.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {

// A portion the balance gets wrong (negative, not a number) reads as none, as the booster takes it.
std::string Minutes(float minutes) {
    // Comparisons with NaN are false, so the one test sends both NaN and negative values to 0.
    return DoubleExtensions::FormatDecimal(minutes >= 0.0f ? static_cast<double>(minutes) : 0.0, 2);
}

}  // namespace

std::string BoosterWindow::DescriptionText(bool timeLeft, float minutes) {
    return std::string("Increase your earnings x3 for") + (timeLeft ? " additional" : "") +
           " <color=yellow>" + Minutes(minutes) + "min";
}

std::string BoosterWindow::CaptionText(float minutes) { return "add " + Minutes(minutes) + "min"; }

void BoosterWindow::OnGameReady() {
    // A second call would subscribe the time-added event and start the tick again, so the flag
    // lets the binding happen once.
    if (_bound) return;
    _bound = true;
    if (ActionButton* button = closeButton.Get()) _close = button->OnTapAction.Subscribe([this] { Close(); });
    if (ActionButton* button = openButton.Get()) _open = button->OnTapAction.Subscribe([this] { Open(); });
    if (_boosterModule != nullptr) _boosterModule->OnTimeAdd.Subscribe(Life(), [this] { RefreshState(); });
    // The reward runs later, when the advert ends: the window may be closed by then, which is fine.
    if (RewardedButton* button = enableButton.Get())
        button->SetCallback(Placement, [self = Handle<BoosterWindow>(*this)] {
            // The handle is resolved when the reward arrives, so a window destroyed in the
            // meantime is skipped; a closed one still adds the time.
            if (BoosterWindow* window = self.Get()) window->OnRewardedWatched();
        });
    Engine::Current().GetScheduler().Every(
        1.0, [this] { RefreshState(); }, TimeKind::Game, {}, Life());
}

void BoosterWindow::OnRewardedWatched() {
    if (_boosterModule != nullptr) _boosterModule->AddTime();
}

void BoosterWindow::Open(std::function<void()> onAnimationFinished) {
    // The base must open first: it makes the window visible, and RefreshState returns at once for
    // a window that is not.
    InterfaceWindow::Open(std::move(onAnimationFinished));
    RefreshState();
}

void BoosterWindow::RefreshState() {
    if (!IsVisible() || _boosterModule == nullptr) return;
    const float minutes = BoosterModule::minutesToAdd;
    const TimeSpan left = _boosterModule->TimeLeft();
    // This one flag picks the wording: with time left the description says "additional" and the
    // duration is shown, at zero it reads "Boost now!".
    const bool running = left.TotalSeconds() > 0;
    view::Write(description, DescriptionText(running, minutes));
    view::Write(buttonCaption, CaptionText(minutes));
    view::Write(boostDuration, running ? ToGameFormat(left, false) : std::string("Boost now!"));
    if (HorizontalProgressBar* bar = primaryProgressBar.Get()) bar->Set(_boosterModule->Progress());
    if (HorizontalProgressBar* bar = secondaryProgressBar.Get()) bar->Set(_boosterModule->PossibleProgress());
}

}  // namespace pv
