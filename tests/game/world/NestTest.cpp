#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "engine/Animator.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

class NestTest : public WorldFixture {
protected:
    void SetUp() override {
        BuildStage(0);
        StartGame();
    }
    // A parent that has just landed in the nest.
    Bird& Land(Nest& n) {
        Bird* parent = birds->Instantiate("robin", stage().GetGameObject().FindChild("Birds"));
        parent->GetTransform().SetPosition(n.GetTransform().Position() - Vector3(0, 0.5f, 0));
        n.Assign(parent);
        n.StartCycle();
        return *parent;
    }
    // A young bird waiting in the nest.
    Bird& Grow(Nest& n) {
        Land(n);
        Run(kLayingTime + kHatchingTime + kGrowingUpTime + 0.1, 0.05);
        EXPECT_TRUE(n.IsCycleFinished());
        return *n.AssignedBird();
    }
    GameObject& Part(Nest& n, const char* name) { return *n.GetGameObject().FindChild(name); }
};

TEST_F(NestTest, EachStepTakesItsTimeDividedByTheSpeedWhenItBegins) {
    Bird& parent = Land(nest(0));
    Handle<Bird> leaving(parent);
    EXPECT_TRUE(parent.happyFace->ActiveSelf());
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::Laying);
    Run(1.0, 0.05);
    manager().ActivateBooster();  // the running step keeps its time
    Run(0.95, 0.05);
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::Laying);
    EXPECT_NEAR(Bar(Part(nest(0), "Bar")).progress, 0.975f, 1e-4);
    Run(0.1, 0.05);
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::Hatching);
    EXPECT_FLOAT_EQ(nest(0).StepTime(), kHatchingTime / 2);

    // The parent leaves, an egg of its kind takes its place, lifted by 0.5.
    Bird* egg = nest(0).AssignedBird();
    ASSERT_NE(egg, nullptr);
    EXPECT_NE(egg, &parent);
    EXPECT_EQ(egg->Identifier, "robin");
    EXPECT_TRUE(egg->egg->ActiveSelf());
    EXPECT_FALSE(egg->main->ActiveSelf());
    EXPECT_NEAR(egg->GetTransform().Position().y, kNestY, 1e-4);  // where the parent sat, 0.5 below the nest
    EXPECT_EQ(parent.Place(), BirdPlace::FlyingOff);

    Run(kHatchingTime / 2 + 0.05, 0.05);
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::GrowingUp);
    EXPECT_TRUE(egg->baby->ActiveSelf());
    Run(kGrowingUpTime / 2 + 0.05, 0.05);
    EXPECT_TRUE(nest(0).IsCycleFinished());
    EXPECT_TRUE(egg->main->ActiveSelf());
    EXPECT_TRUE(egg->backpack->ActiveSelf());
    EXPECT_EQ(egg->animator->CurrentClip(), "wait");
    EXPECT_TRUE(Part(nest(0), "Reminder").ActiveSelf());  // no manager to tap for the player

    Run(3);  // it flew off at 4 to 5 units a second and is gone
    EXPECT_FALSE(leaving.Valid());
}

TEST_F(NestTest, ATransitionRunsOnceAndBeforeTheFinishEvenWhenOneFrameJumpsBoth) {
    Bird& parent = Land(nest(0));
    (void)parent;
    Run(kLayingTime + 0.05, 0.05);
    Bird* egg = nest(0).AssignedBird();
    ASSERT_EQ(nest(0).CurrentStep(), Nest::Step::Hatching);
    Step(kHatchingTime + 1);  // from below 0.9 straight past the end
    EXPECT_TRUE(egg->eggGrowingUpEffect->ActiveSelf());
    EXPECT_TRUE(egg->baby->ActiveSelf());
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::GrowingUp);
    // The hatching had 0.05 s behind it: the growing up began that much before the frame's last second.
    EXPECT_NEAR(nest(0).TimeLeft(), kGrowingUpTime - 1.05f, 1e-4);
}

// A tap's boost speeds the nest for exactly its second, across the steps it spans, at any frame length:
// laid at 0, tapped at 0.05, the laying ends at 0.7 (three times as fast), the hatching gets the rest of
// the boost (0.35 s, counted 1.05) and ends at 3.0, so at 4.0 the growing up has 3 s to go.
class NestStepTest : public NestTest, public ::testing::WithParamInterface<double> {};

TEST_P(NestStepTest, ABoostAndTheStepsItSpansEndAtTheSameMomentsAtAnyFrameLength) {
    Land(nest(0));
    Tap(nest(0).GetGameObject());  // two frames of 0.05; the tap lands at the start of the second
    Run(3.9, GetParam());
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::GrowingUp);
    EXPECT_NEAR(nest(0).TimeLeft(), 3.0f, 1e-3f);
    EXPECT_LT(nest(0).BoostTimeLeft(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, NestStepTest, ::testing::Values(1.0 / 60.0, 0.1, 0.3, 0.65, 1.3, 3.9));

TEST_F(NestTest, ATapSetsTheBoostAgainInsteadOfAddingToIt) {
    Land(nest(0));
    Tap(nest(0).GetGameObject());
    EXPECT_NEAR(nest(0).BoostTimeLeft(), 1.0f - 0.05f, 1e-4);
    Run(0.5, 0.05);
    Tap(nest(0).GetGameObject());
    EXPECT_NEAR(nest(0).BoostTimeLeft(), 1.0f - 0.05f, 1e-4);
    EXPECT_EQ(Bar(Part(nest(0), "Bar")).pulses, 2);
    EXPECT_EQ(feedback.sounds, (std::vector<std::string>{"speedUp", "speedUp"}));
    EXPECT_EQ(feedback.vibrations, 2);
    // Laying ran 0.2 s of plain time and 0.5 + 0.1 s at three times the speed: 2 s are done.
    EXPECT_NEAR(nest(0).TimeLeft(), kLayingTime - 0.2f - 3 * 0.6f, 0.06f);
}

TEST_F(NestTest, AFinishedNestWaitsForAFreeBusStopPlace) {
    Bird& young = Grow(nest(0));
    Bird* blockers[3];
    for (int i = 0; i < 3; ++i) {
        blockers[i] = birds->Instantiate("wren", stage().GetGameObject().FindChild("BusStop"));
        busStop(i).Assign(blockers[i]);
    }
    Tap(nest(0).GetGameObject());
    EXPECT_EQ(nest(0).AssignedBird(), &young);
    EXPECT_EQ(feedback.vibrations, 0);

    busStop(1).Clear();
    Tap(nest(0).GetGameObject());
    EXPECT_EQ(nest(0).AssignedBird(), nullptr);
    EXPECT_TRUE(nest(0).IsAvailable());
    EXPECT_EQ(busStop(1).AssignedBird(), &young);
    EXPECT_FALSE(Part(nest(0), "Reminder").ActiveSelf());
    EXPECT_EQ(feedback.vibrations, 1);
    Run(2);
    EXPECT_TRUE(busStop(1).Arrived());
}

TEST_F(NestTest, TwoNestsClearedAtOnceWithOneFreePlaceSendOnlyOneBird) {
    stage().PurchaseNest();
    Bird& first = Grow(nest(0));
    Bird& second = Grow(nest(1));
    for (int i = 0; i < 2; ++i) busStop(i).Assign(birds->Instantiate("wren", nullptr));
    nest(0).ClearNest();
    nest(1).ClearNest();
    EXPECT_EQ(busStop(2).AssignedBird(), &first);
    EXPECT_EQ(nest(1).AssignedBird(), &second);
    Run(2);
    EXPECT_EQ(first.Place(), BirdPlace::AtBusStop);
    EXPECT_EQ(second.Place(), BirdPlace::InNest);
}

TEST_F(NestTest, NestsAreBoughtOneAtATimeInOrder) {
    struct Case {
        int location;
        bool tutorialDone;
        bool stageUnlocked;
        int purchased;
        bool nest1Button, nest1Owned, nest2Button, nest2Owned;
    };
    const Case cases[] = {
        {1, false, true, 0, true, false, false, false},
        {0, false, true, 0, false, false, false, false},  // shown when the second-nest step's turn comes
        {0, true, true, 0, true, false, false, false},
        {1, false, true, 1, false, true, true, false},
        {1, false, false, 0, false, false, false, false},  // a locked stage sells no nests
        {1, false, false, 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SaveModule::SetCurrentLocation(c.location);
        SetTutorialDone("school_upgrade", c.tutorialDone);
        SaveModule::SaveValue<bool>("stage_0_is_unlocked", c.stageUnlocked, false);
        SaveModule::SaveValue<int>("stage_0_nests", c.purchased, false);
        Notify(HookKind::OnLocationLoad);
        Notify(HookKind::OnLocationReady);
        const std::string label =
            "location " + std::to_string(c.location) + " bought " + std::to_string(c.purchased);
        EXPECT_EQ(Part(nest(1), "Buy").ActiveSelf(), c.nest1Button) << label;
        EXPECT_EQ(Part(nest(1), "Unlocked").ActiveSelf(), c.nest1Owned) << label;
        EXPECT_EQ(Part(nest(1), "Locked").ActiveSelf(), !c.nest1Owned) << label;
        EXPECT_EQ(Part(nest(2), "Buy").ActiveSelf(), c.nest2Button) << label;
        EXPECT_EQ(Part(nest(2), "Unlocked").ActiveSelf(), c.nest2Owned) << label;
        EXPECT_TRUE(Part(nest(0), "Unlocked").ActiveSelf()) << label;
        EXPECT_FALSE(Part(nest(0), "Buy").ActiveSelf()) << label;
        Notify(HookKind::OnLocationDestroy);
    }
}

TEST_F(NestTest, ASuccessfulPurchaseBuysTheNextNestAtTheNextPrice) {
    SaveModule::SetCurrentLocation(1);
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    EXPECT_FALSE(Part(nest(1), "Buy").ActiveSelf()) << "the stage is still locked";
    stage().SetIsUnlocked(true);
    auto& button = *Part(nest(1), "Buy").GetComponent<FakePurchaseButton>();
    EXPECT_TRUE(button.GetGameObject().ActiveSelf()) << "unlocking the stage offers its next nest";
    EXPECT_DOUBLE_EQ(button.price, stage().GetNestsMath()->GetNestPrice(0));
    button.purchased.Invoke();
    EXPECT_EQ(stage().PurchasedNests(), 1);
    EXPECT_TRUE(nest(1).IsPurchased());
    EXPECT_TRUE(Part(nest(1), "Unlocked").ActiveSelf());
    EXPECT_TRUE(Part(nest(2), "Buy").ActiveSelf());
    EXPECT_DOUBLE_EQ(Part(nest(2), "Buy").GetComponent<FakePurchaseButton>()->price,
                     stage().GetNestsMath()->GetNestPrice(1));
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> NestPurchase -> Location2 -> Stage1 -> Nest2"));
}

TEST_F(NestTest, LeavingTheLocationResetsTheNest) {
    Land(nest(0));
    Tap(nest(0).GetGameObject());
    Run(1, 0.05);
    Notify(HookKind::OnLocationDestroy);
    EXPECT_TRUE(nest(0).IsEmpty());
    EXPECT_TRUE(nest(0).IsCycleFinished());
    EXPECT_FALSE(nest(0).HasBirdArrived());
    EXPECT_EQ(nest(0).BoostTimeLeft(), 0);
    EXPECT_EQ(nest(0).TimeLeft(), 0);
    EXPECT_EQ(Bar(Part(nest(0), "Bar")).progress, 0);
    Run(kLayingTime);
    EXPECT_TRUE(nest(0).IsEmpty());
}

}  // namespace
}  // namespace pv::test
