/*
 * Drives a booted game for tests: it advances game time step by step, finds objects of the loaded
 * level, and plays by taps and purchases. BootToReady comes first, because the lookups read the
 * loaded level. A tap goes from the centre of an object's collider through the main camera to a
 * screen point and into the input queue, so the game's own picking decides what it hits. Purchases
 * top up the wallet, spend the price, then run the operation that hands over what was bought.
 * Several lookups throw when the level lacks something, while the steps of play record a test
 * failure.
 */
#include "GameScenario.hpp"

#include <algorithm>
#include <sstream>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/PointerDispatcher.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {

// fs is declared before game in the class, so it is already constructed when the harness receives
// it.
GameScenario::GameScenario() : game(std::make_unique<GameHarness>(fs)) {}

// Ends the game in the destructor body, while fs and the other members still exist.
GameScenario::~GameScenario() { game.reset(); }

// The tutorial is skipped after Boot but before the frames run here. A failed assertion returns
// from this method only, so a caller that must stop has to check for fatal failures itself.
void GameScenario::BootToReady() {
    game->Boot();
    if (!playsTutorial) SkipTutorial();
    Run(1.1);
    ASSERT_TRUE(RemoteConfigModule::IsInitialized());
    ASSERT_TRUE(game->Booted().WorldLoaded());
}

void GameScenario::SkipTutorial() { GameHarness::SkipTutorial(); }

// Writes an explicit false under the step's name plus "_is_completed", so a step marked done by
// SkipTutorial counts as open again.
void GameScenario::ForgetTutorialSteps(std::initializer_list<const char*> steps) {
    for (const char* step : steps)
        SaveModule::SaveGlobalValue<bool>(std::string(step) + "_is_completed", false);
}

double GameScenario::Now() { return game->GetEngine().GetTime().GameTime(); }

void GameScenario::Step(double dt) { game->GetEngine().Step(dt); }

void GameScenario::Run(double seconds, double step) { game->Run(seconds, step); }

// The condition is tested before the first frame, so one that already holds returns 0 without
// stepping. It is also tested before the limit, so the result can exceed the limit by part of a
// step: with limit 1 and step 0.3, a condition met at 1.2 returns 1.2, and one still unmet there
// returns -1.
double GameScenario::RunUntil(const std::function<bool()>& done, double limit, double step) {
    const double start = Now();
    while (!done()) {
        if (Now() - start > limit) return -1;
        Step(step);
    }
    return Now() - start;
}

namespace {

Camera& MainCamera() {
    GameObject* object = LevelLoader::Reference("mainCamera");
    Camera* camera = object != nullptr ? object->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) throw std::runtime_error("the level has no main camera");
    return *camera;
}

const Collider2D& ColliderOf(const GameObject& object) {
    const Collider2D* collider = object.GetComponent<Collider2D>();
    if (collider == nullptr) throw std::runtime_error(object.Name() + " has no collider");
    return *collider;
}

}  // namespace

// Aims at the centre of the collider's bounds, not at the object's position, since the two can
// differ.
Vector2 GameScenario::ScreenPointOf(const GameObject& object) {
    const Vector2 world = ColliderOf(object).Bounds().Center();
    return MainCamera().WorldToScreenPoint(world, game->GetEngine().GetScreen());
}

::testing::AssertionResult GameScenario::Reaches(const GameObject& object) {
    Engine& engine = game->GetEngine();
    const Vector2 world = ColliderOf(object).Bounds().Center();
    const Vector2 screen = ScreenPointOf(object);
    // Only asks what a finger would hit; no input is queued and no frame passes.
    const PointerDispatcher::Hit hit =
        PointerDispatcher::Raycast(engine.GetWorld(), engine.GetScreen(), screen);
    std::ostringstream where;
    where << object.Name() << " at world (" << world.x << ", " << world.y << "), screen (" << screen.x << ", "
          << screen.y << ")";
    if (!hit) return ::testing::AssertionFailure() << "no camera reaches " << where.str();
    // Compares the owning objects, so a collider on a child object counts as lying over this one.
    if (&hit.collider->GetGameObject() != &object)
        return ::testing::AssertionFailure()
               << hit.collider->GetGameObject().Name() << " lies over " << where.str();
    return ::testing::AssertionSuccess();
}

void GameScenario::Tap(const GameObject& object, double step) { TapAt(ScreenPointOf(object), step); }

void GameScenario::PressBack(double step) {
    game->GetEngine().GetInput().QueueBackKeyReleased();
    Step(step);
}

// Press and release use the same finger and fall in two separate frames, so a tap costs two steps
// of game time: 0.1 seconds at the default 0.05.
void GameScenario::TapAt(Vector2 screen, double step) {
    Input& input = game->GetEngine().GetInput();
    input.QueueFingerDown(0, screen);
    Step(step);
    input.QueueFingerUp(0, screen);
    Step(step);
}

void GameScenario::Afford(double price) {
    // Adds only the shortfall: with 30 coins and a price of 100 it adds 70, and with 100 or more
    // it adds nothing.
    if (Coins() < price) Wallet().Coins().Add(price - Coins(), true);
}

// A failed spend marks the test as failed and leaves Pay alone; the calling purchase method still
// goes on to its next statement.
void GameScenario::Pay(double price) {
    Afford(price);
    ASSERT_TRUE(Wallet().Coins().Spend(price)) << "could not pay " << price;
}

void GameScenario::BuyStage(Stage& s) {
    Pay(s.BalanceParams().coinsPrice);
    s.Unlock();
}

BirdDrawWindow& GameScenario::DrawWindow() {
    GameObject* root = LevelLoader::Reference("interfaceModule");
    InterfaceModule* windows = root != nullptr ? root->GetComponent<InterfaceModule>() : nullptr;
    BirdDrawWindow* draw = windows != nullptr ? windows->Get<BirdDrawWindow>() : nullptr;
    if (draw == nullptr) throw std::runtime_error("the level has no bird draw window");
    return *draw;
}

std::string GameScenario::DrawKind(Reception& d) {
    BirdDrawWindow& draw = DrawWindow();
    // A window that is already open is played as it stands, with no payment; otherwise the price
    // is paid before the window opens.
    if (!draw.IsOpen()) {
        const ReceptionMath* math = d.MathParams();
        if (math == nullptr) {
            ADD_FAILURE() << "the desk has no balance";
            return {};
        }
        Pay(math->NextBirdPrice());
        draw.Select(d);
    }
    if (draw.CurrentReception() != &d) {
        ADD_FAILURE() << "the draw is open for another desk";
        return {};
    }
    Egg& egg = *draw.egg.Get();
    // The result is ignored here: an animation that outlasts two seconds shows up, if it matters,
    // in the check that the egg opened.
    RunUntil([&] { return !draw.IsAnimating(); }, 2);
    // The egg may need several taps, so it is tapped until cracked, ten times at most to keep the
    // loop finite.
    for (int tap = 0; tap < 10 && !egg.IsCracked(); ++tap) Tap(egg.GetGameObject());
    if (RunUntil([&] { return draw.CanSelect(); }, 3) < 0) {
        ADD_FAILURE() << "the egg did not open";
        return {};
    }
    Run(0.7);  // the deal lands
    const std::vector<std::string>& owned = d.UnlockedBirds();
    const std::vector<BirdCardDisplay*> dealt = draw.ActiveCards();
    // The first card is the fallback when the desk owns every dealt kind. With robin and wren
    // owned, a deal of wren, sparrow, robin picks sparrow, while wren, robin picks wren.
    BirdCardDisplay* pick = dealt.empty() ? nullptr : dealt.front();
    for (BirdCardDisplay* card : dealt)
        if (std::find(owned.begin(), owned.end(), card->Identifier) == owned.end()) {
            pick = card;
            break;
        }
    if (pick == nullptr) {
        ADD_FAILURE() << "no card was dealt";
        return {};
    }
    // Copied before the taps, so the returned kind does not depend on the card once the window has
    // closed.
    const std::string kind = pick->Identifier;
    Tap(pick->backButton->GetGameObject());
    Run(1.5);  // it turns over, the others show what they held, the result slides in
    Tap(draw.closeButton->GetGameObject());
    if (RunUntil([&] { return !draw.IsOpen(); }, 3) < 0) ADD_FAILURE() << "the draw did not close";
    Run(InterfaceWindow::AnimTime + 0.05);  // the backdrop fades away and lets go of the screen
    return kind;
}

void GameScenario::BuyNest(Stage& s) {
    Pay(s.GetNestsMath()->NestNestPrice());
    s.PurchaseNest();
}

void GameScenario::HireManager(StageManager& m) {
    ExperienceModule& ranks = Ranks();
    // Each pass adds exactly what the current rank lacks, such as 30 at experience 20 of 50, then
    // claims the rank-up. The assertion also ends the loop if the added experience brings no
    // claim. A rank that is already high enough skips all of this.
    while (ranks.Rank() < m.Params().unlockRank) {
        ranks.AddExperience(ranks.CurrentRankThreshold() - ranks.Experience());
        ASSERT_TRUE(ranks.IsWaitingForClaim());
        ranks.RankUp();
    }
    Pay(m.Params().hirePrice);
    m.Unlock();
}

// The order of the level's reference list gives the stage indexes used by the accessors below;
// objects without a Stage are left out.
std::vector<Stage*> GameScenario::Stages() {
    std::vector<Stage*> out;
    for (GameObject* object : LevelLoader::References("stages"))
        if (Stage* s = object->GetComponent<Stage>()) out.push_back(s);
    return out;
}

FlyingSchool& GameScenario::School() {
    GameObject* object = LevelLoader::Reference("flyingSchool");
    FlyingSchool* school = object != nullptr ? object->GetComponent<FlyingSchool>() : nullptr;
    if (school == nullptr) throw std::runtime_error("the level has no flying school");
    return *school;
}

InterfaceModule& GameScenario::Windows() {
    GameObject* root = LevelLoader::Reference("interfaceModule");
    InterfaceModule* module = root != nullptr ? root->GetComponent<InterfaceModule>() : nullptr;
    if (module == nullptr) throw std::runtime_error("the level has no interface module");
    return *module;
}

Bus& GameScenario::TheBus() {
    std::vector<Bus*> buses = game->GetEngine().GetWorld().FindAllObjectsOfType<Bus>();
    if (buses.empty()) throw std::runtime_error("the level has no bus");
    return *buses.front();
}

// A bad index throws from at(), and a negative one does too, because the cast turns it into a huge
// value. The accessors below dereference their links unchecked, so the level must have them
// assigned.
Stage& GameScenario::stage(int s) { return *Stages().at(static_cast<std::size_t>(s)); }
Reception& GameScenario::desk(int s) { return *stage(s).reception.Get(); }
BirdsSpawner& GameScenario::spawner(int s) { return *desk(s).spawner.Get(); }
StageManager& GameScenario::manager(int s) { return *stage(s).manager.Get(); }
// The stage index comes last: nest(2, 1) is the third nest of the second stage.
Nest& GameScenario::nest(int n, int s) { return *stage(s).nests.at(static_cast<std::size_t>(n)).Get(); }
QueuePosition& GameScenario::queue(int q, int s) {
    return *desk(s).queuePositions.at(static_cast<std::size_t>(q)).Get();
}
QueuePosition& GameScenario::busStop(int b, int s) {
    return *stage(s).busStopPositions.at(static_cast<std::size_t>(b)).Get();
}

// These modules are reached through static pointers on Stage, which must be set before the first
// call.
CurrencyModule& GameScenario::Wallet() { return *Stage::_currencyModule; }
ExperienceModule& GameScenario::Ranks() { return *Stage::_experienceModule; }
BirdsModule& GameScenario::Catalogue() { return *Stage::_birdsModule; }
double GameScenario::Coins() { return Wallet().Coins().Current(); }
double GameScenario::Experience() { return Ranks().Experience(); }

std::vector<Bird*> GameScenario::LiveBirds() {
    std::vector<Bird*> out;
    for (Bird* b : game->GetEngine().GetWorld().FindAllObjectsOfType<Bird>())
        if (!b->IsDestroyed()) out.push_back(b);
    return out;
}

// Compares addresses, so a stage whose nurse is null matches no bird.
bool GameScenario::IsNurse(const Bird& bird) {
    for (Stage* s : Stages())
        if (s->Nurse() == &bird) return true;
    return false;
}

// Collects the nurses once up front instead of calling IsNurse, which would look up the stages
// again for each bird.
std::vector<Bird*> GameScenario::Flock() {
    std::vector<const Bird*> nurses;
    for (Stage* s : Stages()) nurses.push_back(s->Nurse());
    std::vector<Bird*> out;
    for (Bird* b : LiveBirds())
        if (std::find(nurses.begin(), nurses.end(), b) == nurses.end()) out.push_back(b);
    return out;
}

// Searches only beneath the stage's own object and leaves out only that stage's nurse.
std::vector<Bird*> GameScenario::FlockOf(Stage& s) {
    std::vector<Bird*> out;
    for (Bird* b : World::FindAllObjectsOfType<Bird>({Handle<GameObject>(s.GetGameObject())}))
        if (!b->IsDestroyed() && b != s.Nurse()) out.push_back(b);
    return out;
}

std::vector<Bird*> GameScenario::Flock(BirdPlace place) {
    std::vector<Bird*> out;
    for (Bird* b : Flock())
        if (b->Place() == place) out.push_back(b);
    return out;
}

// Keeps lines of level Error only, in logged order; other levels are dropped.
std::vector<std::string> GameScenario::Errors() {
    std::vector<std::string> out;
    for (const LogLine& line : game->Logs().Lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

}  // namespace pv::test
