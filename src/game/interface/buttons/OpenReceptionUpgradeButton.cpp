/*
 * Ties the shared upgrade button to one reception desk and adds a second reason for the arrow, the
 * desk's next bird. AvailableFrom joins both offers into one threshold, which the base class keeps
 * and holds against the coins. BindElement therefore listens to bird and stage events as well as
 * to the level, since these change the bird's offer without touching the level.
 */
#include "game/interface/buttons/OpenReceptionUpgradeButton.hpp"

#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv {

Reception* OpenReceptionUpgradeButton::GetReception() const {
    if (Reception* desk = reception.Get()) return desk;
    return GetGameObject().GetComponentInParent<Reception>();
}

UpgradableElementMath* OpenReceptionUpgradeButton::Math() const {
    const Reception* desk = GetReception();
    return desk != nullptr ? desk->MathParams() : nullptr;
}

CoinThreshold OpenReceptionUpgradeButton::BirdFrom() const {
    const Reception* desk = GetReception();
    const Stage* s = desk != nullptr ? desk->GetStage() : nullptr;
    // A missing desk leaves s null, so the first test also guards the calls on desk that follow. A
    // locked stage, a full set of birds or no math means there is no bird to offer.
    if (s == nullptr || !s->IsUnlocked() || desk->UnlockedAllBirds() || desk->MathParams() == nullptr ||
        _currencyModule == nullptr)
        return CoinThreshold::Never();
    return CoinThreshold::Above(desk->MathParams()->NextBirdPrice());
}

// With an upgrade from 500 coins and a bird priced 300, the arrow already shows at 301.
CoinThreshold OpenReceptionUpgradeButton::AvailableFrom() const {
    return OpenUpgradesButton::AvailableFrom().Or(BirdFrom());
}

void OpenReceptionUpgradeButton::BindElement() {
    Reception* desk = GetReception();
    if (desk == nullptr) return;
    desk->OnLevelChange.Subscribe(Life(), [this] {
        UpdateLevel();
        UpdateAvailability();
    });
    desk->OnUpgradeMethodChange.Subscribe(Life(), [this] { UpdateAvailability(); });
    // A bought bird moves the threshold to the next bird's price, or drops that offer after the
    // last one.
    desk->OnBirdUnlock.Subscribe(Life(), [this] { UpdateAvailability(); });
    // Opening the stage makes its birds buyable.
    if (Stage* s = desk->GetStage()) s->OnStageUnlock.Subscribe(Life(), [this] { UpdateAvailability(); });
}

void OpenReceptionUpgradeButton::OpenUpgrades() {
    ReceptionUpgradeWindow* window =
        _interfaceModule != nullptr ? _interfaceModule->Find<ReceptionUpgradeWindow>("ReceptionUpgradeWindow")
                                    : nullptr;
    if (window == nullptr || GetReception() == nullptr) return;
    window->SetCurrentReception(GetReception());
    window->Open();
}

}  // namespace pv
