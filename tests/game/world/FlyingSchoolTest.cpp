#include <gtest/gtest.h>

#include <cmath>

#include "SchoolFixture.hpp"
#include "engine/Animator.hpp"
#include "game/core/SaveModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/SchoolManager.hpp"

namespace pv::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 2.5 * kFrame;

class FlyingSchoolTest : public SchoolFixture {
protected:
    void SetUp() override {
        BuildRoad(1);
        StartGame();
    }
    bool HandShown() { return school().ftuxHand->ActiveSelf(); }
    double Profit() { return school().MathParams()->Profit(); }
    // Trains `count` more birds and lets them walk to their places.
    void Graduate(int count) {
        const int total = school().AwaitingBirds() + count;
        school().TakeBirds(std::vector<std::string>(static_cast<size_t>(count), "robin"));
        ASSERT_GE(
            RunUntil([&] { return school().AwaitingBirds() == total && Queue().empty(); }, 10.0 * count), 0);
        ASSERT_GE(RunUntil([&] { return static_cast<int>(school().ReadyBirds().size()) == total; }, 10), 0);
    }
    void TapBird(Bird& bird) { TapAt(bird.GetTransform().Position().XY()); }
};

// Delivered kinds wait in the list; one at a time is trained over the learning time, graduates and
// walks from the spawn point into the launch area at 1 unit per second, in the school's frame.
TEST_F(FlyingSchoolTest, AnEmptyListIdlesThenEachBirdIsTrainedAndWalksIntoTheLaunchArea) {
    Run(5);
    EXPECT_FALSE(school().IsTraining());
    EXPECT_FLOAT_EQ(Bar(*school().progressBar.Object()).progress, 0);
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 0");

    school().TakeBirds({"wren", "robin"});
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 2");
    // The idle loop looks once a second.
    const double start = RunUntil([&] { return school().IsTraining(); }, 2);
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 1 + kSlack);
    Run(kLearningTime / 2);
    EXPECT_NEAR(Bar(*school().progressBar.Object()).progress, 0.5, 0.02);
    EXPECT_NEAR(RunUntil([&] { return school().GraduatesCounter() == 1; }, 5), kLearningTime / 2, kSlack);
    EXPECT_EQ(Queue(), std::vector<std::string>{"robin"});
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 1");
    ASSERT_EQ(Trainees().size(), 1u);
    Bird& trainee = *Trainees().front();
    EXPECT_EQ(trainee.Identifier, "wren");
    EXPECT_TRUE(trainee.IsSchool() && trainee.IsTapable());
    EXPECT_TRUE(trainee.hat->ActiveSelf());
    EXPECT_TRUE(trainee.happyFace->ActiveSelf());
    EXPECT_FLOAT_EQ(trainee.main->GetTransform().LocalScale().y, 0.8f);
    const Vector3 at = trainee.GetTransform().Position();
    EXPECT_NEAR(at.x, kSpawnX, 0.1);
    EXPECT_GE(at.y, kLaunchBottom);
    EXPECT_LE(at.y, kLaunchTop);

    const double walk = RunUntil([&] { return !school().ReadyBirds().empty(); }, 10);
    const float x = trainee.GetTransform().Position().x;
    EXPECT_GE(x, kLaunchLeft);
    EXPECT_LE(x, kLaunchRight);
    EXPECT_NEAR(walk, kSpawnX - x, 0.05);
    ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 2; }, 5), 0);
    EXPECT_TRUE(Queue().empty());
}

// The pilot's speed divides the learning time and drives the trainees' sequences.
TEST_F(FlyingSchoolTest, ThePilotsBoosterShortensTrainingAndSpeedsTheTrainees) {
    pilot().ActivateBooster();
    ASSERT_FLOAT_EQ(pilot().SpeedMultiplier(), 2);
    school().TakeBirds({"robin"});
    ASSERT_GE(RunUntil([&] { return school().IsTraining(); }, 2), 0);
    EXPECT_NEAR(RunUntil([&] { return school().GraduatesCounter() == 1; }, 5), kLearningTime / 2, kSlack);
    Bird& trainee = *Trainees().front();
    const float from = trainee.GetTransform().Position().x;
    const double walk = RunUntil([&] { return !school().ReadyBirds().empty(); }, 10);
    EXPECT_NEAR(walk, (from - trainee.GetTransform().Position().x) / 2, 0.05);
}

// Up to the cap plus one trainees stand at the school; then training waits until one leaves.
TEST_F(FlyingSchoolTest, TrainingStopsAtTheCapPlusOneUntilATraineeLeaves) {
    school().TakeBirds(std::vector<std::string>(5, "robin"));
    Run(5 * (kLearningTime + 1));
    EXPECT_EQ(school().AwaitingBirds(), FlyingSchool::_maxAwaitingBirds + 1);
    EXPECT_EQ(Queue().size(), 2u);
    EXPECT_FALSE(school().IsTraining());
    EXPECT_EQ(school().GraduatesCounter(), 3);

    ASSERT_FALSE(school().ReadyBirds().empty());
    TapBird(*school().ReadyBirds().front());
    EXPECT_EQ(school().AwaitingBirds(), FlyingSchool::_maxAwaitingBirds);
    ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 4; }, kLearningTime + 1.5), 0);
    Run(kLearningTime + 1);
    EXPECT_EQ(school().GraduatesCounter(), 4);
    EXPECT_EQ(Queue().size(), 1u);
}

// While the school's top is hidden nothing starts training, and a training that ends hidden
// graduates nobody: the bird stays first in the list.
TEST_F(FlyingSchoolTest, AHiddenSchoolTrainsNobody) {
    struct Case {
        const char* name;
        bool midTraining;
    };
    for (const Case c : {Case{"hidden before the delivery", false}, Case{"hidden mid-training", true}}) {
        SCOPED_TRACE(c.name);
        Run(3);
        if (!c.midTraining) school().top->SetActive(false);
        school().TakeBirds({"robin"});
        if (c.midTraining) {
            ASSERT_GE(RunUntil([&] { return school().IsTraining(); }, 2), 0);
            Run(kLearningTime / 2);
            school().top->SetActive(false);
        }
        Run(3 * kLearningTime);
        EXPECT_EQ(school().GraduatesCounter(), 0);
        EXPECT_EQ(Queue(), std::vector<std::string>{"robin"});
        EXPECT_TRUE(Trainees().empty());

        school().top->SetActive(true);
        ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 1; }, kLearningTime + 1.5), 0);
        EXPECT_TRUE(Queue().empty());
        // The next case starts from an empty school.
        SwitchLocation(0);
        SaveModule::SaveValue<int>(FlyingSchool::GraduatesCounterKey, 0, false);
    }
}

// The hint hand comes with the fourth ready trainee while no pilot is hired and no window is open,
// points at the newest one and goes at the next departure.
TEST_F(FlyingSchoolTest, TheHintHandShowsAtTheFourthReadyTraineeWithNoPilotAndNoWindow) {
    FlyingSchool::_maxAwaitingBirds = 6;
    struct Case {
        const char* name;
        bool windowOpen;
        bool shown;
    };
    for (const Case c : {Case{"nothing in the way", false, true}, Case{"a window open", true, false}}) {
        SCOPED_TRACE(c.name);
        windows.open = c.windowOpen;
        ASSERT_NO_FATAL_FAILURE(Graduate(3));
        EXPECT_FALSE(HandShown());
        ASSERT_NO_FATAL_FAILURE(Graduate(1));
        EXPECT_EQ(HandShown(), c.shown);
        if (c.shown) {
            const Vector3 hand = school().ftuxHand->GetTransform().Position();
            EXPECT_EQ(hand, school().ReadyBirds().back()->GetTransform().Position());
            TapBird(*school().ReadyBirds().front());
            EXPECT_FALSE(HandShown());
        }
        SwitchLocation(0);
        EXPECT_FALSE(HandShown());
    }
    // A hired pilot sends them off itself: no hint.
    windows.open = false;
    pilot().Unlock();
    school().TakeBirds(std::vector<std::string>(5, "robin"));
    for (int i = 0; i < 20 * 60; ++i) {
        Step();
        ASSERT_FALSE(HandShown());
    }
}

// A tap sends a trainee off even while it still walks, for the full profit: coins with the global
// booster, experience without; the pilot waves and the coin burst plays over it, then it flies away.
TEST_F(FlyingSchoolTest, ATapSendsATraineeOffForTheProfitWithTheBoosterOnCoinsOnly) {
    booster.multiplier = 3;
    school().TakeBirds({"robin"});
    ASSERT_GE(RunUntil([&] { return !Trainees().empty(); }, 5), 0);
    Bird& trainee = *Trainees().front();
    Handle<Bird> leaving(trainee);
    Run(0.5);
    ASSERT_TRUE(school().ReadyBirds().empty()) << "still walking";
    const double coins = Coins(), xp = experience->Experience();
    const Vector3 at = trainee.GetTransform().Position();
    TapBird(trainee);
    EXPECT_DOUBLE_EQ(Coins(), coins + 3 * Profit());
    EXPECT_DOUBLE_EQ(experience->Experience(), xp + Profit());
    EXPECT_EQ(school().HandledBirds, 1);
    EXPECT_EQ(school().AwaitingBirds(), 0);
    EXPECT_EQ(trainee.Place(), BirdPlace::Leaving);
    EXPECT_FALSE(trainee.IsTapable());
    EXPECT_EQ(feedback.vibrations, 1);
    EXPECT_EQ(feedback.sounds, std::vector<std::string>{"topBirdTap"});
    EXPECT_EQ(pilot().animator->CurrentClip(), "wave");

    auto Bursts = [&] {
        std::vector<FakeCoinBurst*> out;
        school().top->GetComponentsInChildren<FakeCoinBurst>(out);
        return out;
    };
    std::vector<FakeCoinBurst*> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->plays, std::vector<double>{3 * Profit()});
    EXPECT_NEAR(bursts[0]->GetTransform().Position().y, at.y + 1, 0.1);
    Run(FlyingSchool::CoinBurstSeconds + 0.1);
    EXPECT_TRUE(Bursts().empty());

    // It does not stop to be tapped again, and is gone at the end of its flight.
    TapBird(trainee);
    EXPECT_EQ(school().HandledBirds, 1);
    ASSERT_GE(RunUntil([&] { return !leaving.Valid(); }, 10), 0);
    EXPECT_TRUE(school().ReadyBirds().empty());
}

// A tap and the pilot's loop on the same trainee in the same moment: it leaves once, pays once.
TEST_F(FlyingSchoolTest, ATapAndThePilotInTheSameMomentSendATraineeOffOnce) {
    ASSERT_NO_FATAL_FAILURE(Graduate(1));
    Bird& trainee = *school().ReadyBirds().front();
    const double coins = Coins();
    trainee.OnTap.Invoke();
    school().FlyAway(trainee);
    pilot().Unlock();
    Run(2);
    EXPECT_EQ(school().HandledBirds, 1);
    EXPECT_DOUBLE_EQ(Coins(), coins + Profit());
    EXPECT_EQ(school().AwaitingBirds(), 0);
}

// The hired pilot sends the oldest ready trainee off every departure interval over its speed.
TEST_F(FlyingSchoolTest, AHiredPilotSendsTheOldestTraineeOffAtItsInterval) {
    FlyingSchool::_maxAwaitingBirds = 6;
    ASSERT_NO_FATAL_FAILURE(Graduate(3));
    const std::vector<Bird*> ready = school().ReadyBirds();
    Handle<Bird> oldest(ready.front());
    pilot().Unlock();
    ASSERT_GE(RunUntil([&] { return school().HandledBirds == 1; }, 1), 0);
    EXPECT_EQ(oldest->Place(), BirdPlace::Leaving);
    EXPECT_NEAR(RunUntil([&] { return school().HandledBirds == 2; }, 1),
                FlyingSchool::_baseBirdsDepartureInterval, kSlack);
}

// With nothing ready the pilot waits for a bird instead of waking every interval; the bird still
// leaves at the first interval's end after it is ready, on the same grid of intervals as before.
TEST_F(FlyingSchoolTest, AnIdlePilotSendsTheNextReadyBirdOffOnItsGridOfIntervals) {
    FlyingSchool::_maxAwaitingBirds = 6;
    pilot().Unlock();
    const double interval = FlyingSchool::_baseBirdsDepartureInterval / pilot().SpeedMultiplier();
    double departed[2] = {0, 0};
    for (int bird = 0; bird < 2; ++bird) {
        Run(3.3 + bird * 0.55);  // idle for a while, to a moment off the grid
        school().TakeBirds({"robin"});
        ASSERT_GE(RunUntil([&] { return !school().ReadyBirds().empty(); }, 20), 0);
        const double ready = Now();
        const double wait = RunUntil([&] { return school().HandledBirds == bird + 1; }, 2);
        ASSERT_GE(wait, 0);
        EXPECT_LE(wait, interval + kSlack) << "bird " << bird;
        departed[bird] = ready + wait;
    }
    const double intervals = (departed[1] - departed[0]) / interval;
    EXPECT_NEAR(intervals, std::round(intervals), kSlack / interval) << departed[0] << " " << departed[1];
}

// The waiting list and the graduates counter are saved per location; trainees are not and are lost
// with the location.
TEST_F(FlyingSchoolTest, TheListAndCounterSurviveAReloadAndTraineesDoNot) {
    school().TakeBirds({"robin", "wren", "sparrow"});
    ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 1; }, 5), 0);
    ASSERT_EQ(Trainees().size(), 1u);
    SaveModule::SaveFile().SyncMemoryFile();

    // Another location has its own list and counter.
    SwitchLocation(1);
    EXPECT_TRUE(Trainees().empty());
    EXPECT_EQ(school().GraduatesCounter(), 0);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 0");

    // A new run reads the file.
    Notify(HookKind::OnLocationDestroy);
    SaveModule::Reset();
    SaveModule::Configure(files, "/save");
    SaveModule::SetCurrentLocation(0);
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    EXPECT_EQ(school().GraduatesCounter(), 1);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"wren", "sparrow"}));
    EXPECT_EQ(school().birdsCounter->Text(), "Birds: 2");
    EXPECT_TRUE(Trainees().empty());
    EXPECT_EQ(school().AwaitingBirds(), 0);
    ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 2; }, 5), 0);
    EXPECT_EQ(Trainees().front()->Identifier, "wren");
}

// Damaged saves: an unknown kind in the list is named once and skipped, the rest kept; a negative
// counter is named once and read as 0, the saved value left alone.
TEST_F(FlyingSchoolTest, DamagedSavedValuesAreNamedAndReadSafely) {
    Notify(HookKind::OnLocationDestroy);
    SaveModule::SaveValue<std::vector<std::string>>(FlyingSchool::BirdsQueueKey, {"robin", "dodo", "wren"},
                                                    false);
    SaveModule::SaveValue<int>(FlyingSchool::GraduatesCounterKey, -4, false);
    log.Clear();
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    EXPECT_EQ(log.Count("\"dodo\""), 1);
    EXPECT_TRUE(
        log.Contains("[FlyingSchool] The waiting list of location 1 holds the unknown bird kind \"dodo\""));
    EXPECT_EQ(Queue(), (std::vector<std::string>{"robin", "wren"}));
    EXPECT_EQ(school().GraduatesCounter(), 0);
    EXPECT_EQ(school().GraduatesCounter(), 0);
    EXPECT_EQ(log.Count("graduates counter"), 1);
    EXPECT_EQ(SaveModule::LoadValue<int>(FlyingSchool::GraduatesCounterKey, 0, false), -4);
    ASSERT_GE(RunUntil([&] { return school().GraduatesCounter() == 1; }, 5), 0);
    EXPECT_EQ(Trainees().front()->Identifier, "robin");
}

}  // namespace
}  // namespace pv::test
