/*
 * Builds the second half of the birds' road for tests: a flying school with its pilot, a bus, and
 * the stages that feed them. The constructor first sets the static balance values and points the
 * static module hooks at this fixture's own objects. BuildRoad then creates the scene from JSON
 * descriptions and fills the references shared by the bus and the school. The remaining helpers
 * put a bird on its way, step time until something happens, and read the saved queue. A test must
 * call BuildRoad before it uses the school, the bus or the pilot.
 */
#include "SchoolFixture.hpp"

#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Nest.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

// A child object that carries just a text, for the counters that the school and the bus write to.
json Text(const char* name) {
    return json{{"name", name}, {"components", {{{"type", "TextRenderer"}, {"fontSize", 1}}}}};
}

// The component fields name children by path, such as "Top/Spawn", so renaming or moving a child
// below means changing the matching field too.
json SchoolJson() {
    const json wave = json::parse(R"({"default": "idle",
        "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "wave", "length": 0.5}],
        "triggers": {"MoveWing": "wave"}})");
    // The area is given by its edges but built from centre and size: x is 0.5 * (-2 + 2) = 0, y is
    // 0.5 * (-11 - 10) = -10.5, and the collider measures 4 by 1.
    const float areaX = 0.5f * (SchoolFixture::kLaunchLeft + SchoolFixture::kLaunchRight);
    const float areaY = 0.5f * (SchoolFixture::kLaunchBottom + SchoolFixture::kLaunchTop);
    return {{"name", "FlyingSchool"},
            {"components",
             {{{"type", "FlyingSchool"},
               {"spawn", "Top/Spawn"},
               {"launchArea", "Top/Area"},
               {"progressBar", "Top/Bar"},
               {"birdsCounter", "Top/Counter"},
               {"currencyParticlePrefab", "burst"},
               {"pilot", "Pilot"},
               {"ftuxHand", "Top/Hand"},
               {"top", "Top"}}}},
            {"children",
             {{{"name", "Top"},
               {"children",
                {{{"name", "Spawn"}, {"position", {SchoolFixture::kSpawnX, areaY}}},
                 {{"name", "Area"},
                  {"position", {areaX, areaY}},
                  {"components",
                   {{{"type", "BoxCollider2D"},
                     {"size",
                      {SchoolFixture::kLaunchRight - SchoolFixture::kLaunchLeft,
                       SchoolFixture::kLaunchTop - SchoolFixture::kLaunchBottom}},
                     {"enabled", false}}}}},
                 {{"name", "Bar"}, {"components", {{{"type", "TestProgressBar"}}}}},
                 Text("Counter"),
                 {{"name", "Hand"}, {"active", false}}}}},
              {{"name", "Pilot"},
               {"components",
                {{{"type", "Animator"}, {"controller", wave}},
                 {{"type", "SchoolManager"}, {"animator", "Pilot"}}}}}}}};
}

// The bar and the smoke start inactive, so a test can tell when the bus switches them on.
json BusJson() {
    return {{"name", "Bus"},
            {"position", {6.4, SchoolFixture::kBusY}},
            {"components",
             {{{"type", "Bus"}, {"progressBar", "Bar"}, {"birdsAmount", "Count"}, {"smoke", "Smoke"}}}},
            {"children",
             {{{"name", "Bar"}, {"active", false}, {"components", {{{"type", "TestProgressBar"}}}}},
              Text("Count"),
              {{"name", "Smoke"}, {"active", false}}}}};
}

}  // namespace

SchoolFixture::SchoolFixture() {
    FlyingSchoolMath::_flyingSchoolMaxLevel = 10;
    // With 10 levels between 2 and 12, each level adds 1 unit per second: 3 at level 1 and 12 at
    // level 10.
    FlyingSchoolMath::_baseBusSpeedPerUnit = 2;
    FlyingSchoolMath::_maxBusSpeedPerUnit = 12;
    // Base and minimum are equal, so school levels cannot shorten the lesson and tests can count
    // on 2 s at any level.
    FlyingSchoolMath::_baseLearningTime = FlyingSchoolMath::_minLearningTime = kLearningTime;
    Bus::_busCooldown = 0;
    FlyingSchool::_maxAwaitingBirds = 2;
    FlyingSchool::_birdScale = 0.8f;
    FlyingSchool::_baseBirdsDepartureInterval = 0.5f;
    SchoolManager::maxLevel = 10;
    SchoolManager::_maxWorkSpeed = 0;
    SchoolManager::_boosterMultiplier = 2;
    SchoolManager::_boosterDuration = 60;
    SchoolManager::_boosterCooldown = 240;
    SchoolManager::_params.assign(3, ManagerParameters{3, 300, {450, 790}});

    // The name must match currencyParticlePrefab in the school's description, since the hook below
    // looks it up in this library.
    library->Add("burst",
                 json{{"name", "burst"}, {"active", false}, {"components", {{{"type", "TestCoinBurst"}}}}});
    // Captures this, so the hook may not outlive the fixture; the destructor clears it. An unknown
    // name gives null instead of an object.
    FlyingSchool::_instantiateTemplate = [this](const std::string& name, GameObject* parent) -> GameObject* {
        const json* description = library->Find(name);
        return description != nullptr ? Build(*description, parent) : nullptr;
    };
    FlyingSchool::_birdsModule = birds.get();
    FlyingSchool::_currencyModule = currency.get();
    FlyingSchool::_experienceModule = experience.get();
    FlyingSchool::_boosterModule = &booster;
    FlyingSchool::_interfaceModule = &windows;
    Bus::_referenceModule = &references;
}

SchoolFixture::~SchoolFixture() { FlyingSchool::_instantiateTemplate = nullptr; }

// Call it once per test: stages are appended to the references, and a second call would add them
// again beside a second school and bus. The bus comes last, when the references it reads already
// hold the stages and the school. Stage i stands at y = 10 * i.
void SchoolFixture::BuildRoad(int count) {
    for (int i = 0; i < count; ++i) references.stages.emplace_back(BuildStage(i, kStageSpacing * i));
    GameObject* built = Build(SchoolJson());
    _school = built->GetComponent<FlyingSchool>();
    references.flyingSchool = Handle<FlyingSchool>(*_school);
    _bus = Build(BusJson())->GetComponent<Bus>();
}

SchoolManager& SchoolFixture::pilot() { return *school().pilot.Get(); }

// Skips laying, hatching and growing: the bird is made at nest 0 and put into the state of a grown
// young one before it is sent off. The nest never has it assigned, so it stays free. A stage
// without nests makes at() throw.
Bird* SchoolFixture::SendToBusStop(Stage& s, const std::string& kind) {
    Nest& from = *s.nests.at(0).Get();
    Bird* bird = birds->Instantiate(kind, &from.GetGameObject());
    bird->SetSmallBird();
    bird->SetPlace(BirdPlace::InNest);
    bird->MoveToBusStop();
    return bird;
}

// The condition is tested before each step, so one that already holds returns 0 without running a
// frame. It is also tested before the limit, so success in the last frame still counts. The limit
// is measured on the game clock and relies on Step moving it.
double SchoolFixture::RunUntil(const std::function<bool()>& done, double limit, double step) {
    const double start = Now();
    while (!done()) {
        if (Now() - start > limit) return -1;
        Step(step);
    }
    return Now() - start;
}

double SchoolFixture::Now() const { return engine->GetTime().GameTime(); }

// Reads the queue as saved, not the birds in the scene. With nothing saved it is empty.
std::vector<std::string> SchoolFixture::Queue() const {
    return SaveModule::LoadValue<std::vector<std::string>>(FlyingSchool::BirdsQueueKey, {}, false);
}

}  // namespace pv::test
