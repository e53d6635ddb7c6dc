#pragma once

#include "game/progression/UpgradeTutorialStep.hpp"

namespace pv {

// Step 3: the first level bought for the desk, right after the first graduate.
class ReceptionUpgrade : public UpgradeTutorialStep {
public:
    static constexpr const char* Text =
        "The first bird has completed the flying school. Now you can upgrade the reception desk.";

    std::string SaveKey() const override { return "reception_upgrade"; }
    Task HandleStep() override;
};

}  // namespace pv
