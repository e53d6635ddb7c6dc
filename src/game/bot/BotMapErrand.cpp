#include "game/bot/BotMapErrand.hpp"

#include "engine/GameObject.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/economy/Currency.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/world/Location.hpp"
#include "game/world/Map.hpp"

namespace pv {
namespace {

// A map that does not show or close, or a purchase that does not land, in this long is given up.
constexpr double kPatience = 3.0;

struct Parts {
    Map* map = nullptr;
    Location* location = nullptr;
    GameObject* open = nullptr;   // the map button, which also closes the map
    GameObject* price = nullptr;  // the tile's price button
};

Parts Find(const BotAction& action, const BotWorld& world) {
    Parts parts;
    parts.map = world.GetMap();
    parts.location = world.LocationAt(action.target);
    if (parts.map == nullptr || parts.location == nullptr) return Parts{};
    parts.open = parts.map->button.Object();
    parts.price = parts.location->buildButton.Object();
    return parts;
}

}  // namespace

bool BotMapErrand::Possible(const BotAction& action, const BotWorld& world) {
    const Parts parts = Find(action, world);
    return Handles(action.kind) && parts.map != nullptr && parts.open != nullptr && parts.price != nullptr &&
           parts.map->mapCamera.Get() != nullptr;
}

BotMapErrand::Status BotMapErrand::Wait(double now, double limit) {
    if (_since < 0) _since = now;
    return now - _since > limit ? Status::Failed : Status::Busy;
}

BotMapErrand::Status BotMapErrand::Step(BotWorld& world, BotActuator& hands, double now, bool& tapped) {
    tapped = false;
    const Parts parts = Find(_action, world);
    if (parts.map == nullptr || parts.open == nullptr || parts.price == nullptr) return Status::Failed;
    Map& map = *parts.map;
    Location& location = *parts.location;
    auto next = [this](Phase phase) {
        _phase = phase;
        _since = -1;
        return Status::Busy;
    };
    auto tap = [&](const GameObject& object) { return hands.TapIfReached(object) && (tapped = true); };
    auto timedOut = [&] { return Wait(now, kPatience) == Status::Failed; };

    switch (_phase) {
        case Phase::Open:
            if (map.IsEnabled()) return next(Phase::Pay);
            if (location.IsUnlocked() || !map.IsUnlocked()) return Status::Failed;
            if (world.AnyWindowOpen()) return Wait(now, kPatience);
            return tap(*parts.open) ? next(Phase::Opening) : Status::Failed;
        case Phase::Opening:
            if (!map.IsEnabled()) return Wait(now, kPatience);
            _phase = Phase::Pay;
            [[fallthrough]];
        case Phase::Pay: {
            // The button's own rules decide: a grey one (the coins fall short) is not worth a tap.
            const CurrencyButton* button = parts.price->GetComponent<CurrencyButton>();
            const Currency* coins = world.Coins();
            if (location.IsUnlocked() || button == nullptr || button->IsDisabled() || coins == nullptr ||
                coins->Current() < button->PurchasePrice())
                return next(Phase::Close);
            if (tap(*parts.price)) return next(Phase::Paid);
            // A tile off the screen is dragged into view first, a drag a step.
            if (!timedOut() && hands.DragMap(map, *parts.price)) {
                tapped = true;
                return Status::Busy;
            }
            return next(Phase::Close);
        }
        case Phase::Paid:
            // The purchase loads the new location at once, and the load closes the map.
            if (location.IsUnlocked() && location.IsLoaded()) {
                _bought = true;
                if (!map.IsEnabled()) return Status::Done;
            }
            if (!timedOut()) return Status::Busy;
            return next(Phase::Close);
        case Phase::Close:
            if (!map.IsEnabled()) return _bought ? Status::Done : Status::Failed;
            if (tap(*parts.open)) return next(Phase::Closing);
            return timedOut() ? (_bought ? Status::Done : Status::Failed) : Status::Busy;
        case Phase::Closing:
            if (!map.IsEnabled()) return _bought ? Status::Done : Status::Failed;
            return timedOut() ? (_bought ? Status::Done : Status::Failed) : Status::Busy;
    }
    return Status::Failed;
}

}  // namespace pv
