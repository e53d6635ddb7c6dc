#pragma once

#include <functional>

#include "game/progression/TutorialStep.hpp"

namespace pv {

class Reception;
class UpgradeWindowBase;

// A step that leads into an upgrade window through its open button and has the player buy one level
// there: the desk, the nests or the school.
class UpgradeTutorialStep : public TutorialStep {
public:
    Handle<GameObject> openUpgradeButton;
    // The desk whose served birds time the step.
    Handle<Reception> reception;

    std::string MissingReference() const override;

protected:
    // Waits until the desk has served `birds` more birds than now, `ready` holds and no window is open,
    // or until `done` holds already: a player who did it needs no lesson.
    Task WaitForTrigger(int birds, std::function<bool()> ready, std::function<bool()> done);
    static bool Upgraded(const UpgradeWindowBase* window);
    // The exit hidden; the panel on the open button until the window opens, the hand on its upgrade
    // button until the element is above level 1 (again from the open button should the window close
    // first); then the exit back, with the hand on it while the window stays open.
    Task LeadUpgrade(UpgradeWindowBase* window, const char* text, bool compact);
};

}  // namespace pv
