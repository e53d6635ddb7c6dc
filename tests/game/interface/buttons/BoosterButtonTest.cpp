/*
 * Checks in the booted game that the HUD's booster status follows the time held by the booster
 * module. The fixture looks the status up in the loaded level, and the test takes it from off,
 * through an added portion, to run out, so each step relies on the state the one before it left.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/interface/buttons/BoosterButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {
namespace {

class BoosterButtonTest : public test::GameScenario {
protected:
    BoosterButton& Status() {
        GameObject* root = LevelLoader::Reference("interfaceModule");
        GameObject* hud = root != nullptr ? root->FindChild("HUD/Booster") : nullptr;
        BoosterButton* status = hud != nullptr ? hud->GetComponent<BoosterButton>() : nullptr;
        if (status == nullptr) throw std::runtime_error("the HUD has no booster status");
        return *status;
    }
};

// Off, the button says what the booster gives; an advert's portion shows the time left and the fill
// of the bar, counting down each second; when it has run out the hint is back.
TEST_F(BoosterButtonTest, TheBoosterButtonFollowsTheTimeLeft) {
    BootToReady();
    BoosterButton& status = Status();
    BoosterModule& booster = *BoosterButton::_boosterModule;
    // A portion of zero minutes would leave nothing to count down, so the test stops here.
    ASSERT_GT(BoosterModule::minutesToAdd, 0);
    EXPECT_TRUE(status.boostInfo->ActiveSelf());
    EXPECT_FALSE(status.ray->ActiveSelf());
    EXPECT_FALSE(status.boostParticle->ActiveSelf());

    booster.AddTime();
    EXPECT_FALSE(status.boostInfo->ActiveSelf()) << "added time shows at once";
    EXPECT_TRUE(status.ray->ActiveSelf());
    EXPECT_TRUE(status.boostParticle->ActiveSelf());
    // No frame has run since AddTime, so both sides are worked out from the same time left.
    EXPECT_EQ(status.duration->Text(), ToGameFormat(booster.TimeLeft(), true));
    const std::string full = status.duration->Text();
    Run(2.1, 0.1);
    EXPECT_NE(status.duration->Text(), full) << "the time left counts down, once a second";

    // The portion is in minutes, hence the 60; the 2 s on top, with the 2.1 s already run, carry
    // the clock past the end.
    Run(BoosterModule::minutesToAdd * 60 + 2, 0.5);
    EXPECT_FALSE(booster.IsActive());
    EXPECT_TRUE(status.boostInfo->ActiveSelf());
    EXPECT_FALSE(status.ray->ActiveSelf());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace pv
