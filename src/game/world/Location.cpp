/*
 * Drives one location's tile on the map, from locked site to bought school. The unlocked flag and
 * the rank are read from the save by location index, so a tile can show a location that is not
 * loaded. Prices and modules are statics shared by the tiles and must be set before the remote
 * variables hook, which wires the buttons, the map and a timer. After that, the location-ready
 * hook redraws the tile, and a successful purchase leads through the unlock to a location load.
 */
#include "game/world/Location.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "game/core/Game.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Map.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {
using view::Show;
using view::Write;
}  // namespace

int Location::LocationRank() const {
    return SaveModule::LoadNLocationValue<int>(index, ExperienceModule::RankKey, 1);
}

bool Location::IsLoaded() const { return index == SaveModule::CurrentLocationId(); }

bool Location::IsUnlocked() const {
    return SaveModule::LoadNLocationValue<bool>(index, IsUnlockedKey, index == 0);
}

void Location::SetIsUnlocked(bool unlocked) {
    SaveModule::SaveNLocationValue<bool>(index, IsUnlockedKey, unlocked);
}

// An index outside the list, negative or too large, gives no price instead of reading past the
// end.
std::optional<double> Location::Price() const {
    if (index < 0 || index >= static_cast<int>(_locationsPrices.size())) return std::nullopt;
    return _locationsPrices[static_cast<std::size_t>(index)];
}

bool Location::CanPurchase() const {
    if (IsUnlocked()) return false;
    const std::optional<double> price = Price();
    if (!price || _currencyModule == nullptr) return false;
    return _currencyModule->Coins().Current() >= *price;
}

// Coins are neither checked nor taken here; the build button calls this once its purchase has
// succeeded. The flag is saved before the load because the ready hook reads it to choose between
// school and construction site.
void Location::Unlock() {
    if (!Price()) {
        Log::Error("[Location] Location " + std::to_string(index + 1) +
                   " has no price and cannot be bought; the purchase is ignored");
        return;
    }
    SetIsUnlocked(true);
    Game::LoadLocation(index);
    SDKManager::LocationPurchase(index + 1);
    SDKManager::ShowLocationPurchaseInter();
    OnUnlocked().Invoke(*this);
}

Event<Location&>& Location::OnUnlocked() {
    // One event serves all locations. As a function static it is created on first use, so
    // subscribers do not depend on the initialization order of other statics.
    static Event<Location&> event;
    return event;
}

void Location::Enter() {
    // Its button sits on the school, which a locked location does not show; buying is the way in.
    if (!IsUnlocked()) {
        Log::Warning("[Location] Location " + std::to_string(index + 1) +
                     " is not bought yet; it is not entered");
        return;
    }
    Game::LoadLocation(index);
}

void Location::RefreshRank() { Write(schoolRank, "Rank: <color=yellow>" + std::to_string(LocationRank())); }

void Location::RefreshOfflineBonusBar() {
    const Map* map = GetMap();
    if (map == nullptr || !map->IsEnabled()) return;
    const double reward = Game::OfflineBonus().CalculateReward(index);
    // A reward of exactly 1 keeps the bar hidden. The text is rewritten only when shown, so a
    // hidden bar may hold an old amount.
    const bool shown = !IsLoaded() && reward > 1;
    if (TextRenderer* text = offlineBonus.Get()) {
        if (GameObject* bar = text->GetGameObject().Parent()) bar->SetActive(shown);
        if (shown) text->SetText(ToCurrencyFormat(reward));
    }
}

void Location::OnRemoteVariablesInitialized() {
    // Wiring happens once. A second pass would subscribe the handlers again, and a single purchase
    // would then run Unlock() twice.
    if (_wired) return;
    _wired = true;

    std::vector<Map*> maps = GetWorld().FindAllObjectsOfType<Map>();
    if (maps.empty())
        Log::Warning("[Location] No map in the world; the tile of location " + std::to_string(index + 1) +
                     " is not refreshed when a map opens");
    else
        _map = Handle<Map>(maps.front());

    if (ITapButton* enter = enterButton.Get()) enter->TapAction().Subscribe(Life(), [this] { Enter(); });
    if (_experienceModule != nullptr)
        _experienceModule->OnRankChange.Subscribe(Life(), [this] { RefreshRank(); });

    const std::optional<double> price = Price();
    if (!price) {
        // A short price list in the balance: the site stays, but it can never be bought.
        Log::Error("[Location] locations_prices has no price for location " + std::to_string(index + 1) +
                   " (" + std::to_string(_locationsPrices.size()) + " entries); it cannot be bought");
        // Without a price the purchase event is not subscribed either, so the button has no way to
        // reach Unlock().
        buildButton.SetActive(false);
    } else if (IPurchaseButton* build = buildButton.Get()) {
        build->SuccessfulPurchase().Subscribe(Life(), [this] { Unlock(); });
        build->SetPurchasePrice(*price);
    }

    // The reward is recalculated each second of game time while the map is open. The toggle
    // subscription below spares the player a wait of up to a second when the map opens.
    Engine::Current().GetScheduler().Every(
        1.0, [this] { RefreshOfflineBonusBar(); }, TimeKind::Game, "location_offline_bar", Life());
    if (Map* map = GetMap()) map->OnMapToggle.Subscribe(Life(), [this] { RefreshOfflineBonusBar(); });
}

void Location::OnLocationReady() {
    const bool unlocked = IsUnlocked();
    // The two containers are exact opposites, so a tile shows either the school or the site. The
    // enter button is likewise the opposite of the stroke and the bird, which mark the loaded
    // location.
    Show(schoolContainer, unlocked);
    Show(constructionContainer, !unlocked);
    if (Map* map = GetMap()) map->SetActive(false);
    Write(schoolName, "School: " + std::to_string(index + 1));
    const bool loaded = IsLoaded();
    enterButton.SetActive(!loaded);
    Show(stroke, loaded);
    Show(birdIcon, loaded);
    RefreshRank();
    RefreshOfflineBonusBar();
}

void Location::OnLocationDestroy() { Game::OfflineBonus().SaveLocationDate(); }

}  // namespace pv
