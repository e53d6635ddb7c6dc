#include <gtest/gtest.h>

#include "GameScenario.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv::test {
namespace {

// A new player with no tutorial to guide them: whatever they skip, the stand-in must not leave the
// school waiting for it.
class TutorialStandInTest : public GameScenario {
protected:
    // The first bird's whole road, moved on by taps only: the desk, the finished nest, the graduate.
    void GraduateTheFirstBirdByTaps() {
        ASSERT_GE(RunUntil([&] { return desk().CanStart(); }, 20), 0) << "no parent reached the desk";
        Tap(desk().GetGameObject());
        // The young bird waits in the nest with the tap reminder over it.
        ASSERT_GE(RunUntil([&] { return nest(0).tapReminder->ActiveSelf(); }, 60), 0);
        ASSERT_TRUE(Reaches(nest(0).GetGameObject()));
        Tap(nest(0).GetGameObject());
        ASSERT_GE(RunUntil([&] { return !School().ReadyBirds().empty(); }, 90), 0)
            << "nothing reached the school";
        Bird* graduate = School().ReadyBirds().front();
        ASSERT_TRUE(Reaches(graduate->GetGameObject()));
        Tap(graduate->GetGameObject());
        ASSERT_GE(RunUntil([&] { return School().GraduatesCounter() >= 1; }, 10), 0);
    }

    int Parents() {
        int count = 0;
        for (const auto& place : desk().queuePositions) count += !place->IsEmpty();
        return count;
    }
};

TEST_F(TutorialStandInTest, AfterTheFirstGraduateParentsKeepComingAndTheSecondStageShowsWithNothingBought) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    BuyStage(stage(0));
    ASSERT_FALSE(DrawKind(desk()).empty());
    EXPECT_GE(RunUntil([&] { return Parents() == 1; }, 1), 0)
        << "the first parent comes once the bird is drawn";

    // The core loop is taught on one parent: the second waits for it.
    Run(3 * desk().MathParams()->ClientArrivalTime());
    EXPECT_EQ(Parents(), 1);
    EXPECT_FALSE(stage(1).View()->IsVisible());

    ASSERT_NO_FATAL_FAILURE(GraduateTheFirstBirdByTaps());
    Run(0.5);
    EXPECT_TRUE(TutorialProgress::IsCompleted(TutorialProgress::ReceptionUpgrade));
    EXPECT_TRUE(TutorialProgress::IsCompleted(TutorialProgress::StageManagerPurchase));

    // No desk level, no manager: parents fill the queue all the same ...
    ASSERT_EQ(desk().MathParams()->Level(), 1);
    ASSERT_FALSE(manager().IsUnlocked());
    EXPECT_GE(RunUntil([&] { return Parents() == static_cast<int>(desk().queuePositions.size()); }, 60), 0);

    // ... and the second stage shows its locked face with the coin button a finger reaches.
    StageView& next = *stage(1).View();
    EXPECT_TRUE(next.IsVisible());
    ASSERT_TRUE(next.lockedContainer);
    EXPECT_TRUE(next.lockedContainer->ActiveInHierarchy());
    // The steps the player has not done stay open for the tutorial that replaces the stand-in.
    EXPECT_FALSE(TutorialProgress::IsCompleted("nest_upgrade"));
    EXPECT_FALSE(TutorialProgress::IsCompleted("second_nest_purchase"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Closed during the draw: the stage is bought but its desk has no bird. The next start gives it one,
// and its parents come in that same run rather than after one more relaunch.
TEST_F(TutorialStandInTest, AStageBoughtWithoutABirdGetsOneAndItsParentsInTheSameRun) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    BuyStage(stage(0));
    ASSERT_TRUE(desk().UnlockedBirds().empty());
    game->Quit();
    game.reset();
    game = std::make_unique<GameHarness>(fs);

    ASSERT_NO_FATAL_FAILURE(BootToReady());
    ASSERT_TRUE(stage(0).IsUnlocked());
    ASSERT_EQ(desk().UnlockedBirds().size(), 1u);
    EXPECT_GE(RunUntil([&] { return Parents() == 1; }, 1), 0);
    ASSERT_NO_FATAL_FAILURE(GraduateTheFirstBirdByTaps());
    EXPECT_GE(RunUntil([&] { return Parents() >= 2; }, 30), 0);
}

}  // namespace
}  // namespace pv::test
