#pragma once

#include "engine/Handle.hpp"
#include "game/interface/buttons/OpenUpgradesButton.hpp"

namespace pv {

class Stage;

// Opens the nests upgrade window for its stage.
class OpenNestsUpgradeButton : public OpenUpgradesButton {
public:
    // Level data; when left out, the stage the button stands on.
    Handle<Stage> stage;

    Stage* GetStage() const;

    UpgradableElementMath* Math() const override;
    void OpenUpgrades() override;

protected:
    void BindElement() override;
};

}  // namespace pv
