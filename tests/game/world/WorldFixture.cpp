/*
 * Sets up the small world the tests run in and drives it by hand. The constructor resets static
 * state, creates the engine, registers component types, fills the balance and points the
 * components' static module pointers at objects the fixture owns; the destructor takes this down
 * again. A test then builds stages from generated JSON, sends the game's hooks with StartGame and
 * moves time on with Step and Run, while taps enter as finger input. Stages have to be built
 * before StartGame, since a hook is handed only the root objects that exist when it is sent.
 */
#include "WorldFixture.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/EngineComponents.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/SortingLayers.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/core/GameTables.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/ManagerViewBase.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

// Every body has an animator whose triggers start clips; the adult's jump raises the moment of
// leaving the nest 0.3 s in.
json Controller() {
    // The adult, the egg and the baby all use this one controller, so a new trigger or clip added
    // here reaches the three of them.
    return json::parse(R"({
      "default": "idle",
      "clips": [
        {"name": "idle", "length": 1, "loop": true}, {"name": "walk", "length": 1, "loop": true},
        {"name": "fly", "length": 1, "loop": true}, {"name": "sit", "length": 0.5},
        {"name": "wait", "length": 1, "loop": true},
        {"name": "jump", "length": 0.5, "events": [{"time": 0.3, "name": "MoveToBusStop"}]}],
      "triggers": {"isWalking": "walk", "isFlying": "fly", "isSitting": "sit", "isIdling": "idle",
                   "IsWaitingForJump": "wait", "IsJumping": "jump"}})");
}

// Describes a bird with three bodies, of which only the adult one, Main, starts active; the baby,
// the egg, the happy face, the hat, the backpack and both growing-up effects start hidden. The
// Bird component names its parts by path from the bird's root, such as Main/Hat, so renaming a
// child means changing its path as well. The kind also gives the image names: robin leads to
// robin.svg and icons/robin.svg.
json BirdTemplate(const std::string& kind) {
    json bird = {{"name", kind},
                 {"components",
                  {{{"type", "SortingGroup"}, {"sortingLayer", "Stage"}, {"order", 10}},
                   {{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                   {{"type", "Bird"},
                    {"main", "Main"},
                    {"baby", "Baby"},
                    {"egg", "Egg"},
                    {"happyFace", "Main/HappyFace"},
                    {"neutralFace", "Main/NeutralFace"},
                    {"hat", "Main/Hat"},
                    {"backpack", "Main/Backpack"},
                    {"animator", "Main"},
                    {"eggAnimator", "Egg"},
                    {"babyAnimator", "Baby"},
                    {"eggGrowingUpEffect", "Egg/Effect"},
                    {"babyGrowingUpEffect", "Baby/Effect"},
                    {"icon", "icons/" + kind + ".svg"},
                    {"birdName", "The " + kind}}}},
                 {"children",
                  {{{"name", "Main"},
                    {"position", {0, -0.5}},
                    {"components",
                     {{{"type", "SpriteRenderer"}, {"sprite", kind + ".svg"}},
                      {{"type", "Animator"}, {"controller", Controller()}},
                      {{"type", "AdultBirdAnimatorController"}, {"bird", ""}}}},
                    {"children",
                     {{{"name", "HappyFace"}, {"active", false}},
                      {{"name", "NeutralFace"}},
                      {{"name", "Hat"}, {"active", false}},
                      {{"name", "Backpack"}, {"active", false}}}}},
                   {{"name", "Baby"},
                    {"active", false},
                    {"components", {{{"type", "Animator"}, {"controller", Controller()}}}},
                    {"children", {{{"name", "Effect"}, {"active", false}}}}},
                   {{"name", "Egg"},
                    {"active", false},
                    {"components", {{{"type", "Animator"}, {"controller", Controller()}}}},
                    {"children", {{{"name", "Effect"}, {"active", false}}}}}}}};
    return bird;
}

// An unreadable file gives an empty text, on which json::parse in FillRemoteVariables throws, so
// the fixture then fails in its constructor and not later with odd balance values.
std::string ShippedDefaults() {
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/data/rcDefault.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every remote variable of the game, from the shipped defaults.
void FillRemoteVariables() {
    const json defaults = json::parse(ShippedDefaults());
    for (const auto& variable : GameTables::Default().remoteVariables) {
        auto it = defaults.find(variable.key);
        // A variable that the defaults do not list, or that has no assign function, keeps the
        // value it had.
        if (it == defaults.end() || !variable.assign) continue;
        // The assign function takes text. A JSON string is passed without its quotes, which dump
        // would keep, and anything else as its JSON form, so the number 3 arrives as "3".
        variable.assign(it->is_string() ? it->get<std::string>() : it->dump());
    }
}

template <class T>
void RegisterFake(const char* type) {
    ComponentFactory::Register(
        type, [](GameObject& object, const json&, BuildContext&) { object.AddComponent<T>(); });
}

}  // namespace

WorldFixture::WorldFixture() {
    // Static state outlives a single test in the same process, so it is reset before anything
    // below writes to it, and once more in the destructor.
    ResetComponentStatics();
    LocalSdk::ResetForTests();
    SaveModule::Reset();
    // The save goes to the in-memory files from here on. This has to come before the modules are
    // initialized and the tutorial steps are saved further down.
    SaveModule::Configure(files, "/save");
    SortingLayers::ResetToDefaults();
    ObjectLayers::ResetToDefaults();
    ObjectLayers::SetName(8, "Scrollable");

    engine = std::make_unique<Engine>(7);
    // A fixed start time makes whatever reads the engine's clock repeatable from run to run.
    engine->Clock().Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    // TapAt turns world points into screen points through this camera, so taps depend on it.
    GameObject& eye = engine->GetWorld().CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->SetOrthographicSize(12.8f);

    RegisterEngineComponents();
    RegisterGameComponents();
    // These are the type names that StageJson puts on its bars, buttons and coin burst; a name
    // changed here has to change there too.
    RegisterFake<FakeProgressBar>("TestProgressBar");
    RegisterFake<FakePurchaseButton>("TestPurchaseButton");
    RegisterFake<FakeTapButton>("TestTapButton");
    RegisterFake<FakeRewardedButton>("TestRewardedButton");
    RegisterFake<FakeCoinBurst>("TestCoinBurst");

    // Runs before the fixed values below, because a remote variable assigned after them could
    // replace the round times that the tests count on.
    FillRemoteVariables();
    NestsMath::_baseLayingTime = NestsMath::_minLayingTime = kLayingTime;
    NestsMath::_baseHatchingTime = NestsMath::_minHatchingTime = kHatchingTime;
    NestsMath::_baseGrowingUpTime = NestsMath::_minGrowingUpTime = kGrowingUpTime;
    ReceptionMath::_baseClientArrivalTime = ReceptionMath::_minClientArrivalTime = kArrivalTime;
    ReceptionMath::_baseServiceTime = ReceptionMath::_minServiceTime = kServiceTime;
    Nest::_tapBoostMultiplier = 3;
    Nest::_tapBoostDuration = 1;
    Reception::_tapBoostMultiplier = BirdsSpawner::_tapBoostMultiplier = 2;
    Reception::_tapBoostDuration = BirdsSpawner::_tapBoostDuration = 1;
    Bird::_smallBirdScale = 0.6f;
    StageManager::maxLevel = 10;
    StageManager::_maxWorkSpeed = 0;
    StageManager::_boosterMultiplier = 2;
    StageManager::_boosterDuration = 60;
    StageManager::_boosterCooldown = 240;
    // Hiring asks for rank 2 and 150 coins. The nine further prices match the nine steps from
    // level 1 to the maxLevel of 10, so a change of one calls for a change of the other.
    const ManagerParameters hire{2, 150, {220, 390, 690, 1200, 2100, 3700, 6500, 11000, 20000}};
    // All 3 by 8 entries are the same, so a test gets the same terms whichever entry its manager
    // uses.
    StageManager::_parameters.assign(3, std::vector<ManagerParameters>(8, hire));
    ExperienceModule::SetRankThresholds();

    currency = std::make_unique<CurrencyModule>();
    currency->Initialize();
    experience = std::make_unique<ExperienceModule>();
    // The library gets its four templates before the bird catalogue is made from it, and both list
    // the same kinds, so each kind in the catalogue has a prefab.
    library = std::make_shared<PrefabLibrary>();
    for (const char* kind : {"robin", "wren", "sparrow", "finch"}) library->Add(kind, BirdTemplate(kind));
    birds = std::make_unique<BirdsModule>(BirdsModule::FromLibrary(library),
                                          std::vector<std::string>{"robin", "wren", "sparrow", "finch"});
    birds->Initialize();

    // The components reach the modules through static raw pointers, while the fixture keeps
    // ownership. They are set here, before a test can build a stage or send a hook.
    Stage::_experienceModule = StageView::_experienceModule = ManagerViewBase::_experienceModule =
        Reception::_experienceModule = experience.get();
    Stage::_currencyModule = ManagerViewBase::_currencyModule = Reception::_currencyModule = currency.get();
    SDKManager::_currencyModule = currency.get();
    Stage::_birdsModule = Nest::_birdsModule = Reception::_birdsModule = BirdsSpawner::_birdsModule =
        birds.get();
    Reception::_boosterModule = &booster;
    // One recorder serves as both sound and vibration module, so a test reads both kinds of
    // feedback from the same member.
    WorldFeedback::_audioModule = &feedback;
    WorldFeedback::_vibrationsModule = &feedback;

    // The tutorial is behind the player unless a test says otherwise.
    SetTutorialDone("reception_upgrade");
    SetTutorialDone("stage_manager_purchase");
    SetTutorialDone("school_upgrade");
    SetTutorialDone("second_nest_purchase");
}

// The order matters. The stage list holds raw pointers into the world, so it is emptied before the
// engine goes. The engine goes while the modules still exist, since members are destroyed only
// after this body, so components can still reach them while they are torn down. Only then are the
// static pointers cleared.
WorldFixture::~WorldFixture() {
    stages.clear();
    engine.reset();
    ResetComponentStatics();
    // The wallet is freed right after this body, so the links to it from outside the components
    // are cut here as well.
    SDKManager::_currencyModule = nullptr;
    UpgradableElementMath::SetCoinsSource(nullptr);
    ExperienceModule::ResetForTests();
    LocalSdk::ResetForTests();
    SaveModule::Reset();
}

void WorldFixture::Step(double dt) { engine->Step(dt); }

void WorldFixture::Run(double seconds, double step) {
    // Time passes in whole frames, rounded to the nearest: Run(0.5) makes 30 steps, Run(0.01)
    // makes one and Run(0.005) makes none. Cutting off instead of rounding could lose a frame,
    // because 1/60 has no exact binary form.
    const long frames = std::lround(seconds / step);
    for (long i = 0; i < frames; ++i) Step(step);
}

// Press and release go into separate frames, so a tap moves the game on by 0.1 s, which tests with
// tight timing have to count in. The screen point is worked out once before the press, so the
// finger stays where it was even if the target moves in between.
void WorldFixture::TapAt(Vector2 world) {
    const Vector2 screen = camera->WorldToScreenPoint(world, engine->GetScreen());
    engine->GetInput().QueueFingerDown(0, screen);
    Step(0.05);
    engine->GetInput().QueueFingerUp(0, screen);
    Step(0.05);
}

// Aims at the object's position at the moment of the call. The tap goes to whatever the pointer
// dispatch finds at that point, which may be something else lying over it.
void WorldFixture::Tap(const GameObject& object) { TapAt(object.GetTransform().Position().XY()); }

// Builds the whole stage as one tree. References are paths from the stage's root, even those
// inside a nest, such as "Nests/Nest 0/Bar", so each path has to match the names of the children
// given at the end. The loops fill the objects and their paths side by side to keep the two in
// step.
json WorldFixture::StageJson(int index, float y) {
    json queue = json::array(), queuePaths = json::array();
    for (int i = 0; i < 4; ++i) {
        // Positions are relative to the parent, and the desk stands at x = -5. Adding 5 cancels
        // that: the first place gets -3.5 + 5 = 1.5 under the desk and so stands at -3.5 in the
        // stage, as kQueueX says.
        queue.push_back({{"name", std::to_string(i)},
                         {"position", {kQueueX[i] + 5.0f, 0}},
                         {"components", {{{"type", "QueuePosition"}}}}});
        queuePaths.push_back("Reception/Queue/" + std::to_string(i));
    }
    json stops = json::array(), stopPaths = json::array();
    for (int i = 0; i < 3; ++i) {
        // The BusStop object has no offset of its own, so these constants go in unchanged. The
        // stops use the same component as the places at the desk.
        stops.push_back({{"name", std::to_string(i)},
                         {"position", {kBusStopX[i], kBusStopY}},
                         {"components", {{{"type", "QueuePosition"}}}}});
        stopPaths.push_back("BusStop/" + std::to_string(i));
    }
    json nests = json::array(), nestPaths = json::array();
    for (int i = 0; i < 4; ++i) {
        // Neighbours on one side are 2 apart and their colliders 1.5 wide, which leaves a gap of
        // 0.5, so a tap on one nest cannot hit the next. The locked and unlocked faces both start
        // active and are left to the running components to switch, while the reminder and the
        // purchase button start hidden.
        nests.push_back(
            {{"name", "Nest " + std::to_string(i)},
             {"position", {kNestX[i], kNestY}},
             {"components",
              {{{"type", "BoxCollider2D"}, {"size", {1.5, 1.5}}},
               {{"type", "Nest"},
                {"index", i},
                {"position", i < 2 ? "Left" : "Right"},
                {"progressBar", "Nests/Nest " + std::to_string(i) + "/Bar"},
                {"locked", "Nests/Nest " + std::to_string(i) + "/Locked"},
                {"unlocked", "Nests/Nest " + std::to_string(i) + "/Unlocked"},
                {"tapReminder", "Nests/Nest " + std::to_string(i) + "/Reminder"},
                {"purchaseButton", "Nests/Nest " + std::to_string(i) + "/Buy"}}}},
             {"children",
              {{{"name", "Bar"}, {"components", {{{"type", "TestProgressBar"}}}}},
               {{"name", "Locked"}},
               {{"name", "Unlocked"}},
               {{"name", "Reminder"}, {"active", false}},
               {{"name", "Buy"}, {"active", false}, {"components", {{{"type", "TestPurchaseButton"}}}}}}}});
        nestPaths.push_back("Nests/Nest " + std::to_string(i));
    }
    // The view becomes the second component on the stage's own object, beside Stage. Its paths
    // also run from the stage's root, so each container and label named here has to be among the
    // children below; a path that leads nowhere is a build error.
    json view = {{"type", "StageView"},
                 {"unlockedLabel", "Unlocked/Label"},
                 {"lockedLabel", "Locked/Label"},
                 {"unlockedContainer", "Unlocked"},
                 {"lockedContainer", "Locked"},
                 {"unlockForAdsContainer", "Locked/ForAds"},
                 {"unlockForCurrenciesContainer", "Locked/ForCoins"},
                 {"unlockRankInfoContainer", "Locked/RankInfo"},
                 {"earlyRankInfo", "Locked/ForAds/Early"},
                 {"unlockCounters", {"Locked/ForAds/Counter"}},
                 {"adButtons", {"Locked/ForAds/Watch"}},
                 {"coinsPurchaseButton", "Locked/Buy"},
                 {"receptionGround", "Ground"},
                 {"waitingInfo", "Locked/Waiting"}};
    // Makes a child with a text on it. The name has to be unique only under its parent: Label
    // occurs under both Unlocked and Locked, and the full path tells the two apart.
    auto text = [](const char* name) {
        return json{{"name", name}, {"components", {{{"type", "TextRenderer"}, {"fontSize", 1}}}}};
    };
    // Only the root takes y, and the children are placed relative to it, so several stages can be
    // built at different heights; the position constants are world positions only for y = 0. The
    // desk and its spawner refer to each other, and the desk is listed first, so it names an
    // object that comes later in the tree. The sprites have entries for levels 1 and 3 but none
    // for 2, which leaves a level without an image of its own.
    return {{"name", "Stage " + std::to_string(index)},
            {"position", {0, y}},
            {"components",
             {{{"type", "Stage"},
               {"index", index},
               {"reception", "Reception"},
               {"manager", "Manager"},
               {"busStop", "BusStop"},
               {"busStopPositions", stopPaths},
               {"nests", nestPaths},
               {"managerBirdSpawn", "NurseSpot"},
               {"managerBirdPrefab", "robin"},
               {"managerBirdIcon", "managers/nurse.svg"}},
              view}},
            {"children",
             {{{"name", "Reception"},
               {"position", {-5, 0}},
               {"components",
                {{{"type", "SpriteRenderer"}, {"sprite", "desk_1.svg"}},
                 {{"type", "BoxCollider2D"}, {"size", {1.5, 1.5}}},
                 {{"type", "Reception"},
                  {"currencyParticle", "Reception/Coins"},
                  {"queuePositions", queuePaths},
                  {"handlerProgressBar", "Reception/Bar"},
                  {"serviceProfit", "Reception/Profit"},
                  {"reminderIcon", "Reception/Reminder"},
                  {"spawner", "Spawner"},
                  {"sprites", {{"1", "desk_1.svg"}, {"3", "desk_3.svg"}}}}}},
               {"children",
                {{{"name", "Queue"}, {"children", queue}},
                 {{"name", "Coins"}, {"components", {{{"type", "TestCoinBurst"}}}}},
                 {{"name", "Bar"}, {"components", {{{"type", "TestProgressBar"}}}}},
                 text("Profit"),
                 {{"name", "Reminder"}, {"active", false}}}}},
              {{"name", "Spawner"},
               {"position", {kSpawnX + 1.0f, 1.5}},
               {"components",
                {{{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                 {{"type", "BirdsSpawner"},
                  {"birdsSpawn", "Birds/Spawn"},
                  {"birdIcon", "Spawner/Bubble/Icon"},
                  {"progressBar", "Spawner/Bar"},
                  {"reception", "Reception"}}}},
               {"children",
                {{{"name", "Bubble"},
                  {"active", false},
                  {"children", {{{"name", "Icon"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}},
                 {{"name", "Bar"}, {"components", {{{"type", "TestProgressBar"}}}}}}}},
              {{"name", "Birds"}, {"children", {{{"name", "Spawn"}, {"position", {kSpawnX, 0}}}}}},
              {{"name", "Nests"}, {"children", nests}},
              {{"name", "BusStop"}, {"children", stops}},
              {{"name", "NurseSpot"}, {"position", {-6, 0}}},
              {{"name", "Manager"},
               {"position", {-6, 2}},
               {"components",
                {{{"type", "StageManager"}},
                 {{"type", "StageManagerView"},
                  {"level", "Manager/Level"},
                  {"cooldown", "Manager/Hired/Cooldown/Text"},
                  {"boosterTimeLeft", "Manager/Hired/Active/Text"},
                  {"lockedContainer", "Manager/Locked"},
                  {"unlockedContainer", "Manager/Hired"},
                  {"cooldownContainer", "Manager/Hired/Cooldown"},
                  {"activeBoosterContainer", "Manager/Hired/Active"},
                  {"activateBoosterButton", "Manager/Hired/Boost"},
                  {"openWindowButton", "Manager/Open"},
                  {"reminderIcon", "Manager/Reminder"}}}},
               {"children",
                {text("Level"),
                 {{"name", "Locked"}},
                 {{"name", "Hired"},
                  {"children",
                   {{{"name", "Cooldown"}, {"children", {text("Text")}}},
                    {{"name", "Active"}, {"children", {text("Text")}}},
                    {{"name", "Boost"}, {"components", {{{"type", "TestTapButton"}}}}}}}},
                 {{"name", "Open"}, {"components", {{{"type", "TestTapButton"}}}}},
                 {{"name", "Reminder"}, {"active", false}}}}},
              {{"name", "Ground"}, {"components", {{{"type", "SpriteRenderer"}}}}},
              {{"name", "Unlocked"}, {"children", {text("Label")}}},
              {{"name", "Locked"},
               {"children",
                {text("Label"),
                 {{"name", "ForAds"},
                  {"children",
                   {text("Early"),
                    text("Counter"),
                    {{"name", "Watch"}, {"components", {{{"type", "TestRewardedButton"}}}}}}}},
                 {{"name", "ForCoins"}},
                 {{"name", "RankInfo"}},
                 text("Waiting"),
                 {{"name", "Buy"}, {"components", {{{"type", "TestPurchaseButton"}}}}}}}}}}};
}

GameObject* WorldFixture::Build(const json& description, GameObject* parent) {
    BuildContext ctx(engine->GetWorld(), library.get());
    GameObject* built = library->Build(description, parent, ctx);
    // Runs once the whole tree exists, because parts may refer to objects listed after them.
    ctx.RunFixUps();
    // Each error is recorded as a failure without stopping the test, so a bad description shows
    // all its problems at once. The caller still gets the object, or null if there is none.
    for (const auto& e : ctx.Errors()) ADD_FAILURE() << e;
    return built;
}

Stage& WorldFixture::BuildStage(int index, float y) {
    GameObject* built = Build(StageJson(index, y));
    Stage* built_stage = built != nullptr ? built->GetComponent<Stage>() : nullptr;
    // The method returns a reference, so it has no way to hand back a missing stage and throws
    // instead.
    if (built_stage == nullptr) throw std::runtime_error("the stage was not built");
    // The order of building decides what stage() returns: the first one built, whatever its index.
    stages.push_back(built_stage);
    return *built_stage;
}

void WorldFixture::Notify(HookKind hook) {
    // The list is taken once per hook, so a root object created by one listener is not handed to
    // the listeners after it.
    const auto roots = engine->GetWorld().RootHandles();
    // Listeners that do not belong to world objects are passed over; the modules are set up by the
    // constructor instead. A hook therefore reaches less here than it does in the full game.
    for (const auto& listener : GameTables::Default().hookListeners)
        if (listener.hook == hook && listener.isWorldObject && listener.callOnObjects)
            listener.callOnObjects(roots);
}

void WorldFixture::StartGame() {
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    Notify(HookKind::OnGameReady);
}

// The old location is told to go while it is still the current one in the save, and the number
// changes before the load hooks, so that these see the new location. The stage objects are not
// rebuilt: the same ones get both hooks. OnGameReady is not sent again.
void WorldFixture::SwitchLocation(int index) {
    Notify(HookKind::OnLocationDestroy);
    SaveModule::SetCurrentLocation(index);
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
}

void WorldFixture::SetTutorialDone(const char* step, bool done) {
    // The step name and the suffix make the save key, so "school_upgrade" is stored as
    // "school_upgrade_is_completed". Passing false reopens a step that the constructor has closed.
    SaveModule::SaveGlobalValue<bool>(std::string(step) + "_is_completed", done);
}

int WorldFixture::Reported(const std::string& event, const json& parameters) {
    int count = 0;
    for (const auto& call : LocalSdk::Calls()) {
        if (call.operation != "MVXAnalytics.LogEvent") continue;
        // With exceptions off, a detail that is not valid JSON gives a discarded value, which is
        // not an object, so the entry is passed over.
        const json line = json::parse(call.detail, nullptr, false);
        // The parameters are compared as a whole: an event with one parameter more than asked for
        // is not counted.
        if (line.is_object() && line.value("event", "") == event && line["parameters"] == parameters) ++count;
    }
    return count;
}

// With no stage built, at() throws. The accessors below start from this stage and follow its
// resolved references, the spawner by way of the desk, so they work only after a BuildStage
// without errors.
Stage& WorldFixture::stage() { return *stages.at(0); }
Reception& WorldFixture::reception() { return *stage().reception.Get(); }
BirdsSpawner& WorldFixture::spawner() { return *reception().spawner.Get(); }
StageManager& WorldFixture::manager() { return *stage().manager.Get(); }
Nest& WorldFixture::nest(int i) { return *stage().nests.at(static_cast<size_t>(i)).Get(); }
QueuePosition& WorldFixture::queue(int i) {
    return *reception().queuePositions.at(static_cast<size_t>(i)).Get();
}
QueuePosition& WorldFixture::busStop(int i) {
    return *stage().busStopPositions.at(static_cast<size_t>(i)).Get();
}

// The object passed in has to carry the bar itself, which in StageJson is the child named Bar and
// not the nest or the desk.
FakeProgressBar& WorldFixture::Bar(GameObject& object) { return *object.GetComponent<FakeProgressBar>(); }

// Birds already marked as destroyed are left out even if the search still lists them. The pointers
// are raw, so the result should not be kept over steps in which a bird may go away.
std::vector<Bird*> WorldFixture::LiveBirds() const {
    std::vector<Bird*> out;
    for (Bird* b : engine->GetWorld().FindAllObjectsOfType<Bird>())
        if (!b->IsDestroyed()) out.push_back(b);
    return out;
}

// Starts from LiveBirds, so a destroyed bird is not counted at the place where it last was.
std::vector<Bird*> WorldFixture::Birds(BirdPlace place) const {
    std::vector<Bird*> out;
    for (Bird* b : LiveBirds())
        if (b->Place() == place) out.push_back(b);
    return out;
}

}  // namespace pv::test
