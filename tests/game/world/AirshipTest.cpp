#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameScenario.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "game/core/Game.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/Airship.hpp"
#include "game/world/IWindows.hpp"
#include "game/world/RotateAnimation.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

// A window registry whose stack is one switch.
class FakeWindows : public IWindows {
public:
    bool IsAnyScreenOpened() const override { return open; }
    void OpenAirshipWindow() override {
        ++airshipWindowOpens;
        open = true;
    }
    bool open = false;
    int airshipWindowOpens = 0;
};

class FakeSounds : public ISoundEffects {
public:
    void PlaySfx(std::string_view cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

constexpr double kStep = 0.1;

class AirshipTest : public GameScenario {
protected:
    // A new run with the shipped balance but the airship's own two values, on a new save or on the
    // one the last run left.
    void StartRun(float spawnInterval, float flightDuration, bool keepSave = false) {
        game.reset();
        if (!keepSave) {
            std::vector<std::string> saved;
            for (const auto& [path, contents] : fs.Files())
                if (path.rfind(std::string(GameHarness::DataFolder) + "/", 0) == 0) saved.push_back(path);
            for (const auto& path : saved) fs.Remove(path);
        }
        json defaults = json::parse(GameHarness::ShippedDefaults());
        defaults["airship_spawn_interval"] = spawnInterval;
        defaults["airship_flight_duration"] = flightDuration;
        game = std::make_unique<GameHarness>(fs, defaults.dump());
        BootToReady();
    }

    Airship& airship() {
        auto all = game->GetEngine().GetWorld().FindAllObjectsOfType<Airship>();
        if (all.size() != 1) throw std::runtime_error("the level should hold one airship");
        return *all.front();
    }
    Transform& body() { return airship().GetTransform(); }
    // Its picture, propeller and button: drawn and tapped only during a crossing, since its rest
    // points lie inside a wide window's margin.
    bool PartsShown() {
        const GameObject& self = airship().GetGameObject();
        bool all = self.ChildCount() > 0, any = false;
        for (std::size_t i = 0; i < self.ChildCount(); ++i) {
            all = all && self.Child(i).ActiveSelf();
            any = any || self.Child(i).ActiveSelf();
        }
        EXPECT_EQ(all, any) << "the parts show together";
        return all;
    }
    GameObject& button() {
        GameObject* object = airship().openWindowButton.Object();
        if (object == nullptr) throw std::runtime_error("the airship has no button");
        return *object;
    }

    // Runs until the play clock reaches `tick`, noting the play second of every crossing that takes off.
    void RunToTick(int tick, std::vector<int>& takeOffs) {
        bool wasFlying = airship().IsFlying();
        while (Game::TimeElapsed() < tick) {
            Step(kStep);
            const bool flying = airship().IsFlying();
            if (flying && !wasFlying) takeOffs.push_back(Game::TimeElapsed());
            wasFlying = flying;
        }
    }
    std::vector<int> TakeOffsUntil(int tick) {
        std::vector<int> takeOffs;
        RunToTick(tick, takeOffs);
        return takeOffs;
    }

    static int Reported(const std::string& event) {
        int count = 0;
        for (const auto& call : LocalSdk::Calls()) {
            if (call.operation != "MVXAnalytics.LogEvent") continue;
            const json line = json::parse(call.detail, nullptr, false);
            if (line.is_object() && line.value("event", "") == event) ++count;
        }
        return count;
    }

    // Within one frame's travel of a crossing (about 0.3 units at this step) unless told otherwise.
    static void ExpectAt(const Transform& t, Vector3 p, const char* where, float within = 0.35f) {
        EXPECT_NEAR(t.LocalPosition().x, p.x, within) << where;
        EXPECT_NEAR(t.LocalPosition().y, p.y, within) << where;
    }

    FakeWindows windows;
    FakeSounds sounds;
};

TEST_F(AirshipTest, CrossingsTakeOffOnWholeMultiplesOfThePlayTimeAndSkipTicksInFlight) {
    struct Case {
        float interval;
        float duration;
        int until;
        std::vector<int> takeOffs;
    };
    const Case cases[] = {
        {60, 14, 200, {60, 120, 180}},
        // 20 falls inside the crossing that took off at 10; 40 inside the one from 30.
        {10, 14, 65, {10, 30, 50}},
        // Only the ticks that are whole multiples of a fractional interval count.
        {90.5f, 14, 400, {181, 362}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval));
        StartRun(c.interval, c.duration);
        EXPECT_EQ(TakeOffsUntil(c.until), c.takeOffs);
    }
}

TEST_F(AirshipTest, AFlightRunsBothLegsAndTurnsAtTheLeftEdge) {
    StartRun(60, 14);
    std::vector<int> takeOffs;
    EXPECT_FALSE(PartsShown()) << "at rest before the first crossing";
    RunToTick(60, takeOffs);
    ASSERT_EQ(takeOffs, std::vector<int>{60});
    EXPECT_TRUE(PartsShown());
    const double start = Now();
    auto runTo = [&](double t) { RunUntil([&] { return Now() - start >= t - 1e-6; }, 20, kStep); };

    runTo(3.5);  // halfway along the first leg, nose to the left
    ExpectAt(body(), (Airship::_startPosition + Airship::_leftPosition) / 2, "mid first leg");
    EXPECT_GT(body().LocalScale().x, 0);
    runTo(7.1);  // just past the turn
    EXPECT_LT(body().LocalScale().x, 0);
    EXPECT_LT(body().LocalPosition().y, 0);
    runTo(14);
    ExpectAt(body(), Airship::_endPosition, "the end", 0.001f);
    EXPECT_FALSE(airship().IsFlightRunning());
    EXPECT_FALSE(PartsShown()) << "at rest after the crossing";

    // The next crossing starts again from the top right, facing left.
    RunToTick(120, takeOffs);
    ASSERT_EQ(takeOffs.size(), 2u);
    Step(kStep);  // it took off at its due moment, the end of the last frame
    EXPECT_GT(body().LocalScale().x, 0);
    EXPECT_LT(body().LocalPosition().x, Airship::_startPosition.x);
    EXPECT_GT(body().LocalPosition().y, 8);
}

TEST_F(AirshipTest, ACrossingDueWhileAWindowIsOpenWaitsForItAndOnlyOneWaits) {
    StartRun(60, 14);
    Airship::_interfaceModule = &windows;
    windows.open = true;

    EXPECT_TRUE(TakeOffsUntil(130).empty());
    EXPECT_TRUE(airship().IsWaitingForWindows());
    ExpectAt(body(), Airship::_startPosition, "waiting", 0.001f);

    windows.open = false;
    Step(kStep);
    EXPECT_TRUE(airship().IsFlying());
    EXPECT_FALSE(airship().IsWaitingForWindows());
    EXPECT_LT(body().LocalPosition().x, Airship::_startPosition.x);

    // The tick at 120 did not queue a second crossing behind the first: one flight moves it (and the
    // rocking turns it), and nothing more takes off until 180.
    EXPECT_EQ(game->GetEngine().Tweens().KillTarget(airship().GetGameObject()), 2);
    EXPECT_EQ(TakeOffsUntil(200), std::vector<int>{180});
}

TEST_F(AirshipTest, ATapThroughTheInputCatchesItMidFlight) {
    StartRun(60, 14);
    Airship::_interfaceModule = &windows;
    // The level's button plays the airship's cue through the world's sound effects.
    WorldFeedback::_audioModule = &sounds;
    TakeOffsUntil(60);
    Run(5, kStep);
    ASSERT_TRUE(airship().IsFlying());
    ASSERT_TRUE(Reaches(button()));

    Tap(button());
    EXPECT_FALSE(airship().IsFlightRunning());
    EXPECT_EQ(windows.airshipWindowOpens, 1);
    EXPECT_EQ(sounds.cues, std::vector<std::string>{"airship"});
    EXPECT_EQ(Reported("airshipCaught"), 1);
    EXPECT_TRUE(game->Logs().Contains("<color=green>[EVENT]</color> AirshipCaught"));
    Run(3, kStep);
    ExpectAt(body(), Airship::_startPosition, "caught", 0.001f);
    EXPECT_FALSE(PartsShown());

    // A resting airship cannot be caught again; the schedule goes on at the next multiple.
    airship().Catch();
    EXPECT_EQ(Reported("airshipCaught"), 1);
    windows.open = false;
    EXPECT_EQ(TakeOffsUntil(130), std::vector<int>{120});
}

TEST_F(AirshipTest, WithoutAWindowRegistryACatchSaysSoAndStillReports) {
    StartRun(60, 14);
    Airship::_interfaceModule = nullptr;
    TakeOffsUntil(60);
    Run(2, kStep);
    airship().Catch();
    EXPECT_FALSE(airship().IsFlying());
    EXPECT_EQ(game->Logs().Count("[Airship] No window registry"), 1);
    EXPECT_EQ(Reported("airshipCaught"), 1);
}

TEST_F(AirshipTest, TheScheduleFollowsTheSavedPlayTimeAcrossRuns) {
    StartRun(60, 14);
    EXPECT_EQ(TakeOffsUntil(75), std::vector<int>{60});
    game->Quit();

    StartRun(60, 14, true);
    const int resumedAt = Game::TimeElapsed();
    EXPECT_GE(resumedAt, 75);
    const double bootedAt = Now();
    std::vector<int> takeOffs;
    RunToTick(125, takeOffs);
    EXPECT_EQ(takeOffs, std::vector<int>{120});
    EXPECT_LT(Now() - bootedAt, 60);
}

TEST_F(AirshipTest, ItRocksAndItsPropellerSpinsForTheWholeRun) {
    StartRun(600, 14);
    Transform& propeller = airship().airscrew.Get()->GetTransform();
    const Vector3 hub = propeller.LocalPosition();
    Run(200, kStep);

    float low = 360, high = -360, turned = 0, last = propeller.LocalRotation();
    for (int frame = 0; frame < 40; ++frame) {  // 4 seconds
        Step(kStep);
        low = std::min(low, body().LocalRotation());
        high = std::max(high, body().LocalRotation());
        float delta = propeller.LocalRotation() - last;
        if (delta > 180) delta -= 360;  // it wrapped back to the start of a turn
        turned += delta;
        last = propeller.LocalRotation();
    }
    EXPECT_NEAR(low, 0, 0.5);
    EXPECT_NEAR(high, Airship::RockAngle, 0.5);
    EXPECT_NEAR(turned, -720, 1);
    EXPECT_EQ(propeller.LocalPosition().x, hub.x);
    EXPECT_EQ(propeller.LocalPosition().y, hub.y);
}

// Decorations spin on their own, outside any game.
class RotateAnimationTest : public ::testing::Test {
protected:
    Engine engine{1};
};

TEST_F(RotateAnimationTest, TurnsOnceEveryThreeSecondsOverItsSpeedForEver) {
    struct Case {
        float speed;
        float turnTime;
        float quarter;  // degrees after a quarter of a turn
    };
    const Case cases[] = {{1, 3, 90}, {2, 1.5f, 90}, {0.5f, 6, 90}, {-1, 3, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        GameObject& sails = engine.GetWorld().CreateObject("Sails");
        auto& spin = sails.AddComponent<RotateAnimation>();
        spin.rotationSpeed = c.speed;
        EXPECT_FLOAT_EQ(std::fabs(spin.TurnTime()), c.turnTime);
        // Ten frames to a quarter turn.
        const double step = c.turnTime / 40.0;
        for (int i = 0; i < 10; ++i) engine.Step(step);
        EXPECT_NEAR(sails.GetTransform().LocalRotation(), c.quarter, 0.01);
        // Ten turns on, it is a quarter turn round again.
        for (int i = 0; i < 400; ++i) engine.Step(step);
        EXPECT_NEAR(sails.GetTransform().LocalRotation(), c.quarter, 0.01);
        engine.GetWorld().Destroy(sails);
        engine.Step(step);
    }
}

TEST_F(RotateAnimationTest, ASpeedOfZeroStandsStillWithAWarning) {
    LogCapture log;
    GameObject& sun = engine.GetWorld().CreateObject("Sun");
    sun.AddComponent<RotateAnimation>().rotationSpeed = 0;
    for (int i = 0; i < 20; ++i) engine.Step(0.1);
    EXPECT_EQ(sun.GetTransform().LocalRotation(), 0);
    EXPECT_TRUE(log.Contains("[RotateAnimation] Sun: rotation speed 0"));
}

}  // namespace
}  // namespace pv::test
