/*
 * Sends single birds through a built stage and checks where they stand, when they arrive and how
 * they look, then tests the catalogue that makes them. The movement tests place a bird at a chosen
 * x, give it a queue or bus-stop place and run the clock to just before and just after the
 * expected landing. Speeds come from the stage manager and its static work speed, which two of the
 * tests set for themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Collider2D.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/SortingGroup.hpp"
#include "game/core/SaveModule.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

class BirdTest : public WorldFixture {
protected:
    void SetUp() override { BuildStage(0); }
    // A bird standing at world x on the stage's ground line.
    Bird& MakeBird(float x, const char* kind = "robin") {
        GameObject* ground = stage().GetGameObject().FindChild("Birds");
        Bird* bird = birds->Instantiate(kind, ground);
        bird->GetTransform().SetPosition(Vector3(x, 0, 0));
        return *bird;
    }
    float X(const Bird& bird) const { return bird.GetTransform().Position().x; }
};

// Walk time is distance over speed: 5 units at 1 unit a second take 5 s, a work speed of 1 gives
// 1.1 and so about 4.55 s, and a booster gives 2 and so 2.5 s.
TEST_F(BirdTest, AWalkTakesOneSecondPerUnitDividedByTheManagersSpeed) {
    struct Case {
        float workSpeed;
        bool booster;
        double seconds;  // for the 5 units from the spawn point to the front of the queue
    };
    const Case cases[] = {{0, false, 5.0}, {1, false, 5.0 / 1.1}, {0, true, 2.5}};
    for (const Case& c : cases) {
        // The work speed is static and the booster time stays on the manager, so both are set
        // again for every case; MinValue is long past and means no booster.
        StageManager::_maxWorkSpeed = c.workSpeed;
        manager().SetBoosterFinishTime(c.booster ? engine->Clock().Now().AddSeconds(600)
                                                 : DateTime::MinValue());
        Bird& bird = MakeBird(kSpawnX);
        bird.SetQueuePosition(queue(0));
        EXPECT_EQ(queue(0).AssignedBird(), &bird);
        // The two runs bracket the landing: in the first case the bird is still walking at 4.95 s
        // and there by 5.05 s, though the place names it from the start.
        Run(c.seconds - 0.05, 0.05);
        EXPECT_FALSE(queue(0).Arrived()) << c.seconds;
        Run(0.1, 0.05);
        EXPECT_TRUE(queue(0).Arrived()) << c.seconds;
        EXPECT_FLOAT_EQ(X(bird), kQueueX[0]);
        EXPECT_EQ(bird.Place(), BirdPlace::Queued);
        EXPECT_EQ(bird.animator->CurrentClip(), "idle");
        queue(0).Clear();
        engine->GetWorld().Destroy(bird.GetGameObject());
    }
}

// After 1 s, 4 of the 5 units are left and take 2 s at double speed, so the bird is still short
// 1.95 s later and there at 2.05 s. A duration fixed at the start would need 4 s more.
TEST_F(BirdTest, ABoosterStartedMidWalkSpeedsUpTheRestOfIt) {
    Bird& bird = MakeBird(kSpawnX);
    bird.SetQueuePosition(queue(0));
    Run(1, 0.05);
    EXPECT_NEAR(X(bird), kSpawnX - 1, 1e-3);
    manager().ActivateBooster();
    Run(1.95, 0.05);  // 4 units left at twice the speed
    EXPECT_FALSE(queue(0).Arrived());
    Run(0.1, 0.05);
    EXPECT_TRUE(queue(0).Arrived());
}

TEST_F(BirdTest, ANewPlaceCancelsTheWalkToTheOldOneAndFreesItAtOnce) {
    int arrivals = 0;
    queue(1).OnArrival.Subscribe(queue(1).Life(), [&] { ++arrivals; });
    Bird& bird = MakeBird(kSpawnX);
    bird.SetQueuePosition(queue(1));
    Run(1, 0.05);
    bird.SetQueuePosition(queue(3));
    // No frame has run since the second call, so SetQueuePosition itself must release the old
    // place.
    EXPECT_TRUE(queue(1).IsEmpty());
    EXPECT_EQ(queue(3).AssignedBird(), &bird);
    Run(10, 0.05);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(queue(3).Arrived());
    EXPECT_FLOAT_EQ(X(bird), kQueueX[3]);
}

TEST_F(BirdTest, AYoungBirdReachesItsBusStopPlaceStraightOrByAWalkFromTheRight) {
    struct Case {
        float startX;
        double seconds;
        bool walks;
    };
    // Place 0 stands at x 3: from the left it is one 0.7 s move; from x 5 the move drops it to the
    // stop's height at x 5 and a walk of 2 units takes 1.6 s more.
    const Case cases[] = {{1, 0.7, false}, {5, 0.7 + 1.6, true}};
    for (const Case& c : cases) {
        Bird& bird = MakeBird(c.startX);
        bird.GetTransform().SetPosition(Vector3(c.startX, kNestY, 0));
        // Reserving only claims the place, here the front one; the bird sets off with
        // MoveToBusStop, which needs the claim made first.
        ASSERT_TRUE(bird.ReserveBusStop());
        EXPECT_EQ(busStop(0).AssignedBird(), &bird);
        bird.MoveToBusStop();
        EXPECT_EQ(bird.GetGameObject().Parent(), busStop(0).GetGameObject().Parent());
        Run(0.7, 0.05);
        // The larger of start and stop: from x 1 the bird is now at 3, from x 5 it has only come
        // down and is still at 5. The height may lie from 0.1 below to 0.2 above the stop's line.
        EXPECT_NEAR(X(bird), std::max(c.startX, kBusStopX[0]), 1e-3);
        const float y = bird.GetTransform().Position().y;
        EXPECT_GE(y, kBusStopY - 0.1f - 1e-4f);
        EXPECT_LE(y, kBusStopY + 0.2f + 1e-4f);
        EXPECT_EQ(busStop(0).Arrived(), !c.walks);
        if (c.walks) {
            EXPECT_EQ(bird.animator->CurrentClip(), "walk");
        }
        // The rest of the trip plus one step of margin: 0.05 s from the left, 1.65 s when 2 units
        // are walked at 0.8 s each.
        Run(c.seconds - 0.7 + 0.05, 0.05);
        EXPECT_TRUE(busStop(0).Arrived());
        EXPECT_NEAR(X(bird), kBusStopX[0], 1e-3);
        EXPECT_EQ(bird.Place(), BirdPlace::AtBusStop);
        busStop(0).Clear();
        engine->GetWorld().Destroy(bird.GetGameObject());
        Step();
    }
}

TEST_F(BirdTest, TheSecondRowOfTheBusStopIsDrawnInFront) {
    Bird& first = MakeBird(1);
    Bird& second = MakeBird(1);
    // Read before the move, which raises it. The first bird must reserve first so that the second
    // gets place 1.
    const int order = second.SortingOrder();
    ASSERT_TRUE(first.ReserveBusStop());
    ASSERT_TRUE(second.ReserveBusStop());
    EXPECT_EQ(busStop(1).AssignedBird(), &second);
    second.MoveToBusStop();
    EXPECT_EQ(second.SortingOrder(), order + 1 + 15);
}

TEST_F(BirdTest, BodiesFacesAndLooksSwitchAsTheBirdGrows) {
    Bird& bird = MakeBird(0);
    const float y = bird.GetTransform().LocalPosition().y;
    bird.SetEgg();
    EXPECT_FALSE(bird.main->ActiveSelf());
    EXPECT_TRUE(bird.egg->ActiveSelf());
    EXPECT_FLOAT_EQ(bird.GetTransform().LocalPosition().y, y + 0.5f);
    bird.SetBaby();
    EXPECT_FALSE(bird.egg->ActiveSelf());
    EXPECT_TRUE(bird.baby->ActiveSelf());
    bird.SetSmallBird();
    EXPECT_FALSE(bird.baby->ActiveSelf());
    EXPECT_TRUE(bird.main->ActiveSelf());
    EXPECT_TRUE(bird.backpack->ActiveSelf());
    EXPECT_EQ(bird.main->GetTransform().LocalScale(), Vector2(0.6f, 0.6f));
    EXPECT_FLOAT_EQ(bird.main->GetTransform().LocalPosition().y, -0.3f);

    bird.SetFace(true);
    EXPECT_TRUE(bird.happyFace->ActiveSelf());
    EXPECT_FALSE(bird.neutralFace->ActiveSelf());
    bird.SetFace(false);
    EXPECT_FALSE(bird.happyFace->ActiveSelf());
    EXPECT_TRUE(bird.neutralFace->ActiveSelf());
    bird.Flip();
    EXPECT_LT(bird.GetTransform().LocalScale().x, 0);
}

TEST_F(BirdTest, OnlyASchoolBirdTakesTapsAndSchoolLayersCoverEveryPart) {
    Bird& bird = MakeBird(0);
    Collider2D* tapArea = bird.GetGameObject().GetComponent<Collider2D>();
    EXPECT_FALSE(tapArea->Enabled());  // its nest below must get the taps
    bird.SetIsTapable(true);
    EXPECT_TRUE(tapArea->Enabled());

    // Every part starts on layer 8, so finding 0 afterwards proves that SetSchoolLayers reached
    // it.
    for (const auto& part : bird.AllParts()) part->SetLayer(8);
    bird.SetSchoolLayers();
    EXPECT_TRUE(bird.IsSchool());
    EXPECT_EQ(bird.GetGameObject().GetComponent<SortingGroup>()->SortingLayerName(), "FlyingSchool");
    for (const auto& part : bird.AllParts()) EXPECT_EQ(part->Layer(), 0) << part->Name();
    EXPECT_EQ(bird.AllParts().size(), 10u);  // hidden parts included
}

// SyncAnimator is called once; the booster and the upgrade must then reach the animators without
// another call. The speeds add up: 1 + 0.1 for the work speed, 1 more for the booster, 0.1 more
// for the upgrade.
TEST_F(BirdTest, AnimatorsFollowTheManagersSpeed) {
    Bird& bird = MakeBird(0);
    StageManager::_maxWorkSpeed = 1;
    bird.SyncAnimator(manager());
    for (Animator* a : {bird.animator.Get(), bird.eggAnimator.Get(), bird.babyAnimator.Get()})
        EXPECT_NEAR(a->Speed(), 1.1f, 1e-5);
    manager().ActivateBooster();
    EXPECT_NEAR(bird.babyAnimator->Speed(), 2.1f, 1e-5);
    manager().Upgrade();
    EXPECT_NEAR(bird.eggAnimator->Speed(), 2.2f, 1e-5);
}

// Jump only plays the animation, and its event starts the move: the place is unchanged at 0.25 s,
// the bird is on its way at 0.35 s, and 1 s more covers the 0.7 s move.
TEST_F(BirdTest, TheJumpAnimationSendsTheBirdToTheBusStop) {
    Bird& bird = MakeBird(1);
    ASSERT_TRUE(bird.ReserveBusStop());
    bird.Jump();
    Run(0.25, 0.05);  // the event is 0.3 s into the jump
    EXPECT_EQ(bird.Place(), BirdPlace::None);
    Run(0.1, 0.05);
    EXPECT_EQ(bird.Place(), BirdPlace::ToBusStop);
    Run(1, 0.05);
    EXPECT_TRUE(busStop(0).Arrived());
}

TEST_F(BirdTest, LeavingTheLocationStopsEveryMoveBeforeItLands) {
    Bird& bird = MakeBird(kSpawnX);
    bird.SetQueuePosition(queue(0));
    // Stops 0.01 s short of the 5 s walk, so a move that outlived the location would land in the
    // last run. The place is cleared first, so a true Arrived() could only come from such a
    // landing.
    Run(4.99, 0.01);
    Notify(HookKind::OnLocationDestroy);
    queue(0).Clear();
    Run(1);
    EXPECT_FALSE(queue(0).Arrived());
    EXPECT_TRUE(LiveBirds().empty());
}

class BirdsModuleTest : public WorldFixture {};

// Draws are random, so each check runs 20 times and compares sets, leaving the order free. With
// two of four kinds unlocked, a pair must be the other two; with all unlocked, three draws must
// still differ.
TEST_F(BirdsModuleTest, UniqueDrawsPreferKindsThePlayerLacks) {
    birds->AddUnlockedBird("robin");
    birds->AddUnlockedBird("wren");
    for (int i = 0; i < 20; ++i) {
        auto pair = birds->GetUniqueBirds(2);
        EXPECT_EQ(std::set<std::string>(pair.begin(), pair.end()),
                  (std::set<std::string>{"sparrow", "finch"}));
    }
    birds->AddUnlockedBird("sparrow");
    birds->AddUnlockedBird("finch");
    for (int i = 0; i < 20; ++i) {
        auto three = birds->GetUniqueBirds(3);
        EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u);
    }
    EXPECT_EQ(SaveModule::LoadGlobalValue<std::vector<std::string>>("unlocked_birds_list", {}).size(), 4u);
}

TEST_F(BirdsModuleTest, AskingForMoreKindsThanExistGivesAllWithOneLine) {
    EXPECT_EQ(birds->GetUniqueBirds(6).size(), 4u);
    EXPECT_EQ(log.Count("[Birds] The catalogue holds 4 kinds; 6 different ones were asked for"), 1);
    EXPECT_EQ(birds->GetRandomBird({"robin", "wren", "sparrow", "finch"}), "");
}

TEST_F(BirdsModuleTest, KindsWithoutAUsableTemplateAreLeftOutAndUnknownKindsMakeNoBird) {
    library->Add("plain", nlohmann::json{{"name", "plain"}});
    BirdsModule catalogue(BirdsModule::FromLibrary(library), {"robin", "dodo", "plain", "robin"});
    // Once Initialize is done, the four names have shrunk to one robin: the missing, the unusable
    // and the repeated name each leave a log line instead.
    catalogue.Initialize();
    EXPECT_EQ(catalogue.Kinds(), std::vector<std::string>{"robin"});
    EXPECT_TRUE(log.Contains("[Birds] Bird kind \"dodo\" has no template; it is left out"));
    EXPECT_TRUE(
        log.Contains("[Birds] Bird kind \"plain\" has no Bird component in its template; it is left out"));
    EXPECT_TRUE(log.Contains("[Birds] Bird kind \"robin\" is listed twice"));
    EXPECT_EQ(catalogue.GetIcon("robin"), "icons/robin.svg");
    EXPECT_EQ(catalogue.GetBirdName("robin"), "The robin");
    EXPECT_EQ(catalogue.GetIcon("dodo"), "");

    EXPECT_EQ(catalogue.Instantiate("dodo", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("[Birds] Unknown bird kind \"dodo\"; no bird is made"));
    Bird* robin = catalogue.Instantiate("robin", nullptr);
    ASSERT_NE(robin, nullptr);
    EXPECT_EQ(robin->Identifier, "robin");
    robin->GetTransform().SetPosition(Vector3(2, 3, 0));
    // The robin was moved first, so a clone built from the bare template would show up by its
    // position.
    Bird* copy = catalogue.Clone(*robin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Identifier, "robin");
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(2, 3, 0));
}

}  // namespace
}  // namespace pv::test
