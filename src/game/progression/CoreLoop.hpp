#pragma once

#include "game/progression/TutorialStep.hpp"

namespace pv {

class FlyingSchool;
class Nest;
class Reception;

// Step 2: the first parent served, its young bird sent to the bus, the first graduate sent off.
class CoreLoop : public TutorialStep {
public:
    static constexpr const char* Text = "The first parent has arrived. Here's an empty nest.";
    static constexpr float HandAboveBird = 0.3f;
    static constexpr double SettleSeconds = 1.5;

    Handle<Reception> reception;
    Handle<Nest> nest;
    Handle<FlyingSchool> flyingSchool;

    std::string SaveKey() const override { return "core_loop"; }
    Task HandleStep() override;
    std::string MissingReference() const override;

private:
    Task WaitForGraduate();
    Task GuideGraduate();
    static bool HasGraduated(const FlyingSchool* school);
};

}  // namespace pv
