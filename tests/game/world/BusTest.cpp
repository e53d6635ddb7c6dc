#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SchoolFixture.hpp"
#include "game/core/SaveModule.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 2.5 * kFrame;

class BusTest : public SchoolFixture {
protected:
    // The school keeps what the bus brings: with its top hidden it trains nobody.
    void BuildRoad(int count) {
        SchoolFixture::BuildRoad(count);
        school().top->SetActive(false);
    }
    float BusY() { return bus().GetTransform().Position().y; }
    bool Departed() { return bus().smoke && bus().smoke->ActiveSelf(); }
    std::string CounterText() { return bus().birdsAmount->Text(); }
    float StopY(int s) { return stages.at(static_cast<size_t>(s))->busStop->GetTransform().Position().y; }
};

// One trip up the column: the bus stops in stage order, takes the birds that reach a later stage's stop
// before it gets there, leaves the ones still hopping to their place, and delivers the kinds in
// pick-up order; the next trip takes the one left behind.
TEST_F(BusTest, VisitsTheStagesInOrderAndTakesOnlyBirdsThatHaveArrived) {
    BuildRoad(3);
    StartGame();
    EXPECT_FALSE(Departed());
    EXPECT_EQ(CounterText(), "0");
    SendToBusStop(stage(), "robin");
    SendToBusStop(*stages[2], "sparrow");
    Run(3);
    EXPECT_TRUE(Departed()) << "the smoke shows from the first trip on";

    ASSERT_GE(RunUntil([&] { return bus().IsBoarding(); }, 10), 0);
    EXPECT_EQ(bus().CurrentStageIndex(), 0);
    EXPECT_TRUE(bus().progressBar.Object()->ActiveSelf());
    // Reaches stage 1's stop while the bus boards at stage 0: it rides on this trip.
    SendToBusStop(*stages[1], "wren");
    ASSERT_GE(RunUntil([&] { return !bus().IsBoarding(); }, 10), 0);
    EXPECT_FLOAT_EQ(Bar(*bus().progressBar.Object()).progress, 1);
    Step();
    EXPECT_FALSE(bus().progressBar.Object()->ActiveSelf());
    ASSERT_GE(RunUntil([&] { return bus().IsBoarding(); }, 10), 0);
    EXPECT_EQ(bus().CurrentStageIndex(), 1);
    ASSERT_GE(RunUntil([&] { return !bus().IsBoarding(); }, 10), 0);

    // A bird that starts for stage 2's stop just before the bus gets there is still hopping.
    ASSERT_GE(RunUntil([&] { return BusY() > StopY(2) - 3 * 0.3f; }, 10), 0);
    Bird* late = SendToBusStop(*stages[2], "finch");
    ASSERT_GE(RunUntil([&] { return bus().IsBoarding(); }, 10), 0);
    EXPECT_EQ(bus().CurrentStageIndex(), 2);
    EXPECT_EQ(late->Place(), BirdPlace::ToBusStop);
    ASSERT_GE(RunUntil([&] { return !bus().IsBoarding(); }, 10), 0);
    EXPECT_EQ(bus().OnBoard(), (std::deque<std::string>{"robin", "wren", "sparrow"}));
    EXPECT_EQ(late->Place(), BirdPlace::AtBusStop) << "it waits for the next trip";

    ASSERT_GE(RunUntil([&] { return !Queue().empty(); }, 20), 0);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"robin", "wren", "sparrow"}));
    EXPECT_EQ(bus().BirdsCounter(), 0);
    EXPECT_EQ(CounterText(), "0");
    EXPECT_FLOAT_EQ(BusY(), kBusY);
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 3");
    for (const Bird* b : LiveBirds()) EXPECT_NE(b->Place(), BirdPlace::OnBus) << "every boarded bird is gone";

    ASSERT_GE(RunUntil([&] { return Queue().size() == 4; }, 30), 0);
    EXPECT_EQ(Queue().back(), "finch");
    EXPECT_TRUE(stages[2]->IsAnyBusStopPositionEmpty());
}

// With birds only on the highest stage the bus drives straight up and back: twice the distance over
// the speed, plus the walk of the last bird to board.
TEST_F(BusTest, ATripToTheHighestStageOnlyTakesTheDrivesAndTheBoarding) {
    BuildRoad(3);
    StartGame();
    SendToBusStop(*stages[2], "robin");
    Bird* last = SendToBusStop(*stages[2], "wren");
    ASSERT_GE(RunUntil([&] { return Departed(); }, 3), 0);
    const Vector3 pickUp = stages[2]->busStop->GetTransform().Position() - Vector3(0.5f, 0, 0);
    const float boarding = Vector3::Distance(last->GetTransform().Position(), pickUp);
    const float speed = bus().SpeedPerUnit();
    EXPECT_FLOAT_EQ(speed, 3);

    std::set<int> boardedAt;
    const double trip = RunUntil(
        [&] {
            if (bus().IsBoarding()) boardedAt.insert(bus().CurrentStageIndex());
            return !Queue().empty();
        },
        60);
    const double expected = 2 * (StopY(2) - kBusY) / speed + boarding;
    EXPECT_NEAR(trip, expected, kSlack);
    EXPECT_EQ(boardedAt, std::set<int>{2});
    EXPECT_EQ(Queue(), (std::vector<std::string>{"robin", "wren"}));
}

// After a delivery the bus rests for its cool-down (whole milliseconds), whatever waits.
TEST_F(BusTest, AfterADeliveryTheBusRestsForItsCooldownWhateverWaits) {
    Bus::_busCooldown = 2.5f;
    BuildRoad(1);
    StartGame();
    SendToBusStop(stage(), "robin");
    ASSERT_GE(RunUntil([&] { return !Queue().empty(); }, 30), 0);
    SendToBusStop(stage(), "wren");
    const double rest = RunUntil([&] { return BusY() > kBusY; }, 10);
    EXPECT_NEAR(rest, 2.5, kSlack);
    ASSERT_GE(RunUntil([&] { return Queue().size() == 2; }, 30), 0);
}

// A location switch mid-trip: the bus is back at the school at once with nothing on board, the birds
// picked up are lost to the rule (not delivered anywhere), and the next location's cycle runs.
TEST_F(BusTest, ALocationSwitchMidTripDiscardsTheBirdsOnBoard) {
    BuildRoad(2);
    StartGame();
    SendToBusStop(stage(), "robin");
    SendToBusStop(*stages[1], "wren");
    ASSERT_GE(RunUntil([&] { return bus().IsBoarding() && bus().CurrentStageIndex() == 1; }, 30), 0);
    Run(0.5);
    ASSERT_EQ(bus().OnBoard().size(), 2u);
    EXPECT_EQ(CounterText(), "1") << "robin got in, wren is still walking";

    SwitchLocation(1);
    EXPECT_FLOAT_EQ(BusY(), kBusY);
    EXPECT_TRUE(bus().OnBoard().empty());
    EXPECT_EQ(bus().BirdsCounter(), 0);
    EXPECT_EQ(CounterText(), "0");
    EXPECT_FALSE(Departed());
    EXPECT_FALSE(bus().progressBar.Object()->ActiveSelf());
    EXPECT_EQ(RoadCensus::Count().lost, 2);
    Run(3);
    EXPECT_FLOAT_EQ(BusY(), kBusY) << "no drive of the old trip goes on";
    for (const Bird* b : LiveBirds()) EXPECT_EQ(b->Place(), BirdPlace::None) << "only the nurses are left";
    EXPECT_TRUE(
        SaveModule::LoadNLocationValue<std::vector<std::string>>(0, FlyingSchool::BirdsQueueKey, {}).empty());
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(CounterText(), "0");

    SendToBusStop(stage(), "sparrow");
    ASSERT_GE(RunUntil([&] { return !Queue().empty(); }, 30), 0);
    EXPECT_EQ(Queue(), std::vector<std::string>{"sparrow"});
    EXPECT_TRUE(
        SaveModule::LoadNLocationValue<std::vector<std::string>>(0, FlyingSchool::BirdsQueueKey, {}).empty());
}

// The speed is read for every drive: an upgrade during the drive up speeds the drive back.
TEST_F(BusTest, AnUpgradeSpeedsUpTheNextDriveNotTheOneUnderWay) {
    BuildRoad(1);
    StartGame();
    SendToBusStop(stage(), "robin");
    ASSERT_GE(RunUntil([&] { return Departed(); }, 3), 0);
    const float distance = StopY(0) - kBusY;
    Run(1);
    school().MathParams()->Upgrade(1);
    EXPECT_FLOAT_EQ(bus().SpeedPerUnit(), 4);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> FlyingSchoolUpgrade -> Location1 -> Level2"));
    const double up = 1 + RunUntil([&] { return bus().IsBoarding(); }, 10);
    EXPECT_NEAR(up, distance / 3, kSlack);
    ASSERT_GE(RunUntil([&] { return !bus().IsBoarding(); }, 10), 0);
    EXPECT_NEAR(RunUntil([&] { return !Queue().empty(); }, 10), distance / 4, kSlack);
}

}  // namespace
}  // namespace pv::test
