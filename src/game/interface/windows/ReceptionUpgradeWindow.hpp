#pragma once

#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/windows/UpgradeWindow.hpp"

namespace pv {

class BirdWindowSlot;
class BirdsModule;
class CurrencyButton;
class Reception;
class StatisticsView;

// A desk: what a served parent pays, how often parents come and how long serving takes, now and after
// the purchase; and the row of kinds the desk serves, with the button that buys its next one (which
// opens the bird draw).
class ReceptionUpgradeWindow : public UpgradeWindow<ReceptionMath> {
public:
    static constexpr float SlotsHeightComplete = 6.8f;
    static constexpr float SlotsHeight = 7.65f;

    static inline BirdsModule* _birdsModule = nullptr;

    // Level data.
    Handle<StatisticsView> serviceProfit;
    Handle<StatisticsView> clientArrivalTime;
    Handle<StatisticsView> serviceTime;
    Handle<CurrencyButton> purchaseBirdButton;
    std::vector<Handle<BirdWindowSlot>> birdsSlots;
    Handle<GameObject> slotsContainer;
    Handle<GameObject> purchaseBirdContainer;
    Handle<TextRenderer> birdPercentageBonus;

    Reception* CurrentReception() const { return _currentReception.Get(); }
    void SetCurrentReception(Reception* reception);

    ReceptionMath* MathParams() const override;
    std::string WindowTitle() const override;
    void LoadData() override;
    void ClearListeners() override;
    void RegisterListeners() override;
    void Initialize() override;

    void SetUnlockedBirds();

private:
    // The bird is paid for: the draw picks which one the desk gets.
    void OnBirdPurchased();

    Handle<Reception> _currentReception;
    Subscription _birdUnlock;
};

}  // namespace pv
