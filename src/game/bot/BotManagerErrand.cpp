/*
 * Hires, upgrades or boosts one manager through its window, one step per call. Each step finds the
 * manager, its badge and its window again, then the phase decides: tap the badge, wait for the
 * window, press the action's button, wait for the manager to change, close. The manager's own
 * state before and after tells whether the tap worked. The hooks are told of each success and may
 * ask for another upgrade before the window closes.
 */
#include "game/bot/BotManagerErrand.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/economy/Currency.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/SchoolManagerWindow.hpp"
#include "game/interface/windows/StageManagerWindow.hpp"
#include "game/world/ManagerViewBase.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv {
namespace {

// A window that does not open, or a tap that does not land, in this long is given up.
constexpr double kPatience = 3.0;

}  // namespace

bool BotManagerErrand::Handles(BotActionKind kind) {
    return kind == BotActionKind::HireManager || kind == BotActionKind::UpgradeManager ||
           kind == BotActionKind::ActivateBooster;
}

BotManagerErrand::Parts BotManagerErrand::Find(const BotAction& action, const BotWorld& world) {
    Parts parts;
    InterfaceModule* windows = world.Windows();
    if (windows == nullptr) return parts;
    // A negative target means the pilot, who has a window type of his own; any other target is the
    // index of a stage, whose manager may be missing.
    if (action.target < 0) {
        parts.manager = world.Pilot();
        parts.window = windows->Get<SchoolManagerWindow>();
    } else {
        Stage* stage = world.StageAt(action.target);
        parts.manager = stage != nullptr ? stage->manager.Get() : nullptr;
        parts.window = windows->Get<StageManagerWindow>();
    }
    // The badge is reached through the view on the manager's own object, so a manager without that
    // component has none and the errand is not possible.
    const ManagerViewBase* view =
        parts.manager != nullptr ? parts.manager->GetGameObject().GetComponent<ManagerViewBase>() : nullptr;
    parts.badge = view != nullptr ? view->openWindowButton.Object() : nullptr;
    return parts;
}

bool BotManagerErrand::Possible(const BotAction& action, const BotWorld& world) {
    const Parts parts = Find(action, world);
    return Handles(action.kind) && parts.manager != nullptr && parts.badge != nullptr &&
           parts.window != nullptr && parts.window->ExitButton() != nullptr;
}

// The same window is fetched for every stage, so being visible is not enough: it could be showing
// another stage's manager. Needs a window that is not null, which Step checks first.
bool BotManagerErrand::ShowsIt(const Parts& parts) {
    return parts.window->IsVisible() && parts.window->Shown() == parts.manager;
}

// Puts the three actions on one scale where success is a rise: a hire goes from 0 to 1, an upgrade
// from level 3 to 4, a booster from 0 to 1. The default case is the booster, the one kind left of
// those Handles accepts.
int BotManagerErrand::Progress(const ManagerBase& manager) const {
    switch (_action.kind) {
        case BotActionKind::HireManager:
            return manager.IsUnlocked() ? 1 : 0;
        case BotActionKind::UpgradeManager:
            return manager.Level();
        default:
            return manager.IsBoosterActive() ? 1 : 0;
    }
}

// Starts timing at a phase's first wait; `next` sets `_since` back to -1, so time spent in one
// phase does not count against the following one.
BotManagerErrand::Status BotManagerErrand::Wait(double now, double limit) {
    if (_since < 0) _since = now;
    return now - _since > limit ? Status::Failed : Status::Busy;
}

BotManagerErrand::Status BotManagerErrand::Step(BotWorld& world, BotActuator& hands, double now,
                                                bool& tapped) {
    tapped = false;
    const Parts parts = Find(_action, world);
    // If a part has gone, the errand ends at once, as Done when its action has already landed.
    if (parts.manager == nullptr || parts.badge == nullptr || parts.window == nullptr)
        return _done ? Status::Done : Status::Failed;
    ManagerWindowBase& window = *parts.window;
    ManagerBase& manager = *parts.manager;
    auto next = [this](Phase phase) {
        _phase = phase;
        _since = -1;
        return Status::Busy;
    };
    auto tap = [&](const GameObject& object) { return hands.TapIfReached(object) && (tapped = true); };

    switch (_phase) {
        case Phase::Open:
            if (ShowsIt(parts)) return next(Phase::Opening);
            // Reached also when the right window is open for another manager; the errand waits for
            // it to close rather than tapping through it.
            if (world.AnyWindowOpen()) return Wait(now, kPatience);
            _before = Progress(manager);
            if (tap(*parts.badge)) return next(Phase::Opening);
            // Dragging the badge into view counts as this step's finger. The phase stays Open and
            // the next step looks again.
            if (world.ReachesByScrolling(*parts.badge) && hands.Scroll(*parts.badge)) {
                tapped = true;
                return Status::Busy;
            }
            return Status::Failed;
        case Phase::Opening:
            // Buttons are left alone until the opening animation has ended and the window shows
            // this manager.
            if (!ShowsIt(parts) || window.IsAnimating()) return Wait(now, kPatience);
            _phase = Phase::Act;
            [[fallthrough]];
        case Phase::Act: {
            // The button the action needs, if the window offers it and the coins cover it.
            const GameObject* button = nullptr;
            // A booster has no price to compare, so an enabled button is enough. Hire and upgrade
            // also need coins at least equal to the price.
            if (_action.kind == BotActionKind::ActivateBooster) {
                if (ActionButton* booster = window.BoosterButton();
                    booster != nullptr && !booster->IsDisabled())
                    button = &booster->GetGameObject();
            } else {
                CurrencyButton* price =
                    _action.kind == BotActionKind::HireManager ? window.HireButton() : window.UpgradeButton();
                const Currency* coins = world.Coins();
                if (price != nullptr && !price->IsDisabled() && coins != nullptr &&
                    coins->Current() >= price->PurchasePrice())
                    button = &price->GetGameObject();
            }
            // With no usable button the errand does not fail on the spot: the window is open by
            // now and has to be closed first, and Close then reports the failure.
            if (button == nullptr || !tap(*button)) return next(Phase::Close);
            return next(Phase::Acted);
        }
        case Phase::Acted:
            // Until the manager's state rises above the mark, the step only waits, up to three
            // seconds. Moving the mark makes a second upgrade prove itself anew: after 3 to 4,
            // only 5 counts.
            if (Progress(manager) > _before) {
                _done = true;
                _before = Progress(manager);
                if (_hooks.bought) _hooks.bought(_action);
                // Only upgrades repeat, and a manager at the top level is not even asked about.
                // Going back to Act checks the button and the coins again before the next tap.
                if (_action.kind == BotActionKind::UpgradeManager && !manager.IsMaxed() && _hooks.again &&
                    _hooks.again(_action))
                    return next(Phase::Act);
                return next(Phase::Close);
            }
            return Wait(now, kPatience);
        case Phase::Close:
            // The window may be gone before the errand taps its close button; the outcome then
            // rests on what was achieved.
            if (!window.IsOpen()) return _done ? Status::Done : Status::Failed;
            // While the window moves or the tap misses, the phase stays Close and the attempt is
            // repeated within the same patience.
            if (window.IsVisible() && !window.IsAnimating() && tap(window.ExitButton()->GetGameObject()))
                return next(Phase::Closing);
            return Wait(now, kPatience);
        case Phase::Closing:
            if (!window.IsOpen()) return _done ? Status::Done : Status::Failed;
            return Wait(now, kPatience);
    }
    return Status::Failed;
}

}  // namespace pv
