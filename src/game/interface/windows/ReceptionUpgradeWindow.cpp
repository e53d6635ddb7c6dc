/*
 * Fills the upgrade window for one desk at a time and handles the purchase of its next bird.
 * SetCurrentReception moves the listeners to a new desk, and the figures come from that desk's
 * ReceptionMath through MathParams. LoadData writes the statistics and then the bird row, while a
 * bird unlock redraws the row alone. A paid bird goes to the draw window or, without one, straight
 * to the desk.
 */
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"

#include <string>

#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/hud/StatisticsView.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/BirdWindowSlot.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/PercentText.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

void ReceptionUpgradeWindow::Initialize() {
    UpgradeWindowBase::Initialize();
    if (CurrencyButton* buy = purchaseBirdButton.Get())
        buy->OnSuccessfulPurchase.Subscribe(Life(), [this] { OnBirdPurchased(); });
}

void ReceptionUpgradeWindow::SetCurrentReception(Reception* reception) {
    // Must come before the handle changes: until then MathParams still resolves to the old desk,
    // the one the listeners belong to. Registering afterwards attaches them to the new one.
    ClearListeners();
    _currentReception = Handle<Reception>(reception);
    RegisterListeners();
}

ReceptionMath* ReceptionUpgradeWindow::MathParams() const {
    const Reception* desk = _currentReception.Get();
    return desk != nullptr ? desk->MathParams() : nullptr;
}

std::string ReceptionUpgradeWindow::WindowTitle() const {
    const Reception* desk = _currentReception.Get();
    const ReceptionMath* math = MathParams();
    if (desk == nullptr || math == nullptr) return {};
    // The stage index counts from zero, so the desk of stage 0 at level 3 reads "1. Reception:
    // Level 3".
    return std::to_string(desk->StageIndex() + 1) + ". Reception: Level " + std::to_string(math->Level());
}

void ReceptionUpgradeWindow::ClearListeners() {
    UpgradeWindowBase::ClearListeners();
    _birdUnlock.Unsubscribe();
}

void ReceptionUpgradeWindow::RegisterListeners() {
    UpgradeWindowBase::RegisterListeners();
    // With a null desk there is nothing to subscribe to, so clearing the window's desk by passing
    // null is fine here.
    if (Reception* desk = _currentReception.Get())
        _birdUnlock = desk->OnBirdUnlock.Subscribe([this] { SetUnlockedBirds(); });
}

void ReceptionUpgradeWindow::LoadData() {
    const ReceptionMath* math = MathParams();
    // A hidden window is left as it is, and so is one without a desk; the rows are written while
    // it can be seen.
    if (!IsVisible() || math == nullptr) return;
    UpgradeWindowBase::LoadData();
    const int level = math->Level();
    const int next = NextLevel();
    if (StatisticsView* row = serviceProfit.Get())
        row->SetCoins(math->GetServiceProfit(level), math->GetServiceProfit(next));
    if (StatisticsView* row = clientArrivalTime.Get())
        row->SetSeconds(math->GetClientArrivalTime(level), math->GetClientArrivalTime(next));
    if (StatisticsView* row = serviceTime.Get())
        row->SetSeconds(math->GetServiceTime(level), math->GetServiceTime(next));
    SetUnlockedBirds();
}

void ReceptionUpgradeWindow::SetUnlockedBirds() {
    Reception* desk = _currentReception.Get();
    const ReceptionMath* math = MathParams();
    if (desk == nullptr || math == nullptr) return;
    const std::vector<std::string>& birds = desk->UnlockedBirds();
    const int n = static_cast<int>(birds.size());
    const bool complete = desk->UnlockedAllBirds();
    // The row sits at 6.8 once the desk has every bird and the purchase block is hidden, and at
    // 7.65 while that block is shown.
    if (GameObject* slots = slotsContainer.Get())
        slots->GetTransform().SetLocalPosition({0.0f, complete ? SlotsHeightComplete : SlotsHeight, 0.0f});
    view::Show(purchaseBirdContainer, !complete);
    for (int i = 0; i < static_cast<int>(birdsSlots.size()); ++i) {
        BirdWindowSlot* slot = birdsSlots[static_cast<size_t>(i)].Get();
        if (slot == nullptr) continue;
        // With two birds unlocked, slots 0 and 1 are filled and slot 2 carries the connecting line
        // to the next purchase. Slot 0 is passed a bonus of zero: the first bird adds none, each
        // later one adds birdProfitBonus.
        slot->SetVisibility(i < n, i == 0 ? 0.0f : ReceptionMath::birdProfitBonus);
        slot->SetConnectLine(i == n);
        if (i < n && _birdsModule != nullptr)
            slot->SetIcon(_birdsModule->GetIcon(birds[static_cast<size_t>(i)]));
    }
    // A complete desk has no next bird, so no price is asked for and the hidden purchase block
    // keeps its old texts.
    if (complete) return;
    if (CurrencyButton* buy = purchaseBirdButton.Get()) buy->SetPurchasePrice(math->NextBirdPrice());
    view::Write(birdPercentageBonus, PercentText(ReceptionMath::birdProfitBonus));
}

void ReceptionUpgradeWindow::OnBirdPurchased() {
    Reception* desk = _currentReception.Get();
    if (desk == nullptr) return;
    // The draw picks which kind the desk gets; it comes in front of this window.
    if (_interfaceModule != nullptr) {
        if (BirdDrawWindow* draw = _interfaceModule->Find<BirdDrawWindow>("BirdDrawWindow")) {
            // The draw receives the desk itself, and returning here keeps the fallback below from
            // granting a second bird for the same payment.
            draw->Select(*desk);
            return;
        }
    }
    // Without a draw to show, the desk gets a kind it lacks at once: the coins paid are never lost.
    if (_birdsModule == nullptr) return;
    const std::string kind = _birdsModule->GetUniqueBird(desk->UnlockedBirds());
    // An empty name means there is no kind to give, so neither the desk nor the module is touched.
    if (kind.empty()) return;
    Log::Warning("[Interface] No bird draw is there to show; the desk gets " + kind);
    // Both records are updated: the desk's own list, which this window draws, and the module's.
    desk->UnlockBird(kind);
    _birdsModule->AddUnlockedBird(kind);
}

}  // namespace pv
