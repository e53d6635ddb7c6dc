#pragma once

#include "game/progression/UpgradeTutorialStep.hpp"

namespace pv {

// Step 4: the first level bought for the nests, once the desk has served a few more birds.
class NestUpgrade : public UpgradeTutorialStep {
public:
    static constexpr const char* Text = "It's time to upgrade the nests.";
    // Remote variable "birds_to_enable_nest_upgrade".
    static inline int _processedBirdsToStart = 0;

    std::string SaveKey() const override { return "nest_upgrade"; }
    Task HandleStep() override;
};

}  // namespace pv
