#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

class Stage;
class StageScroll;

// Step 10: the column scrolls up to the second stage, which is bought for coins.
class SecondStagePurchase : public TutorialStep {
public:
    static constexpr const char* Text = "Time to purchase second stage!";

    Handle<Stage> secondStage;
    Handle<GameObject> purchaseButton;
    Handle<StageScroll> stageScroll;

    std::string SaveKey() const override { return "second_stage_purchase"; }
    Task HandleStep() override;
    std::string MissingReference() const override;
};

}  // namespace pv
