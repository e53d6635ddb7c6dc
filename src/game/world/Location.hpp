#pragma once

#include <optional>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/world/IPurchaseButton.hpp"
#include "game/world/ITapButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class CurrencyModule;
class ExperienceModule;
class Map;

// One location's tile on the map: a school to enter once bought, a construction site with its price
// before. The tiles live for the whole run; every location load refreshes them.
class Location : public Component {
public:
    static constexpr const char* IsUnlockedKey = "location_is_unlocked";

    // Remote variable: the coin price of each location, by index.
    static inline std::vector<double> _locationsPrices;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    int index = 0;
    Handle<GameObject> schoolContainer;
    Handle<GameObject> constructionContainer;
    InterfaceRef<ITapButton> enterButton;
    InterfaceRef<IPurchaseButton> buildButton;
    Handle<TextRenderer> schoolName;
    Handle<TextRenderer> schoolRank;
    Handle<GameObject> stroke;
    Handle<GameObject> birdIcon;
    // Its parent is the bar that is shown or hidden.
    Handle<TextRenderer> offlineBonus;

    // This location's saved rank, whichever location is loaded.
    int LocationRank() const;
    bool IsLoaded() const;
    // Location 0 is owned from the start; the others once bought.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool unlocked);
    // Still locked and the coins cover the price; never for a location without a price.
    bool CanPurchase() const;
    // Empty when the balance lists no price for this index.
    std::optional<double> Price() const;

    // The purchase went through: owned from now on, loaded at once, reported, celebrated.
    void Unlock();
    // Raised at the end of every Unlock(), with the location bought.
    static Event<Location&>& OnUnlocked();
    // Loads this location (the enter button's tap); a location not bought yet stays where it is.
    void Enter();
    void RefreshRank();
    // Only while the map is open: the bar shows this location's earnings while away, unless it is the
    // loaded one or the amount is 1 coin or less.
    void RefreshOfflineBonusBar();

    Map* GetMap() const { return _map.Get(); }

    // Hooks.
    void OnRemoteVariablesInitialized();
    void OnLocationReady();
    void OnLocationDestroy();

private:
    Handle<Map> _map;
    bool _wired = false;
};

}  // namespace pv
