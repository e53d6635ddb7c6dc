#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Prefab.hpp"
#include "game/core/HookKind.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/ICoinBurst.hpp"
#include "game/economy/IGlobalBooster.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/IPurchaseButton.hpp"
#include "game/world/IRewardedButton.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/ITapButton.hpp"
#include "game/services/IVibrations.hpp"

namespace pv {
class Nest;
class Reception;
class BirdsSpawner;
class Stage;
class StageManager;
class QueuePosition;
}  // namespace pv

namespace pv::test {

// Stand-ins for the interface's parts, made from level data under "Test..." types.
class FakeProgressBar : public Component, public IProgressBar {
public:
    void SetProgress(float p) override { progress = p; }
    void Pulse() override { ++pulses; }
    float progress = 0;
    int pulses = 0;
};

class FakePurchaseButton : public Component, public IPurchaseButton {
public:
    void SetPurchasePrice(double p) override { price = p; }
    Event<>& SuccessfulPurchase() override { return purchased; }
    double price = -1;
    Event<> purchased;
};

class FakeTapButton : public Component, public ITapButton {
public:
    Event<>& TapAction() override { return tapped; }
    void SetSoundCue(std::string_view c) override { cue = std::string(c); }
    Event<> tapped;
    std::string cue;
};

class FakeRewardedButton : public Component, public IRewardedButton {
public:
    void SetCallback(std::string p, std::function<void()> fn) override {
        placement = std::move(p);
        onSuccess = std::move(fn);
    }
    std::string placement;
    std::function<void()> onSuccess;
};

class FakeCoinBurst : public Component, public ICoinBurst {
public:
    void Play(double amount) override { plays.push_back(amount); }
    std::vector<double> plays;
};

class RecordingFeedback : public ISoundEffects, public IVibrations {
public:
    void PlaySfx(std::string_view cue) override { sounds.emplace_back(cue); }
    void Vibrate() override { ++vibrations; }
    std::vector<std::string> sounds;
    int vibrations = 0;
};

class FakeBooster : public IGlobalBooster {
public:
    float CurrentMultiplier() const override { return multiplier; }
    Event<>& TimeAdded() override { return added; }
    float multiplier = 1;
    Event<> added;
};

// A small world run by hand: one engine with tweens, animators and taps through a camera, an in-memory
// save, the wallet and the rank wired in, the shipped balance with round times, and stages built from
// level data by the game's own builders. Times: laying 2 s, hatching 3 s, growing up 4 s, arrivals
// every 4 s, service 2 s. Taps boost nests 3x and the desk and spawner 2x, for 1 s. Managers: 10
// levels that add no speed unless a test says so, a 60 s booster at 2x, 240 s of cool-down, hired
// from rank 2 for 150 coins.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kLayingTime = 2, kHatchingTime = 3, kGrowingUpTime = 4;
    static constexpr float kArrivalTime = 4, kServiceTime = 2;
    // Where the stage's parts stand (stage at the origin).
    static constexpr float kQueueX[4] = {-3.5f, -2.5f, -1.5f, -0.5f};
    static constexpr float kSpawnX = 1.5f;
    static constexpr float kNestY = 3;
    static constexpr float kNestX[4] = {-4, -2, 2, 4};
    static constexpr float kBusStopY = -3;
    static constexpr float kBusStopX[3] = {3, 4, 5};

    WorldFixture();
    ~WorldFixture() override;

    // One frame of `dt` seconds.
    void Step(double dt = 1.0 / 60.0);
    void Run(double seconds, double step = 1.0 / 60.0);
    // A tap at a world point through the input, the camera and the pointer dispatch.
    void TapAt(Vector2 world);
    void Tap(const GameObject& object);

    // The description of stage `index` (its parts named as in the level) and its build under `parent`.
    static nlohmann::json StageJson(int index, float y = 0);
    Stage& BuildStage(int index, float y = 0);
    GameObject* Build(const nlohmann::json& description, GameObject* parent = nullptr);

    // The listeners of a hook, in the game's order, on the world's objects.
    void Notify(HookKind hook);
    // The first location load of a run, then the game becoming ready.
    void StartGame();
    void SwitchLocation(int index);

    void SetTutorialDone(const char* step, bool done = true);
    // How many analytics events of that name and exactly those parameters went to the SDK.
    static int Reported(const std::string& event, const nlohmann::json& parameters);
    double Coins() const { return currency->Coins().Current(); }

    // The parts of the stage built first.
    Stage& stage();
    Reception& reception();
    BirdsSpawner& spawner();
    StageManager& manager();
    Nest& nest(int i);
    QueuePosition& queue(int i);
    QueuePosition& busStop(int i);
    FakeProgressBar& Bar(GameObject& object);
    std::vector<Bird*> Birds(BirdPlace place) const;
    std::vector<Bird*> LiveBirds() const;

    LogCapture log;
    MemoryFileSystem files;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    std::unique_ptr<CurrencyModule> currency;
    std::unique_ptr<ExperienceModule> experience;
    std::unique_ptr<BirdsModule> birds;
    std::shared_ptr<PrefabLibrary> library;
    RecordingFeedback feedback;
    FakeBooster booster;
    std::vector<Stage*> stages;
};

}  // namespace pv::test
