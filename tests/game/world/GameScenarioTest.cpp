#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "BirdLedger.hpp"
#include "GameScenario.hpp"
#include "engine/Engine.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TaskRunner.hpp"
#include "game/core/Game.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

// Frames are 1/60 s unless a test says otherwise; a countdown may end a frame or two either side.
constexpr double kSlack = 2.5 * GameScenario::kFrame;

bool Shown(const Handle<GameObject>& object) { return object && object->ActiveSelf(); }

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

class GameScenarioTest : public GameScenario {
protected:
    int FinishedNests(int s = 0) {
        int count = 0;
        for (const auto& n : stage(s).nests) count += n->IsCycleFinished() && n->AssignedBird() != nullptr;
        return count;
    }
    bool QueueSettled(int s = 0) {
        for (const auto& p : desk(s).queuePositions)
            if (p->IsEmpty() || !p->Arrived()) return false;
        return true;
    }
    // Serves the front parent with a tap on the desk once it may be served.
    void ServeByTap() {
        ASSERT_GE(RunUntil([&] { return desk().CanStart(); }, 30), 0) << "no parent became ready at the desk";
        Tap(desk().GetGameObject());
        ASSERT_TRUE(desk().IsServing());
        ASSERT_GE(RunUntil([&] { return !desk().IsServing(); }, 10), 0);
    }
};

// One bird's road from the first purchase to the bus stop, moved on only by taps through the input
// layer and the level's camera; then the hired manager takes the taps over.
TEST_F(GameScenarioTest, FromTheFirstPurchaseToTheBusStopOnTaps) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    ForgetTutorialSteps({"reception_upgrade"});
    Stage& first = stage(0);
    ASSERT_FALSE(first.IsUnlocked());
    EXPECT_TRUE(Flock().empty());
    EXPECT_FALSE(Reaches(desk().GetGameObject())) << "the locked stage's cover takes the taps";

    const double startCoins = Coins();
    BuyStage(first);
    EXPECT_TRUE(first.IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), startCoins - first.BalanceParams().coinsPrice);

    const std::string kind = DrawKind(desk());
    ASSERT_FALSE(kind.empty());
    // The level's main camera shows the desk, the spawner and the free nest where their colliders are.
    for (const GameObject* part :
         {&desk().GetGameObject(), &spawner().GetGameObject(), &nest(0).GetGameObject()})
        EXPECT_TRUE(Reaches(*part));
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{kind});

    // The first parent sets off at once and walks to the front of the queue at 1 unit per second of
    // its stage's time, which runs at the manager's speed.
    const float speed = manager().SpeedMultiplier();
    const ReceptionMath& deskMath = *desk().MathParams();
    const NestsMath& nestMath = *first.GetNestsMath();
    const float arrival = deskMath.ClientArrivalTime() / speed;
    ASSERT_EQ(Flock(BirdPlace::Arriving).size(), 1u);
    Bird* leader = Flock().front();
    EXPECT_EQ(leader->Identifier, kind);
    const float walk = std::fabs(queue(0).GetTransform().Position().x - leader->GetTransform().Position().x);
    EXPECT_NEAR(RunUntil([&] { return queue(0).Arrived(); }, 10), walk / speed, kSlack);
    EXPECT_EQ(leader->Place(), BirdPlace::Queued);
    EXPECT_EQ(desk().FrontBird(), leader);

    // Until the desk-upgrade step of the tutorial is done the first parent comes alone; then a second
    // follows at once.
    Run(3 * arrival);
    EXPECT_EQ(Flock().size(), 1u);
    SkipTutorial();
    Step();
    EXPECT_EQ(Flock().size(), 2u);

    // Then one parent every client-arrival time, while the queue has room.
    const std::size_t places = desk().queuePositions.size();
    for (std::size_t n = 3; n <= places; ++n)
        EXPECT_NEAR(RunUntil([&] { return Flock().size() == n; }, 2 * arrival), arrival, kSlack) << n;
    ASSERT_GE(RunUntil([&] { return QueueSettled(); }, 10), 0);
    Run(3 * arrival);
    EXPECT_EQ(Flock().size(), places) << "spawning pauses while the queue is full";
    EXPECT_FALSE(spawner().IsBubbleShown());
    EXPECT_TRUE(desk().CanStart());
    EXPECT_TRUE(Shown(desk().reminderIcon)) << "the front parent waits for a tap";

    // A tap on the desk serves the front parent for the service profit in coins and in experience.
    Handle<Bird> parent(leader);
    const double coins = Coins(), experience = Experience();
    Tap(desk().GetGameObject());
    EXPECT_TRUE(desk().IsServing());
    EXPECT_FALSE(Shown(desk().reminderIcon));
    EXPECT_NEAR(RunUntil([&] { return !desk().IsServing(); }, 10) + 0.05, deskMath.ServiceTime(), kSlack);
    EXPECT_DOUBLE_EQ(Coins(), coins + desk().ServiceProfit());
    EXPECT_DOUBLE_EQ(Experience(), experience + deskMath.ServiceProfit());
    EXPECT_EQ(desk().HandledBirdsCounter(), 1);
    EXPECT_EQ(leader->Place(), BirdPlace::ToNest);
    EXPECT_EQ(nest(0).AssignedBird(), leader) << "the only nest owned";
    EXPECT_NE(queue(0).AssignedBird(), nullptr) << "the queue closes up";
    EXPECT_TRUE(queue(places - 1).IsEmpty());
    // The freed place starts a whole new wait for the next parent.
    Step();
    EXPECT_TRUE(spawner().IsBubbleShown());
    EXPECT_NEAR(spawner().TimeLeft(), arrival, kSlack);

    // It flies to the nest in 1 second of stage time, and the cycle runs at the nests' times.
    EXPECT_NEAR(RunUntil([&] { return leader->Place() == BirdPlace::InNest; }, 5) + kFrame, 1.0 / speed,
                kSlack);
    EXPECT_EQ(nest(0).CurrentStep(), Nest::Step::Laying);
    EXPECT_NEAR(RunUntil([&] { return nest(0).CurrentStep() != Nest::Step::Laying; }, 30),
                nestMath.LayingTime() / speed, kSlack);
    EXPECT_EQ(leader->Place(), BirdPlace::FlyingOff);
    Bird* young = nest(0).AssignedBird();
    ASSERT_NE(young, nullptr);
    ASSERT_NE(young, leader);
    EXPECT_EQ(young->Identifier, kind);
    EXPECT_TRUE(Shown(young->egg));
    EXPECT_FALSE(Shown(young->main));

    // With every owned nest busy the next parent waits: a tap on the desk only boosts it.
    EXPECT_FALSE(desk().CanStart());
    Tap(desk().GetGameObject());
    EXPECT_FALSE(desk().IsServing());
    EXPECT_TRUE(desk().IsBoostActive());

    EXPECT_NEAR(RunUntil([&] { return nest(0).CurrentStep() != Nest::Step::Hatching; }, 30) + 0.1,
                nestMath.HatchingTime() / speed, kSlack);
    EXPECT_TRUE(Shown(young->baby));
    EXPECT_FALSE(Shown(young->egg));
    EXPECT_NEAR(RunUntil([&] { return nest(0).IsCycleFinished(); }, 30), nestMath.GrowingUpTime() / speed,
                kSlack);
    EXPECT_TRUE(Shown(young->main));
    EXPECT_TRUE(Shown(young->backpack));
    EXPECT_FALSE(Shown(young->baby));
    EXPECT_TRUE(Shown(nest(0).tapReminder));
    EXPECT_FALSE(parent.Valid()) << "the parent flew off and is gone";
    EXPECT_EQ(Flock().size(), places + 1) << "a full queue and the young bird";

    // A tap on the finished nest sends the young bird to the first bus-stop place.
    EXPECT_TRUE(Reaches(nest(0).GetGameObject()));
    Tap(nest(0).GetGameObject());
    EXPECT_EQ(nest(0).AssignedBird(), nullptr);
    EXPECT_FALSE(Shown(nest(0).tapReminder));
    EXPECT_EQ(busStop(0).AssignedBird(), young);
    EXPECT_EQ(young->Place(), BirdPlace::ToBusStop);
    ASSERT_GE(RunUntil([&] { return busStop(0).Arrived(); }, 5), 0);
    EXPECT_EQ(young->Place(), BirdPlace::AtBusStop);
    EXPECT_TRUE(first.IsAnyBirdWaitingOnBusStop());
    EXPECT_EQ(young->GetGameObject().Parent(), busStop(0).GetGameObject().Parent());

    // Three more nests, three parents served into them by taps, and their cycles run out while the
    // next parent waits for a tap beside the one free nest.
    for (int n = 1; n < static_cast<int>(first.nests.size()); ++n) BuyNest(first);
    for (int n = 1; n < static_cast<int>(first.nests.size()); ++n) ASSERT_NO_FATAL_FAILURE(ServeByTap());
    ASSERT_GE(RunUntil([&] { return FinishedNests() == 3; }, 30), 0);
    ASSERT_GE(RunUntil([&] { return desk().CanStart(); }, 5), 0);
    const int served = desk().HandledBirdsCounter();

    // The hired manager serves the waiting parent at once ...
    HireManager(manager());
    EXPECT_TRUE(first.IsManagerHired());
    EXPECT_TRUE(desk().IsServing()) << "no tap, no frame";

    // ... and clears one finished nest per second while the bus stop has room.
    const double hired = Now();
    std::vector<double> clears;
    std::vector<const Bird*> waiting(first.nests.size());
    while (Now() - hired < 20) {
        for (std::size_t n = 0; n < waiting.size(); ++n) {
            const Nest& at = *first.nests[n];
            const Bird* bird = at.IsCycleFinished() && at.HasBirdArrived() ? at.AssignedBird() : nullptr;
            if (waiting[n] != nullptr && at.AssignedBird() != waiting[n]) clears.push_back(Now());
            waiting[n] = bird;
        }
        Step();
    }
    const int stops = static_cast<int>(first.busStopPositions.size());
    ASSERT_GE(clears.size(), static_cast<std::size_t>(stops - 1)) << "one bus-stop place was taken already";
    EXPECT_LE(clears.front() - hired, 1.0 + kSlack);
    for (std::size_t i = 1; i < clears.size(); ++i) {
        const double gap = clears[i] - clears[i - 1];
        EXPECT_GE(gap, 1.0 - kSlack) << "two nests cleared within one second";
        EXPECT_NEAR(gap, std::round(gap), kSlack) << "nests are cleared on the manager's whole seconds";
    }
    EXPECT_GT(desk().HandledBirdsCounter(), served + 1) << "the manager keeps serving without taps";
    for (const auto& n : first.nests) EXPECT_FALSE(Shown(n->tapReminder)) << "no reminders with a manager";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// An hour of play with the manager hired and random taps on the stage and the school's trainees: every
// bird is always in one place of its road, every bird that ever lived is either still in one or was
// removed by its rule, and every parent served is still on the road or has left the school.
TEST_F(GameScenarioTest, AnHourOfPlayKeepsEveryBirdInOnePlace) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    SkipTutorial();
    Stage& first = stage(0);
    BuyStage(first);
    const std::string kind = DrawKind(desk());
    for (int n = 1; n < static_cast<int>(first.nests.size()); ++n) BuyNest(first);
    HireManager(manager());

    std::vector<const GameObject*> targets = {&desk().GetGameObject(), &spawner().GetGameObject()};
    for (const auto& n : first.nests) targets.push_back(&n->GetGameObject());
    for (const GameObject* target : targets) EXPECT_TRUE(Reaches(*target));

    constexpr double kStep = 0.1;
    std::mt19937 random(20261223);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    BirdLedger ledger;
    Input& input = game->GetEngine().GetInput();
    // The stage's birds and the school's: quicker to find than the whole world's at every frame.
    auto frame = [&] {
        Step(kStep);
        std::vector<Bird*> road = FlockOf(first);
        for (Bird* b : World::FindAllObjectsOfType<Bird>({Handle<GameObject>(School().GetGameObject())}))
            if (!b->IsDestroyed()) road.push_back(b);
        ledger.Observe(road, Now());
    };

    int taps = 0;
    std::vector<std::string> problems;
    const double end = Now() + 3600;
    double nextAudit = Now();
    int trainees = 0;
    while (Now() < end && problems.empty() && ledger.Problems().empty()) {
        if (chance(random) < 0.08) {
            // Now and then a trainee instead of a stage part.
            const std::vector<Bird*> atSchool = School().Trainees();
            const bool toSchool = !atSchool.empty() && chance(random) < 0.3;
            if (toSchool) ++trainees;
            const Vector2 screen =
                ScreenPointOf(toSchool ? atSchool.front()->GetGameObject() : *targets[pick(random)]);
            input.QueueFingerDown(0, screen);
            frame();
            input.QueueFingerUp(0, screen);
            ++taps;
        }
        frame();
        if (Now() >= nextAudit) {
            problems = AuditPlaces(Stages(), LiveBirds());
            for (Bird* b : Flock())
                if (b->GetStage() == nullptr && !b->IsSchool()) problems.push_back("a bird strayed off the road");
            const RoadCount road = RoadCensus::Count();
            if (road.served != road.graduates + road.onRoad + road.lost)
                problems.push_back("served " + std::to_string(road.served) + " != graduates " +
                                   std::to_string(road.graduates) + " + on the road " + std::to_string(road.onRoad) +
                                   " + lost " + std::to_string(road.lost));
            if (!problems.empty()) problems.insert(problems.begin(), "at " + std::to_string(Now()) + " s:");
            nextAudit += 3;
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{}) << Lines(problems);
    EXPECT_EQ(ledger.Problems(), std::vector<std::string>{}) << Lines(ledger.Problems());
    EXPECT_GE(Now(), end - kStep);
    EXPECT_GT(taps, 1000);

    // The bus takes the young birds to the school, whose trainees leave on taps; the untended school
    // fills to its cap and the waiting list grows.
    const RoadCount road = RoadCensus::Count();
    EXPECT_EQ(road.served, desk().HandledBirdsCounter());
    EXPECT_EQ(road.lost, 0);
    EXPECT_GT(trainees, 10);
    EXPECT_GT(road.graduates, 10);
    EXPECT_EQ(road.graduates, ledger.Departed());
    EXPECT_EQ(School().HandledBirds, road.graduates + static_cast<int>(Flock(BirdPlace::Leaving).size()));
    // Boarded birds are on the bus, in the waiting list, or have graduated.
    const int inBus = static_cast<int>(TheBus().OnBoard().size() - Flock(BirdPlace::OnBus).size());
    EXPECT_EQ(ledger.Boarded(),
              School().GraduatesCounter() + static_cast<int>(School().BirdsQueue().size()) + inBus);
    EXPECT_EQ(ledger.Born(BirdLedger::Origin::Trainee), School().GraduatesCounter());
    EXPECT_EQ(ledger.TookOff(), ledger.Born(BirdLedger::Origin::Hatchling));
    const int flyingOff = static_cast<int>(Flock(BirdPlace::FlyingOff).size());
    EXPECT_EQ(ledger.Died(), ledger.TookOff() - flyingOff + ledger.Boarded() + ledger.Departed())
        << "every bird gone left by its rule";
    EXPECT_EQ(ledger.Alive(), static_cast<int>(Flock().size()));
    for (Bird* bird : Flock()) EXPECT_EQ(bird->Identifier, kind);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Every parent served is accounted for at every frame of a long game with location switches: it
// has left the school, is still on its road (a nest, the bus stop, the bus, the waiting list, the
// school), or was lost by a rule (the location switch takes the birds in the world and on the bus).
TEST_F(GameScenarioTest, EveryServedBirdIsOnItsRoadGraduatedOrLostByARule) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    SkipTutorial();
    Stage& first = stage(0);
    BuyStage(first);
    DrawKind(desk());
    for (int n = 1; n < static_cast<int>(first.nests.size()); ++n) BuyNest(first);
    HireManager(manager());
    SchoolManager& pilot = *School().pilot.Get();
    Pay(pilot.Params().hirePrice);
    pilot.Unlock();

    constexpr double kStep = 0.1;
    std::string broken;
    int switches = 0;
    RoadCount most;
    const double end = Now() + 20 * 60;
    double nextSwitch = Now() + 150;
    while (Now() < end && broken.empty()) {
        Step(kStep);
        const RoadCount road = RoadCensus::Count();
        if (road.served != road.graduates + road.onRoad + road.lost)
            broken = "at " + std::to_string(Now()) + " s: served " + std::to_string(road.served) + " != graduates " +
                     std::to_string(road.graduates) + " + on the road " + std::to_string(road.onRoad) + " + lost " +
                     std::to_string(road.lost);
        most.onRoad = std::max(most.onRoad, road.onRoad);
        if (Now() >= nextSwitch) {
            // Away for a while, then home again, often in the middle of a bus trip.
            Game::LoadLocation(SaveModule::CurrentLocationId() == 0 ? 1 : 0);
            ++switches;
            nextSwitch = Now() + (SaveModule::CurrentLocationId() == 0 ? 150 : 20);
        }
    }
    EXPECT_EQ(broken, "");
    const RoadCount road = RoadCensus::Count();
    EXPECT_GE(switches, 10);
    EXPECT_GT(road.served, 100);
    EXPECT_GT(road.graduates, 50);
    EXPECT_GT(road.lost, 0);
    EXPECT_GT(most.onRoad, 5);
    EXPECT_LE(road.graduates, School().HandledBirds) << "trainees flying off at a switch are lost";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Leaving a location takes its birds and stops its loops; coming back rebuilds it from the save.
TEST_F(GameScenarioTest, ALocationSwitchTakesTheBirdsAndComingBackRebuildsTheStage) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    SkipTutorial();
    Stage& first = stage(0);
    BuyStage(first);
    const std::string kind = DrawKind(desk());
    BuyNest(first);
    HireManager(manager());

    // Play until birds stand in the queue and sit in the nests, and one is in the air.
    auto inFlight = [&] {
        for (Bird* b : Flock())
            if (b->Place() == BirdPlace::ToNest || b->Place() == BirdPlace::FlyingOff) return true;
        return false;
    };
    Run(20);
    ASSERT_GE(RunUntil([&] { return inFlight() && !Flock(BirdPlace::Queued).empty(); }, 30), 0);
    std::vector<Handle<Bird>> ours;
    for (Bird* b : LiveBirds()) ours.emplace_back(b);
    EXPECT_FALSE(Flock(BirdPlace::Queued).empty());
    EXPECT_FALSE(Flock(BirdPlace::InNest).empty());
    const double coins = Coins();
    const int handled = desk().HandledBirdsCounter();

    Game::LoadLocation(1);
    EXPECT_EQ(SaveModule::CurrentLocationId(), 1);
    Step();
    for (const Handle<Bird>& bird : ours)
        EXPECT_FALSE(bird.Valid()) << "a bird of the first location survived";
    EXPECT_TRUE(Flock().empty());
    EXPECT_EQ(LiveBirds().size(), Stages().size()) << "only the new location's nurses";
    for (int q = 0; q < static_cast<int>(desk().queuePositions.size()); ++q) EXPECT_TRUE(queue(q).IsEmpty());
    for (const auto& n : first.nests) EXPECT_TRUE(n->IsEmpty() && n->IsCycleFinished());
    EXPECT_TRUE(first.IsAnyBusStopPositionEmpty() && !first.IsAnyBirdWaitingOnBusStop());

    // Nothing of the first location runs on: no arrivals, no service, no pay.
    EXPECT_FALSE(first.IsUnlocked());
    Run(60);
    EXPECT_TRUE(Flock().empty());
    EXPECT_FALSE(desk().IsServing());
    EXPECT_FALSE(spawner().IsBubbleShown());
    EXPECT_EQ(desk().HandledBirdsCounter(), handled);
    EXPECT_DOUBLE_EQ(Coins(), coins);
    const std::size_t timers = game->GetEngine().GetScheduler().Count();
    const std::size_t tasks = game->GetEngine().Tasks().Count();

    // Back home the stage is rebuilt from the save, and parents arrive again from one spawn loop.
    Game::LoadLocation(0);
    EXPECT_TRUE(first.IsUnlocked());
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{kind});
    EXPECT_EQ(first.PurchasedNests(), 1);
    EXPECT_TRUE(nest(1).IsAvailable());
    EXPECT_TRUE(first.IsManagerHired());
    EXPECT_EQ(Flock(BirdPlace::Arriving).size(), 1u) << "the first parent comes at once";
    const float arrival = desk().MathParams()->ClientArrivalTime() / manager().SpeedMultiplier();
    // Counted on the stage: the school goes on training from its saved list meanwhile.
    EXPECT_NEAR(RunUntil([&] { return FlockOf(first).size() == 2; }, 2 * arrival), arrival, kSlack);
    EXPECT_NEAR(RunUntil([&] { return FlockOf(first).size() == 3; }, 2 * arrival), arrival, kSlack);
    ASSERT_GE(RunUntil([&] { return desk().HandledBirdsCounter() > handled; }, 30), 0) << "and are served";
    EXPECT_GT(Coins(), coins);
    EXPECT_EQ(AuditPlaces(Stages(), LiveBirds()), std::vector<std::string>{});

    // A second visit away finds no more loops than the first: none were left behind.
    Game::LoadLocation(1);
    Run(60);
    EXPECT_TRUE(Flock().empty());
    EXPECT_EQ(game->GetEngine().GetScheduler().Count(), timers);
    EXPECT_EQ(game->GetEngine().Tasks().Count(), tasks);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pv::test
