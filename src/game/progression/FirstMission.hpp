#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

// Step 9: the bottom bar slides in and the first mission is started from the missions window.
class FirstMission : public TutorialStep {
public:
    static constexpr float BarDrop = 7.0f;
    static constexpr float BarSlideSeconds = 1.0f;

    Handle<GameObject> openWindowButton;
    Handle<GameObject> startMissionButton;
    Handle<GameObject> bottomBar;

    std::string SaveKey() const override { return "first_mission"; }
    Task HandleStep() override;
    std::string MissingReference() const override;

    // Out of sight until this step brings it back.
    void LowerBottomBar();

private:
    bool _lowered = false;
};

}  // namespace pv
