#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

class RoadTest : public WorldFixture {};

// One bird from its arrival to the bus stop, moved on by taps through the input layer only.
TEST_F(RoadTest, ABirdWalksItsRoadOnTaps) {
    BuildStage(0);
    StartGame();
    stage().Unlock();
    reception().UnlockBird("robin");

    // It appears at the spawn point and walks 5 units to the front of the queue.
    ASSERT_EQ(Birds(BirdPlace::Arriving).size(), 1u);
    Run(4.9);
    EXPECT_FALSE(queue(0).Arrived());
    Run(0.2);
    ASSERT_TRUE(queue(0).Arrived());
    Bird* parent = queue(0).AssignedBird();
    ASSERT_NE(parent, nullptr);
    Handle<Bird> leaving(parent);
    EXPECT_EQ(parent->Place(), BirdPlace::Queued);
    EXPECT_TRUE(reception().CanStart());

    const double coins = Coins();
    Tap(reception().GetGameObject());
    EXPECT_TRUE(reception().IsServing());
    Run(kServiceTime);
    EXPECT_GT(Coins(), coins);
    EXPECT_EQ(reception().HandledBirdsCounter(), 1);
    EXPECT_EQ(parent->Place(), BirdPlace::ToNest);
    EXPECT_EQ(nest(0).AssignedBird(), parent);

    Run(1.05);
    EXPECT_EQ(parent->Place(), BirdPlace::InNest);
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::Laying);
    Run(kLayingTime);
    EXPECT_EQ(parent->Place(), BirdPlace::FlyingOff);
    Bird* young = nest(0).AssignedBird();
    ASSERT_NE(young, nullptr);
    EXPECT_EQ(young->Identifier, "robin");
    Run(kHatchingTime + kGrowingUpTime);
    EXPECT_TRUE(nest(0).IsCycleFinished());
    EXPECT_FALSE(leaving.Valid());  // it flew off and is gone

    Tap(nest(0).GetGameObject());
    EXPECT_EQ(nest(0).AssignedBird(), nullptr);
    EXPECT_EQ(busStop(0).AssignedBird(), young);
    Run(2);
    EXPECT_TRUE(busStop(0).Arrived());
    EXPECT_EQ(young->Place(), BirdPlace::AtBusStop);
    EXPECT_TRUE(stage().IsAnyBirdWaitingOnBusStop());
}

}  // namespace
}  // namespace pv::test
