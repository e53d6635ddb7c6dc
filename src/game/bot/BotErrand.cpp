/*
 * Walks one purchase through its window as a small state machine, one phase or a few per call of
 * Step. Each step looks up the button, window, level data and price afresh, then acts on the
 * current phase: open, choose one level, pay, watch the count rise, close. Manager actions are
 * handed whole to a BotManagerErrand. Success is judged by the level or kind count, not by the
 * tap, and Done is returned only after such a rise was seen.
 */
#include "game/bot/BotErrand.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotManagerErrand.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/buttons/OpenFlyingSchoolUpgradeButton.hpp"
#include "game/interface/buttons/OpenNestsUpgradeButton.hpp"
#include "game/interface/buttons/OpenReceptionUpgradeButton.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/interface/windows/UpgradeMethodSwitch.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv {
namespace {

// A window that does not open, or a purchase that does not land, in this long is given up.
constexpr double kPatience = 3.0;
// The bird draw may come in front of the desk's window; a person takes a while over it.
constexpr double kDrawPatience = 40.0;

// First button the match accepts, in the order FindAll lists them, or null.
template <class B, class Match>
B* FindButton(const BotWorld& world, Match match) {
    for (B* button : world.FindAll<B>())
        if (match(*button)) return button;
    return nullptr;
}

}  // namespace

BotErrand::BotErrand(BotAction action, Hooks hooks) : _action(action), _hooks(std::move(hooks)) {
    // Passes the member, not the parameter, which has been moved from by now. The pointer is
    // shared, so copies of this errand would drive the same manager errand and its phase.
    if (BotManagerErrand::Handles(action.kind)) _manager = std::make_shared<BotManagerErrand>(action, _hooks);
}

bool BotErrand::Handles(BotActionKind kind) {
    return BotManagerErrand::Handles(kind) || kind == BotActionKind::UpgradeNests ||
           kind == BotActionKind::UpgradeDesk || kind == BotActionKind::UpgradeSchool ||
           kind == BotActionKind::DrawKind;
}

// Collects what the errand needs and leaves null whatever the level lacks, so callers must check
// each part. It runs on every step, and no pointer is carried from one step to the next.
BotErrand::Parts BotErrand::Find(const BotAction& action, const BotWorld& world) {
    Parts parts;
    InterfaceModule* windows = world.Windows();
    if (windows == nullptr) return parts;
    // A negative target names no stage; the nests and desk matches below then accept no button,
    // and `openButton` stays null.
    Stage* stage = action.target >= 0 ? world.StageAt(action.target) : nullptr;
    switch (action.kind) {
        case BotActionKind::UpgradeNests: {
            auto* button =
                FindButton<OpenNestsUpgradeButton>(world, [stage](const OpenNestsUpgradeButton& b) {
                    return stage != nullptr && b.GetStage() == stage;
                });
            parts.openButton = button != nullptr ? &button->GetGameObject() : nullptr;
            parts.window = windows->Get<NestsUpgradeWindow>();
            parts.math = stage != nullptr ? stage->GetNestsMath() : nullptr;
            break;
        }
        case BotActionKind::UpgradeDesk:
        case BotActionKind::DrawKind: {
            Reception* desk = stage != nullptr ? stage->reception.Get() : nullptr;
            auto* button =
                FindButton<OpenReceptionUpgradeButton>(world, [desk](const OpenReceptionUpgradeButton& b) {
                    return desk != nullptr && b.GetReception() == desk;
                });
            parts.openButton = button != nullptr ? &button->GetGameObject() : nullptr;
            auto* window = windows->Get<ReceptionUpgradeWindow>();
            parts.window = window;
            parts.math = desk != nullptr ? desk->MathParams() : nullptr;
            // A new kind shares the desk's button and window with the upgrade but has its own
            // price button and counts kinds instead of levels. It returns here so that the lines
            // after the switch do not overwrite both.
            if (action.kind == BotActionKind::DrawKind) {
                parts.price = window != nullptr ? window->purchaseBirdButton.Get() : nullptr;
                parts.count = desk != nullptr ? desk->UnlockedBirdsCount() : 0;
                return parts;
            }
            break;
        }
        case BotActionKind::UpgradeSchool: {
            // The school's button is not tied to a stage, so the first one found will do.
            auto* button = FindButton<OpenFlyingSchoolUpgradeButton>(world, [](const auto&) { return true; });
            parts.openButton = button != nullptr ? &button->GetGameObject() : nullptr;
            parts.window = windows->Get<FlyingSchoolUpgradeWindow>();
            parts.math = world.SchoolMath();
            break;
        }
        default:
            return parts;
    }
    parts.price = parts.window != nullptr ? parts.window->UpgradeButton() : nullptr;
    parts.count = parts.math != nullptr ? parts.math->Level() : 0;
    return parts;
}

// Asks for the exit button as well, because the errand ends by tapping it.
bool BotErrand::Possible(const BotAction& action, const BotWorld& world) {
    if (BotManagerErrand::Handles(action.kind)) return BotManagerErrand::Possible(action, world);
    const Parts parts = Find(action, world);
    return Handles(action.kind) && parts.openButton != nullptr && parts.window != nullptr &&
           parts.math != nullptr && parts.price != nullptr && parts.window->ExitButton() != nullptr;
}

// The timer starts at the first wait of a phase, not when the phase is entered. With a limit of 3,
// a wait begun at 10.0 is still Busy at 13.0 and Failed at the first step after that.
BotErrand::Status BotErrand::Wait(double now, double limit) {
    if (_since < 0) _since = now;
    return now - _since > limit ? Status::Failed : Status::Busy;
}

BotErrand::Status BotErrand::Step(BotWorld& world, BotActuator& hands, double now, bool& tapped) {
    tapped = false;
    // With a manager errand inside, the phase, timer and count of this object stay untouched.
    if (_manager) return _manager->Step(world, hands, now, tapped);
    const Parts parts = Find(_action, world);
    // Parts can vanish between steps. What counts then is whether a purchase has already landed.
    if (parts.openButton == nullptr || parts.window == nullptr || parts.math == nullptr ||
        parts.price == nullptr)
        return _bought ? Status::Done : Status::Failed;
    UpgradeWindowBase& window = *parts.window;
    // Clearing the timer with each change gives every phase its own full patience.
    auto next = [this](Phase phase) {
        _phase = phase;
        _since = -1;
        return Status::Busy;
    };
    // The assignment runs only when the finger reached the object, so `tapped` and the result
    // agree.
    auto tap = [&](const GameObject& object) { return hands.TapIfReached(object) && (tapped = true); };

    switch (_phase) {
        case Phase::Open:
            // A window that is already up needs no tap on its button.
            if (window.IsVisible()) return next(Phase::Opening);
            // Some other window is in front: it gets the usual patience to go away before the
            // errand gives up.
            if (world.AnyWindowOpen()) return Wait(now, kPatience);
            _countBefore = parts.count;
            if (tap(*parts.openButton)) return next(Phase::Opening);
            // A drag uses up the step's one finger. The phase stays Open, so the next step tries
            // the tap again from the new view, or drags further.
            if (world.ReachesByScrolling(*parts.openButton) && hands.Scroll(*parts.openButton)) {
                tapped = true;
                return Status::Busy;
            }
            return Status::Failed;
        case Phase::Opening:
            if (!window.IsVisible() || window.IsAnimating()) return Wait(now, kPatience);
            // Set without `next`, so the same step can go on and tap. The old timer is left
            // standing, but neither Choose nor Pay reads it, and `next` clears it on the way out.
            _phase = Phase::Choose;
            [[fallthrough]];
        case Phase::Choose: {
            // The policy prices one level (or one kind): the switch goes to one first.
            UpgradeMethodSwitch* toggle = window.upgradeMethodSwitch.Get();
            // After the tap the phase stays Choose, so paying waits until the method reads One. A
            // switch that cannot be reached ends in Close without a purchase.
            if (_action.kind != BotActionKind::DrawKind && toggle != nullptr && toggle->oneButton &&
                parts.math->UpgradeMethod() != UpgradeMethod::One) {
                if (!tap(toggle->oneButton->GetGameObject())) return next(Phase::Close);
                return Status::Busy;
            }
            _phase = Phase::Pay;
            [[fallthrough]];
        }
        case Phase::Pay: {
            const Currency* coins = world.Coins();
            // The tap comes last in the chain, so no finger goes down unless the price is enabled
            // and covered. Coins equal to the price are enough: 100 pays for 100. When it fails,
            // the window still has to be closed.
            if (parts.price->IsDisabled() || coins == nullptr ||
                coins->Current() < parts.price->PurchasePrice() || !tap(parts.price->GetGameObject()))
                return next(Phase::Close);
            return next(Phase::Paid);
        }
        case Phase::Paid:
            // A level going from 4 to 5 is one purchase landed. The mark then moves to 5, so the
            // same rise is not reported twice.
            if (parts.count > _countBefore) {
                _bought = true;
                _countBefore = parts.count;
                if (_hooks.bought) _hooks.bought(_action);
                // Goes back to Pay and not to Choose, since the switch already stands on one. A
                // bird draw is not repeated.
                if (_action.kind != BotActionKind::DrawKind && _hooks.again && _hooks.again(_action))
                    return next(Phase::Pay);
            }
            // The bird draw comes in front of the desk's window and goes again.
            if (_bought && window.IsVisible() && !window.IsAnimating()) return next(Phase::Close);
            // The window has gone without this errand's tap, so there is nothing left to close.
            if (_bought && !window.IsOpen()) return Status::Done;
            return Wait(now, _action.kind == BotActionKind::DrawKind ? kDrawPatience : kPatience);
        case Phase::Close:
            if (!window.IsOpen()) return _bought ? Status::Done : Status::Failed;
            // A tap that misses, or a window still moving, falls through to the wait below, and
            // later steps try again until patience runs out.
            if (window.IsVisible() && !window.IsAnimating() && window.ExitButton() != nullptr &&
                tap(window.ExitButton()->GetGameObject()))
                return next(Phase::Closing);
            return Wait(now, kPatience);
        case Phase::Closing:
            // No further tap here: the close button has been pressed, and only the window's going
            // is awaited.
            if (!window.IsOpen()) return _bought ? Status::Done : Status::Failed;
            return Wait(now, kPatience);
    }
    return Status::Failed;
}

}  // namespace pv
