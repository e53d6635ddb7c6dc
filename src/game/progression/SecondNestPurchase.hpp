#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

class Nest;
class Stage;

// Step 6: the stage's second nest bought, once the coins cover it.
class SecondNestPurchase : public TutorialStep {
public:
    static constexpr const char* Text = "You can purchase second nest!";

    Handle<GameObject> purchaseButton;
    Handle<Nest> nest;
    Handle<Stage> stage;

    std::string SaveKey() const override { return "second_nest_purchase"; }
    Task HandleStep() override;
    std::string MissingReference() const override;
};

}  // namespace pv
