#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

class Reception;

// Step 7: a second bird kind drawn for the desk, from its upgrade window.
class DrawNewBird : public TutorialStep {
public:
    static constexpr const char* Text = "You can draw a new bird! Buy an egg and crack it!";
    // Remote variable "birds_to_enable_birds_draw".
    static inline int _processedBirdsToStart = 0;

    Handle<GameObject> openUpgradeButton;
    Handle<GameObject> purchaseBirdButton;
    Handle<Reception> reception;
    Handle<GameObject> slotsSection;
    Handle<GameObject> upgradesSection;

    std::string SaveKey() const override { return "draw_new_bird"; }
    Task HandleStep() override;
    std::string MissingReference() const override;
};

}  // namespace pv
