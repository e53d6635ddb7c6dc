#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

class StageManager;

// Step 8: the first stage manager hired and its booster switched on.
class StageManagerPurchase : public TutorialStep {
public:
    static constexpr const char* Text =
        "You could use a little help with the reception desk. Buy your first manager.";

    Handle<GameObject> openButton;
    Handle<GameObject> hireButton;
    Handle<GameObject> enableBoosterButton;
    // Lifted above the shadow with the open button: the manager's figure.
    Handle<GameObject> birdShadow;
    Handle<StageManager> manager;

    std::string SaveKey() const override { return "stage_manager_purchase"; }
    Task HandleStep() override;
    std::string MissingReference() const override;
};

}  // namespace pv
