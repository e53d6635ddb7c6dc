/*
 * Carries one reward errand through its window, one call of Step at a time, as a small state
 * machine. Find turns the current action into the window and its buttons, and Step moves from
 * opening the window to acting, waiting for the effect and closing. Success is read from the
 * game's own state, such as whether a mission is started or how much booster time is left, not
 * from the tap itself. Two flags keep the outcome: one for the current action, one for the whole
 * errand, which decides between Done and Failed once the window closes.
 */
#include "game/bot/BotRewardErrand.hpp"

#include "engine/GameObject.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/BoosterWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/progression/MissionsModule.hpp"

namespace pv {
namespace {

// A window that does not open or close, or a tap that changes nothing, in this long is given up.
constexpr double kPatience = 3.0;
// An advert takes a few seconds (the stand-in card counts five down).
constexpr double kAdvertPatience = 12.0;
// The chest of a claim plays for under five seconds.
constexpr double kClaimPatience = 8.0;

// Passes null through, so Find can hand over a button that is not there as a null part.
GameObject* ObjectOf(ActionButton* button) { return button != nullptr ? &button->GetGameObject() : nullptr; }

// With no booster module the time counts as zero, so the comparison in Step sees no rise.
double BoosterSeconds(const BotWorld& world) {
    const BoosterModule* booster = world.Booster();
    return booster != nullptr ? booster->TimeLeft().TotalSeconds() : 0.0;
}

}  // namespace

// Find treats every kind but GlobalBooster as a mission, so this check is what keeps other kinds
// out of Possible.
bool BotRewardErrand::Handles(BotActionKind kind) {
    return kind == BotActionKind::StartMission || kind == BotActionKind::ClaimMission ||
           kind == BotActionKind::GlobalBooster;
}

// A null window in the result means that the lookup failed. The single act part depends on the
// action, so the same missions window yields the claim button for a claim and the start button
// otherwise.
BotRewardErrand::Parts BotRewardErrand::Find(const BotAction& action, const BotWorld& world) {
    Parts parts;
    const InterfaceModule* windows = world.Windows();
    if (windows == nullptr) return parts;
    if (action.kind == BotActionKind::GlobalBooster) {
        BoosterWindow* window = windows->Get<BoosterWindow>();
        if (window == nullptr) return parts;
        parts.window = window;
        parts.open = ObjectOf(window->openButton.Get());
        parts.close = ObjectOf(window->closeButton.Get());
        RewardedButton* advert = window->enableButton.Get();
        parts.act = advert != nullptr ? &advert->GetGameObject() : nullptr;
        return parts;
    }
    MissionsWindow* window = windows->Get<MissionsWindow>();
    if (window == nullptr) return parts;
    parts.window = window;
    parts.open = ObjectOf(window->openButton.Get());
    parts.close = ObjectOf(window->closeButton.Get());
    parts.act = ObjectOf(action.kind == BotActionKind::ClaimMission ? window->claimButton.Get()
                                                                    : window->startButton.Get());
    return parts;
}

// Close is not required, because Step can end an errand without it. A window that is already open
// needs no tap on its open button, so that button's reach matters only while the window is shut.
bool BotRewardErrand::Possible(const BotAction& action, const BotWorld& world) {
    const Parts parts = Find(action, world);
    // The open button may be out of sight (the tutorial holds the bottom bar back for a while).
    return Handles(action.kind) && parts.window != nullptr && parts.open != nullptr && parts.act != nullptr &&
           (parts.window->IsOpen() || world.Reaches(*parts.open));
}

// The clock starts at the first call after a phase change, not at the change itself. With a first
// call at 10.0 and a limit of 3, the answer at 13.0 is still Busy and at 13.1 it is Failed. A
// negative start marks a clock that is not running, so the time passed in must not be negative.
BotRewardErrand::Status BotRewardErrand::Wait(double now, double limit) {
    if (_since < 0) _since = now;
    return now - _since > limit ? Status::Failed : Status::Busy;
}

// Gives at most one tap a call and reports through the two output arguments, which are cleared
// first, so the caller has to read them after each call.
BotRewardErrand::Status BotRewardErrand::Step(BotWorld& world, BotActuator& hands, double now, bool& tapped,
                                              BotAction& done) {
    tapped = false;
    done = {};
    // Looked up anew at each step: a claim may have turned into a start since the last one, which
    // changes the act button.
    const Parts parts = Find(_action, world);
    if (parts.window == nullptr || parts.open == nullptr || parts.act == nullptr) return Status::Failed;
    InterfaceWindow& window = *parts.window;
    // Clearing the start time gives the new phase its full patience. Busy is returned so that a
    // case can change phase and leave in one statement.
    auto next = [this](Phase phase) {
        _phase = phase;
        _since = -1;
        return Status::Busy;
    };
    // The assignment inside the condition is meant: tapped becomes true only when the tap was
    // really delivered.
    auto tap = [&](const GameObject& object) { return hands.TapIfReached(object) && (tapped = true); };
    auto timedOut = [&](double limit) { return Wait(now, limit) == Status::Failed; };
    // Null for the booster's window; only the claim case reads it.
    const MissionsWindow* missions = dynamic_cast<const MissionsWindow*>(&window);

    switch (_phase) {
        case Phase::Open:
            // A window already on screen needs no opening tap.
            if (window.IsVisible()) return next(Phase::Opening);
            // Another window, or its fading backdrop, would be in the way, so the errand waits for
            // it to go before it touches the HUD.
            if (world.AnyWindowOpen()) return Wait(now, kPatience);
            _boosterBefore = BoosterSeconds(world);
            // An open button that cannot be reached ends the errand at once, with no retry.
            return tap(*parts.open) ? next(Phase::Opening) : Status::Failed;
        case Phase::Opening:
            if (!window.IsVisible() || window.IsAnimating()) return Wait(now, kPatience);
            // Set directly rather than through next, since the act follows in this same step. The
            // old start time does no harm, because both ways out of Act go through next.
            _phase = Phase::Act;
            [[fallthrough]];
        case Phase::Act: {
            // The button's own visibility comes first; the kinds below add their conditions to it.
            bool offered = parts.act->ActiveInHierarchy();
            if (_action.kind == BotActionKind::StartMission) offered &= !MissionsModule::IsStarted();
            if (_action.kind == BotActionKind::GlobalBooster) {
                // A grey advert button (no video ready) is not worth a tap.
                const RewardedButton* advert = parts.act->GetComponent<RewardedButton>();
                offered &= advert != nullptr && advert->CanTap();
            }
            // Nothing on offer is not yet a failure: after a claim that went through, a next
            // mission that cannot be started still ends as Done by way of Close.
            if (!offered || !tap(*parts.act)) return next(Phase::Close);
            return next(Phase::Acting);
        }
        case Phase::Acting:
            switch (_action.kind) {
                case BotActionKind::StartMission:
                    // The flag lets the start be reported once, though this case may run for
                    // several more steps until the window is shut.
                    if (MissionsModule::IsStarted() && !_stepWent) {
                        _stepWent = _went = true;
                        done = _action;
                    }
                    // The start closes the window itself.
                    if (_stepWent && !window.IsOpen()) return Status::Done;
                    return timedOut(kPatience) ? next(Phase::Close) : Status::Busy;
                case BotActionKind::ClaimMission:
                    // The tap was made with a mission started, so the claim shows in that state
                    // turning false.
                    if (!MissionsModule::IsStarted() && !_stepWent) {
                        _stepWent = _went = true;
                        done = _action;
                    }
                    if (_stepWent && missions != nullptr && !missions->IsClaiming() &&
                        !window.IsAnimating()) {
                        // The window shows the next mission: started at once, as a person would.
                        _action = {BotActionKind::StartMission, -1, 0};
                        // Cleared so that the start is tracked afresh, while _went keeps the
                        // claim's success.
                        _stepWent = false;
                        return next(Phase::Act);
                    }
                    return timedOut(kClaimPatience) ? next(Phase::Close) : Status::Busy;
                // Of the kinds that Handles accepts only the global booster is left here.
                default:
                    // The margin keeps a tiny difference from passing as a reward: from a reading
                    // of 0, 1.0 is not enough and 1.5 is.
                    if (BoosterSeconds(world) > _boosterBefore + 1.0) {
                        _went = true;
                        done = _action;
                        return next(Phase::Close);
                    }
                    // An advert that pays nothing (closed early, failing) leaves the time as it was.
                    return timedOut(kAdvertPatience) ? next(Phase::Close) : Status::Busy;
            }
        case Phase::Close:
            // A window that is already shut leaves only the verdict, which rests on whether any
            // action of the errand went through.
            if (!window.IsOpen()) return _went ? Status::Done : Status::Failed;
            // Without a close button (a mission not started) the bot's back key closes it later.
            if (parts.close == nullptr || !parts.close->ActiveInHierarchy())
                return _went ? Status::Done : Status::Failed;
            // A tap that does not land leaves the phase as it is, so it is tried again on later
            // steps until the patience runs out.
            if (window.IsVisible() && !window.IsAnimating() && tap(*parts.close)) return next(Phase::Closing);
            return timedOut(kPatience) ? (_went ? Status::Done : Status::Failed) : Status::Busy;
        case Phase::Closing:
            if (!window.IsOpen()) return _went ? Status::Done : Status::Failed;
            return timedOut(kPatience) ? (_went ? Status::Done : Status::Failed) : Status::Busy;
    }
    return Status::Failed;
}

}  // namespace pv
