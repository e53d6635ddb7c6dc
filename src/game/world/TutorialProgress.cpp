/*
 * Reads each step's completion from the global save on demand; a flag never saved counts as not
 * completed.
 */
#include "game/world/TutorialProgress.hpp"

#include "game/core/SaveModule.hpp"

namespace pv {

bool TutorialProgress::IsCompleted(const std::string& step) {
    return SaveModule::LoadGlobalValue<bool>(step + "_is_completed", false);
}

Event<>& TutorialProgress::OnStepCompleted() {
    static Event<> event;
    return event;
}

}  // namespace pv
