#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/MemoryFileSystem.hpp"
#include "engine/Vector2.hpp"
#include "game/world/Bird.hpp"
#include "support/GameHarness.hpp"

namespace pv {
class BirdDrawWindow;
class BirdsModule;
class BirdsSpawner;
class Bus;
class FlyingSchool;
class CurrencyModule;
class ExperienceModule;
class GameObject;
class InterfaceModule;
class Nest;
class QueuePosition;
class Reception;
class Stage;
class StageManager;
}  // namespace pv

namespace pv::test {

// The whole game booted headless from the shipped data. The player buys through the operations the
// buttons' owners run on a successful purchase, and acts on the world only by taps delivered through
// the input layer at the screen point of a collider, as the main camera of the level maps it.
class GameScenario : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

protected:
    GameScenario();
    ~GameScenario() override;

    // Boots and runs past the first second, when the remote variables are in and the game is ready.
    // Unless the test plays the first-time tutorial, the player has it behind them.
    void BootToReady();
    // A returning player: every first-time tutorial step is behind them.
    void SkipTutorial();
    // These steps not done yet: the world holds back what waits on them, with no tutorial running.
    void ForgetTutorialSteps(std::initializer_list<const char*> steps);

    double Now();
    void Step(double dt = kFrame);
    void Run(double seconds, double step = kFrame);
    // Frames until `done` holds: the game seconds it took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& done, double limit, double step = kFrame);

    // Whether a finger at the main camera's screen point of the object's collider reaches that
    // collider (the level's cameras show it there and nothing lies over it).
    ::testing::AssertionResult Reaches(const GameObject& object);
    Vector2 ScreenPointOf(const GameObject& object);
    // A finger down and up there, one frame of `step` each.
    void Tap(const GameObject& object, double step = 0.05);
    // The same at a screen point (pixels, origin top left).
    void TapAt(Vector2 screen, double step = 0.05);
    // The back key (Escape), released this frame.
    void PressBack(double step = 0.05);

    // Purchases. Earns the shortfall first, as if from play, so a test need not farm coins.
    void Afford(double price);
    void Pay(double price);
    void BuyStage(Stage& stage);
    // The bird draw, played by taps: the window open for the desk (or, when none is, the desk's next
    // bird price paid and the window opened as the desk's purchase button does), the egg tapped open,
    // the first card whose kind the desk lacks picked and taken. The kind taken.
    std::string DrawKind(Reception& desk);
    BirdDrawWindow& DrawWindow();
    void BuyNest(Stage& stage);
    // Reaches the hire rank by experience and a claimed rank-up, then pays the hire price.
    void HireManager(StageManager& manager);

    Stage& stage(int s = 0);
    Reception& desk(int s = 0);
    BirdsSpawner& spawner(int s = 0);
    StageManager& manager(int s = 0);
    Nest& nest(int n, int s = 0);
    QueuePosition& queue(int q, int s = 0);
    QueuePosition& busStop(int b, int s = 0);
    std::vector<Stage*> Stages();
    FlyingSchool& School();
    // The level's window stack; throws when the level has none.
    InterfaceModule& Windows();
    Bus& TheBus();

    CurrencyModule& Wallet();
    ExperienceModule& Ranks();
    BirdsModule& Catalogue();
    double Coins();
    double Experience();

    std::vector<Bird*> LiveBirds();
    bool IsNurse(const Bird& bird);
    // Every live bird but the stages' nurses.
    std::vector<Bird*> Flock();
    std::vector<Bird*> Flock(BirdPlace place);
    // The same among the objects of one stage only: quicker to find, for a look at every frame.
    std::vector<Bird*> FlockOf(Stage& stage);
    // Lines logged as errors since the boot.
    std::vector<std::string> Errors();

    // Set by tests of the first-time tutorial, which a new player meets on a fresh save.
    bool playsTutorial = false;
    MemoryFileSystem fs;
    std::unique_ptr<GameHarness> game;
};

}  // namespace pv::test
