#pragma once

#include "engine/Handle.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/interface/windows/UpgradeWindow.hpp"

namespace pv {

class Stage;
class StatisticsView;

// The nests of one stage: how long laying, hatching and growing up take, now and after the purchase.
class NestsUpgradeWindow : public UpgradeWindow<NestsMath> {
public:
    // Level data.
    Handle<StatisticsView> layingTime;
    Handle<StatisticsView> hatchingTime;
    Handle<StatisticsView> growingUpTime;

    Stage* CurrentStage() const { return _currentStage.Get(); }
    void SetCurrentStage(Stage* stage);

    NestsMath* MathParams() const override;
    std::string WindowTitle() const override;
    void LoadData() override;

private:
    Handle<Stage> _currentStage;
};

}  // namespace pv
