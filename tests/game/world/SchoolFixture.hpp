#pragma once

#include <string>
#include <vector>

#include "WorldFixture.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/world/IWindows.hpp"

namespace pv {
class Bus;
class FlyingSchool;
class SchoolManager;
}  // namespace pv

namespace pv::test {

class FakeWindows : public IWindows {
public:
    bool IsAnyScreenOpened() const override { return open; }
    void OpenAirshipWindow() override {}
    bool open = false;
};

// The world fixture with the second half of the road: stages 10 units apart from y 0 up, the bus at
// (6.4, -8) and the school below them, wired as the registry would. Times: learning 2 s, the bus at
// 2 + level units per second (3 at level 1), no rest after a delivery unless a test sets one, trainees
// capped at 2 + 1, a pilot departure every 0.5 s. Pilot: 10 levels that add no speed, a 2x booster.
class SchoolFixture : public WorldFixture {
public:
    static constexpr float kStageSpacing = 10;
    static constexpr float kBusY = -8;
    static constexpr float kLearningTime = 2;
    static constexpr float kLaunchLeft = -2, kLaunchRight = 2, kLaunchBottom = -11, kLaunchTop = -10;
    static constexpr float kSpawnX = 5;

protected:
    SchoolFixture();
    ~SchoolFixture() override;

    // Stages 0 .. count-1, the bus and the school, and the references between them.
    void BuildRoad(int stages);
    FlyingSchool& school() { return *_school; }
    Bus& bus() { return *_bus; }
    SchoolManager& pilot();

    // A young bird of `kind` leaving nest 0 of the stage for the first free bus-stop place now.
    Bird* SendToBusStop(Stage& stage, const std::string& kind);
    // Frames until `done` holds: the seconds it took, or -1 after `limit`.
    double RunUntil(const std::function<bool()>& done, double limit, double step = 1.0 / 60.0);
    double Now() const;
    std::vector<Bird*> Trainees() const { return Birds(BirdPlace::Trainee); }
    std::vector<std::string> Queue() const;

    ReferenceModule references;
    FakeWindows windows;

private:
    FlyingSchool* _school = nullptr;
    Bus* _bus = nullptr;
};

}  // namespace pv::test
