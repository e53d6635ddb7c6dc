#pragma once

#include "game/progression/UpgradeTutorialStep.hpp"

namespace pv {

class FlyingSchool;

// Step 5: the first level bought for the school, once the desk has served a few more birds.
class SchoolUpgrade : public UpgradeTutorialStep {
public:
    static constexpr const char* Text =
        "It's time to upgrade your school! It will increase your earnings and the speed of learning.";
    // Remote variable "birds_to_enable_school_upgrade".
    static inline int _processedBirdsToStart = 0;

    Handle<FlyingSchool> flyingSchool;

    std::string SaveKey() const override { return "school_upgrade"; }
    Task HandleStep() override;
};

}  // namespace pv
