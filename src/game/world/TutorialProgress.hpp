#pragma once

#include <string>

#include "engine/Event.hpp"

namespace pv {

// The tutorial steps the world waits for, read straight from their saved completion flags.
class TutorialProgress {
public:
    static constexpr const char* StageManagerPurchase = "stage_manager_purchase";
    static constexpr const char* ReceptionUpgrade = "reception_upgrade";
    static constexpr const char* SchoolUpgrade = "school_upgrade";

    // The global flag `step` + "_is_completed".
    static bool IsCompleted(const std::string& step);
    // Raised by the tutorial whenever one of its steps completes.
    static Event<>& OnStepCompleted();
};

}  // namespace pv
