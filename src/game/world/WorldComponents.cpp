/*
 * Turns the JSON specs of level data into the world's components and clears the class-wide state
 * those components share. A builder adds its component to the object first, because the handles
 * used afterwards need an existing component, then copies plain values in at once. Reference
 * fields go through WorldFields, which checks the JSON now but fills the member in deferred work,
 * when the whole tree can be searched. Components with a Setup step get it as deferred work too,
 * queued after their references. RegisterWorldComponents ties the builders to type names, while
 * ResetWorldStatics works on static members alone and touches no built object.
 */
#include "game/world/WorldComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Animator.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/world/AdultBirdAnimatorController.hpp"
#include "game/world/Airship.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Location.hpp"
#include "game/world/LocationModule.hpp"
#include "game/world/LocationSprites.hpp"
#include "game/world/Map.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/RotateAnimation.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/SchoolManagerView.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"
#include "game/world/StageView.hpp"
#include "game/world/TutorialProgress.hpp"
#include "game/world/WorldFeedback.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;

// Fills a Stage partly now and partly later: the index and the two manager bird strings are set
// when this returns, while the references stay as constructed until the deferred work runs. Code
// added here must therefore not read the reference members. A new field needs its name in the list
// of known fields as well as a read call.
void BuildStage(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"index", "reception", "manager", "busStop", "busStopPositions", "nests",
                              "managerBirdSpawn", "managerBirdPrefab", "managerBirdIcon"},
                             object, ctx);
    Stage& stage = object.AddComponent<Stage>();
    prefab::ReadInt(spec, "index", stage.index, object, ctx, true);
    // Zero is the lowest valid index. The bad number stays in the component after the report,
    // since nothing here resets it.
    if (stage.index < 0) ctx.Error(object, "index", "must be 0 or more");
    // The trailing true marks a reference as required: leaving the field out is then reported.
    // Without it a missing field is silently accepted and the member keeps its constructed value.
    F::Ref(object, spec, "reception", ctx, stage, &Stage::reception, true);
    F::Ref(object, spec, "manager", ctx, stage, &Stage::manager, true);
    F::Ref(object, spec, "busStop", ctx, stage, &Stage::busStop);
    // Required means that the key must be present and hold an array. An empty array passes this
    // check and gives an empty list.
    F::RefList(object, spec, "busStopPositions", ctx, stage, &Stage::busStopPositions, true);
    F::RefList(object, spec, "nests", ctx, stage, &Stage::nests, true);
    F::Ref(object, spec, "managerBirdSpawn", ctx, stage, &Stage::managerBirdSpawn);
    // These two are plain strings rather than paths into the tree, so nothing is resolved and a
    // wrong name is not noticed here.
    prefab::ReadString(spec, "managerBirdPrefab", stage.managerBirdPrefab, object, ctx);
    prefab::ReadString(spec, "managerBirdIcon", stage.managerBirdIcon, object, ctx);
}

// No field is required here, so a stage can be shown with any of these parts left out. A path that
// is given must still resolve to an object of the right kind, or it is reported and the member
// stays as it was.
void BuildStageView(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"unlockedLabel", "lockedLabel", "unlockedContainer", "lockedContainer", "unlockForAdsContainer",
         "unlockForCurrenciesContainer", "unlockRankInfoContainer", "earlyRankInfo", "unlockCounters",
         "adButtons", "coinsPurchaseButton", "diamondsPurchaseButton", "receptionGround", "trees", "busStop",
         "waitingInfo"},
        object, ctx);
    StageView& view = object.AddComponent<StageView>();
    F::Ref(object, spec, "unlockedLabel", ctx, view, &StageView::unlockedLabel);
    F::Ref(object, spec, "lockedLabel", ctx, view, &StageView::lockedLabel);
    F::Ref(object, spec, "unlockedContainer", ctx, view, &StageView::unlockedContainer);
    F::Ref(object, spec, "lockedContainer", ctx, view, &StageView::lockedContainer);
    F::Ref(object, spec, "unlockForAdsContainer", ctx, view, &StageView::unlockForAdsContainer);
    F::Ref(object, spec, "unlockForCurrenciesContainer", ctx, view, &StageView::unlockForCurrenciesContainer);
    F::Ref(object, spec, "unlockRankInfoContainer", ctx, view, &StageView::unlockRankInfoContainer);
    F::Ref(object, spec, "earlyRankInfo", ctx, view, &StageView::earlyRankInfo);
    // Entries that fail to resolve are dropped and the rest close up. With paths a, b and c where
    // b is not found, the list becomes a, c, and c sits at position 1 instead of 2. Code that
    // matches entries by position depends on all paths being good.
    F::RefList(object, spec, "unlockCounters", ctx, view, &StageView::unlockCounters);
    F::RefList(object, spec, "adButtons", ctx, view, &StageView::adButtons);
    F::Ref(object, spec, "coinsPurchaseButton", ctx, view, &StageView::coinsPurchaseButton);
    F::Ref(object, spec, "diamondsPurchaseButton", ctx, view, &StageView::diamondsPurchaseButton);
    F::Ref(object, spec, "receptionGround", ctx, view, &StageView::receptionGround);
    F::Ref(object, spec, "trees", ctx, view, &StageView::trees);
    F::Ref(object, spec, "busStop", ctx, view, &StageView::busStop);
    F::Ref(object, spec, "waitingInfo", ctx, view, &StageView::waitingInfo);
}

// One builder for both manager views, since they take the same fields. View must derive from
// ManagerViewBase, where the members live. A field that only one of the views has would need a
// builder of its own, as the known names and the reads are shared.
template <class View>
void BuildManagerView(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"level", "cooldown", "boosterTimeLeft", "lockedContainer", "unlockedContainer", "cooldownContainer",
         "activeBoosterContainer", "activateBoosterButton", "openWindowButton", "reminderIcon"},
        object, ctx);
    // The concrete view type is added, not the base, so that component lookups by that type find
    // it.
    View& view = object.AddComponent<View>();
    // Ref deduces the component's class and the member's class separately, which lets a pointer to
    // a base member be applied to the derived view.
    F::Ref(object, spec, "level", ctx, view, &ManagerViewBase::level);
    F::Ref(object, spec, "cooldown", ctx, view, &ManagerViewBase::cooldown);
    F::Ref(object, spec, "boosterTimeLeft", ctx, view, &ManagerViewBase::boosterTimeLeft);
    F::Ref(object, spec, "lockedContainer", ctx, view, &ManagerViewBase::lockedContainer);
    F::Ref(object, spec, "unlockedContainer", ctx, view, &ManagerViewBase::unlockedContainer);
    F::Ref(object, spec, "cooldownContainer", ctx, view, &ManagerViewBase::cooldownContainer);
    F::Ref(object, spec, "activeBoosterContainer", ctx, view, &ManagerViewBase::activeBoosterContainer);
    F::Ref(object, spec, "activateBoosterButton", ctx, view, &ManagerViewBase::activateBoosterButton);
    F::Ref(object, spec, "openWindowButton", ctx, view, &ManagerViewBase::openWindowButton);
    F::Ref(object, spec, "reminderIcon", ctx, view, &ManagerViewBase::reminderIcon);
}

// The animator is optional: without it the component is still added and no problem is reported.
void BuildSchoolManager(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"animator"}, object, ctx);
    SchoolManager& pilot = object.AddComponent<SchoolManager>();
    F::Ref(object, spec, "animator", ctx, pilot, &SchoolManager::animator);
}

// Wires the bird's parts, reads its two strings and queues Setup. The parts are still unset when
// this returns, so anything that needs them belongs in Setup and not in this function.
void BuildBird(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"main", "baby", "egg", "happyFace", "neutralFace", "hat", "backpack", "animator", "eggAnimator",
         "babyAnimator", "eggGrowingUpEffect", "babyGrowingUpEffect", "icon", "birdName"},
        object, ctx);
    Bird& bird = object.AddComponent<Bird>();
    // The braced list must deduce a single pair type, so only members of one and the same type can
    // stand in it; another type needs its own Ref call. The field names are string literals, which
    // matters because the deferred work keeps the bare pointer to the name long after this loop
    // has ended.
    for (auto [field, member] :
         {std::pair{"main", &Bird::main}, std::pair{"baby", &Bird::baby}, std::pair{"egg", &Bird::egg},
          std::pair{"happyFace", &Bird::happyFace}, std::pair{"neutralFace", &Bird::neutralFace},
          std::pair{"hat", &Bird::hat}, std::pair{"backpack", &Bird::backpack},
          std::pair{"eggGrowingUpEffect", &Bird::eggGrowingUpEffect},
          std::pair{"babyGrowingUpEffect", &Bird::babyGrowingUpEffect}})
        F::Ref(object, spec, field, ctx, bird, member);
    F::Ref(object, spec, "animator", ctx, bird, &Bird::animator);
    F::Ref(object, spec, "eggAnimator", ctx, bird, &Bird::eggAnimator);
    F::Ref(object, spec, "babyAnimator", ctx, bird, &Bird::babyAnimator);
    prefab::ReadString(spec, "icon", bird.icon, object, ctx);
    prefab::ReadString(spec, "birdName", bird.birdName, object, ctx);
    // The deferred work holds a handle and not a reference, so it can find out whether the bird
    // still exists when its turn comes.
    Handle<Bird> self(bird);
    // Called directly, Setup would see none of the references above, as they are filled in
    // deferred work as well. Keep this after the Ref calls, so that it is queued behind them.
    ctx.Defer([self](BuildContext&) {
        if (Bird* b = self.Get()) b->Setup();
    });
}

// The bird is a required reference, but this builder queues Setup whether or not the path turns
// out to be good. A bad path is reported separately and leaves the bird handle as constructed.
void BuildAdultBirdAnimatorController(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"bird"}, object, ctx);
    auto& controller = object.AddComponent<AdultBirdAnimatorController>();
    F::Ref(object, spec, "bird", ctx, controller, &AdultBirdAnimatorController::bird, true);
    // Taken by handle for the same reason as in BuildBird: the controller may be gone by the time
    // the queued work runs.
    Handle<AdultBirdAnimatorController> self(controller);
    ctx.Defer([self](BuildContext&) {
        if (auto* c = self.Get()) c->Setup();
    });
}

// The index and the side are both demanded and checked at once, so mistakes in them are reported
// while the nest is being built. The visible parts are optional references and are checked later.
void BuildNest(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec, {"index", "position", "progressBar", "locked", "unlocked", "tapReminder", "purchaseButton"},
        object, ctx);
    Nest& nest = object.AddComponent<Nest>();
    prefab::ReadInt(spec, "index", nest.index, object, ctx, true);
    if (nest.index < 0) ctx.Error(object, "index", "must be 0 or more");
    // Read as text first, because level data spells the side as a word while the nest stores the
    // parsed value.
    std::string side;
    // The text is parsed only if it could be read, so a missing or mistyped field does not also
    // cause the message about the allowed words.
    if (prefab::ReadString(spec, "position", side, object, ctx, true)) {
        // A word that does not parse, for example "Top", is reported with its text, and the nest
        // keeps the position it was constructed with.
        if (auto parsed = ParseNestPosition(side))
            nest.position = *parsed;
        else
            ctx.Error(object, "position", "must be \"Left\" or \"Right\", not \"" + side + "\"");
    }
    F::Ref(object, spec, "progressBar", ctx, nest, &Nest::progressBar);
    F::Ref(object, spec, "locked", ctx, nest, &Nest::locked);
    F::Ref(object, spec, "unlocked", ctx, nest, &Nest::unlocked);
    F::Ref(object, spec, "tapReminder", ctx, nest, &Nest::tapReminder);
    F::Ref(object, spec, "purchaseButton", ctx, nest, &Nest::purchaseButton);
}

// The desk and its spawner point at each other, and level data has to give both directions. This
// works whichever of them is built first, because neither path is looked up until the tree is
// complete.
void BuildReception(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"currencyParticle", "queuePositions", "handlerProgressBar", "serviceProfit",
                              "reminderIcon", "spawner", "sprites"},
                             object, ctx);
    Reception& desk = object.AddComponent<Reception>();
    F::Ref(object, spec, "currencyParticle", ctx, desk, &Reception::currencyParticle);
    F::RefList(object, spec, "queuePositions", ctx, desk, &Reception::queuePositions, true);
    F::Ref(object, spec, "handlerProgressBar", ctx, desk, &Reception::handlerProgressBar);
    F::Ref(object, spec, "serviceProfit", ctx, desk, &Reception::serviceProfit);
    F::Ref(object, spec, "reminderIcon", ctx, desk, &Reception::reminderIcon);
    F::Ref(object, spec, "spawner", ctx, desk, &Reception::spawner, true);
    // The map from level to image name is optional and is read at once. One bad entry rejects the
    // whole map, so the desk never ends up with half of its images.
    F::ReadIntStringMap(spec, "sprites", desk.sprites, object, ctx);
    // Counts the paths as written, not the places that resolve: one path or an empty array is
    // reported here, and two paths pass even if one is later dropped. The contains and is_array
    // tests must come first, because indexing a const JSON object with a missing key is undefined.
    // A missing or mistyped field has already been reported by RefList.
    if (spec.contains("queuePositions") && spec["queuePositions"].is_array() &&
        spec["queuePositions"].size() < 2)
        ctx.Error(object, "queuePositions", "needs at least two places: the first two birds arrive at once");
    Handle<Reception> self(desk);
    // Queued after the references, since the queue places and the spawner are unset until the
    // deferred work has run.
    ctx.Defer([self](BuildContext&) {
        if (Reception* r = self.Get()) r->Setup();
    });
}

// Only the index is demanded; the containers, buttons and labels may be left out without a report.
void BuildLocation(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"index", "schoolContainer", "constructionContainer", "enterButton", "buildButton", "schoolName",
         "schoolRank", "stroke", "birdIcon", "offlineBonus"},
        object, ctx);
    Location& tile = object.AddComponent<Location>();
    prefab::ReadInt(spec, "index", tile.index, object, ctx, true);
    // As with stages and nests, indexes count from 0, and a negative one is reported but stays in
    // the component.
    if (tile.index < 0) ctx.Error(object, "index", "must be 0 or more");
    F::Ref(object, spec, "schoolContainer", ctx, tile, &Location::schoolContainer);
    F::Ref(object, spec, "constructionContainer", ctx, tile, &Location::constructionContainer);
    F::Ref(object, spec, "enterButton", ctx, tile, &Location::enterButton);
    F::Ref(object, spec, "buildButton", ctx, tile, &Location::buildButton);
    F::Ref(object, spec, "schoolName", ctx, tile, &Location::schoolName);
    F::Ref(object, spec, "schoolRank", ctx, tile, &Location::schoolRank);
    F::Ref(object, spec, "stroke", ctx, tile, &Location::stroke);
    F::Ref(object, spec, "birdIcon", ctx, tile, &Location::birdIcon);
    F::Ref(object, spec, "offlineBonus", ctx, tile, &Location::offlineBonus);
}

// The camera and the list of locations are required references. The button images are demanded
// too, although no flag says so: ReadFlagSprites treats a missing field as an error, unlike
// ReadIntStringMap, which accepts it.
void BuildMap(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"button", "lockedButton", "unlockRank", "buttonSpriteRenderer", "buttonSprites",
                              "reminderIcon", "flyingSchoolTop", "mapCamera", "locations"},
                             object, ctx);
    Map& map = object.AddComponent<Map>();
    F::Ref(object, spec, "button", ctx, map, &Map::button);
    F::Ref(object, spec, "lockedButton", ctx, map, &Map::lockedButton);
    F::Ref(object, spec, "unlockRank", ctx, map, &Map::unlockRank);
    F::Ref(object, spec, "buttonSpriteRenderer", ctx, map, &Map::buttonSpriteRenderer);
    F::Ref(object, spec, "reminderIcon", ctx, map, &Map::reminderIcon);
    F::Ref(object, spec, "flyingSchoolTop", ctx, map, &Map::flyingSchoolTop);
    F::Ref(object, spec, "mapCamera", ctx, map, &Map::mapCamera, true);
    F::RefList(object, spec, "locations", ctx, map, &Map::locations, true);
    // {"false": closed, "true": open}: the button's picture by the open state.
    F::ReadFlagSprites(spec, "buttonSprites", map.buttonSprites, object, ctx);
}

// Holds image names only, so everything is read at once and nothing is deferred. All the names are
// read with the required flag, which makes a set without one of its pictures a data error.
void BuildLocationSprites(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"road", "busStop", "school", "topGround", "background", "launchPad", "trees", "receptionGround"},
        object, ctx);
    LocationSprites& sprites = object.AddComponent<LocationSprites>();
    // Pairs each field name with the string member it fills, so a new picture needs one more pair
    // here and its name in the list above.
    for (auto [field, member] :
         {std::pair{"road", &LocationSprites::road}, std::pair{"busStop", &LocationSprites::busStop},
          std::pair{"school", &LocationSprites::school}, std::pair{"topGround", &LocationSprites::topGround},
          std::pair{"background", &LocationSprites::background},
          std::pair{"launchPad", &LocationSprites::launchPad}, std::pair{"trees", &LocationSprites::trees},
          std::pair{"receptionGround", &LocationSprites::receptionGround}})
        prefab::ReadString(spec, field, sprites.*member, object, ctx, true);
}

// Collects the picture sets and the scene parts they can be applied to. The sets are required,
// while the scene parts may be left out.
void BuildLocationModule(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec, {"spritesCollection", "roads", "backgrounds", "topGrounds", "launchPad", "school"}, object,
        ctx);
    LocationModule& module = object.AddComponent<LocationModule>();
    F::RefList(object, spec, "spritesCollection", ctx, module, &LocationModule::spritesCollection, true);
    // RefList accepts an empty array even for a required field, so the case is caught here. The
    // type tests come before empty() so that a missing or mistyped field gets only the report
    // RefList has already made.
    if (spec.contains("spritesCollection") && spec["spritesCollection"].is_array() &&
        spec["spritesCollection"].empty())
        ctx.Error(object, "spritesCollection", "needs a picture set for location 0 at least");
    F::RefList(object, spec, "roads", ctx, module, &LocationModule::roads);
    F::RefList(object, spec, "backgrounds", ctx, module, &LocationModule::backgrounds);
    F::RefList(object, spec, "topGrounds", ctx, module, &LocationModule::topGrounds);
    F::Ref(object, spec, "launchPad", ctx, module, &LocationModule::launchPad);
    F::Ref(object, spec, "school", ctx, module, &LocationModule::school);
}

// The spawn point and the reception are required; the icon and the progress bar are optional. The
// reception is the other half of the link described at BuildReception.
void BuildBirdsSpawner(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"birdsSpawn", "birdIcon", "progressBar", "reception"}, object, ctx);
    BirdsSpawner& spawner = object.AddComponent<BirdsSpawner>();
    F::Ref(object, spec, "birdsSpawn", ctx, spawner, &BirdsSpawner::birdsSpawn, true);
    F::Ref(object, spec, "birdIcon", ctx, spawner, &BirdsSpawner::birdIcon);
    F::Ref(object, spec, "progressBar", ctx, spawner, &BirdsSpawner::progressBar);
    F::Ref(object, spec, "reception", ctx, spawner, &BirdsSpawner::reception, true);
}

// All three parts are optional, yet Setup is queued in any case, so it can run on a bus that has
// none of them.
void BuildBus(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"progressBar", "birdsAmount", "smoke"}, object, ctx);
    Bus& bus = object.AddComponent<Bus>();
    F::Ref(object, spec, "progressBar", ctx, bus, &Bus::progressBar);
    F::Ref(object, spec, "birdsAmount", ctx, bus, &Bus::birdsAmount);
    F::Ref(object, spec, "smoke", ctx, bus, &Bus::smoke);
    Handle<Bus> self(bus);
    // Deferred for the same reason as in the other builders with a Setup: the parts are not yet
    // filled in here.
    ctx.Defer([self](BuildContext&) {
        if (Bus* b = self.Get()) b->Setup();
    });
}

// The spawn, the launch area and the top are required references. The pilot, the hand and the
// displays may be absent without a report.
void BuildFlyingSchool(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"spawn", "launchArea", "progressBar", "birdsCounter", "currencyParticlePrefab",
                              "pilot", "ftuxHand", "top"},
                             object, ctx);
    FlyingSchool& school = object.AddComponent<FlyingSchool>();
    F::Ref(object, spec, "spawn", ctx, school, &FlyingSchool::spawn, true);
    F::Ref(object, spec, "launchArea", ctx, school, &FlyingSchool::launchArea, true);
    F::Ref(object, spec, "progressBar", ctx, school, &FlyingSchool::progressBar);
    F::Ref(object, spec, "birdsCounter", ctx, school, &FlyingSchool::birdsCounter);
    // A name kept as text, not a path: it is stored at once and not looked up in the tree being
    // built.
    prefab::ReadString(spec, "currencyParticlePrefab", school.currencyParticlePrefab, object, ctx);
    F::Ref(object, spec, "pilot", ctx, school, &FlyingSchool::pilot);
    F::Ref(object, spec, "ftuxHand", ctx, school, &FlyingSchool::ftuxHand);
    F::Ref(object, spec, "top", ctx, school, &FlyingSchool::top, true);
}

// Both references are required, so a spec that lacks either of them is reported as soon as the
// airship is built.
void BuildAirship(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"openWindowButton", "airscrew"}, object, ctx);
    Airship& airship = object.AddComponent<Airship>();
    F::Ref(object, spec, "openWindowButton", ctx, airship, &Airship::openWindowButton, true);
    F::Ref(object, spec, "airscrew", ctx, airship, &Airship::airscrew, true);
}

void BuildRotateAnimation(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"rotationSpeed"}, object, ctx);
    RotateAnimation& spin = object.AddComponent<RotateAnimation>();
    prefab::ReadFloat(spec, "rotationSpeed", spin.rotationSpeed, object, ctx);
}

}  // namespace

// The strings are the type names that level data uses, so renaming one breaks the data that
// mentions it. A new component needs a line here besides its builder.
void RegisterWorldComponents() {
    ComponentFactory::Register("Stage", BuildStage);
    ComponentFactory::Register("StageView", BuildStageView);
    // With no fields to read, a short lambda is enough; the empty list of known names still puts
    // the spec through the same check as the others.
    ComponentFactory::Register("StageManager", [](GameObject& object, const json& spec, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {}, object, ctx);
        object.AddComponent<StageManager>();
    });
    // The template has to be named with its view type here, because the factory needs a concrete
    // function for each registered name.
    ComponentFactory::Register("StageManagerView", BuildManagerView<StageManagerView>);
    ComponentFactory::Register("SchoolManager", BuildSchoolManager);
    ComponentFactory::Register("SchoolManagerView", BuildManagerView<SchoolManagerView>);
    ComponentFactory::Register("Bird", BuildBird);
    ComponentFactory::Register("AdultBirdAnimatorController", BuildAdultBirdAnimatorController);
    ComponentFactory::Register("Nest", BuildNest);
    ComponentFactory::Register("QueuePosition", [](GameObject& object, const json& spec, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {}, object, ctx);
        object.AddComponent<QueuePosition>();
    });
    ComponentFactory::Register("Reception", BuildReception);
    ComponentFactory::Register("BirdsSpawner", BuildBirdsSpawner);
    ComponentFactory::Register("Bus", BuildBus);
    ComponentFactory::Register("FlyingSchool", BuildFlyingSchool);
    ComponentFactory::Register("Location", BuildLocation);
    ComponentFactory::Register("Map", BuildMap);
    ComponentFactory::Register("LocationSprites", BuildLocationSprites);
    ComponentFactory::Register("LocationModule", BuildLocationModule);
    ComponentFactory::Register("Airship", BuildAirship);
    ComponentFactory::Register("RotateAnimation", BuildRotateAnimation);
}

// Returns static members to zero, null or empty. Modules are only forgotten, not deleted, as these
// pointers do not own them. A new static member in a world class needs a line here, or its value
// carries over into the next run.
void ResetWorldStatics() {
    Bus::_busCooldown = 0;
    Bus::_referenceModule = nullptr;
    FlyingSchool::_maxAwaitingBirds = 0;
    // The chained form passes the zero from right to left through both members; zero converts
    // exactly between number types, so both end up as 0.
    FlyingSchool::_birdScale = FlyingSchool::_baseBirdsDepartureInterval = 0;
    FlyingSchool::_birdsModule = nullptr;
    FlyingSchool::_currencyModule = nullptr;
    FlyingSchool::_experienceModule = nullptr;
    FlyingSchool::_boosterModule = nullptr;
    FlyingSchool::_interfaceModule = nullptr;
    FlyingSchool::_instantiateTemplate = nullptr;
    // The census clears its own state, so its members are not listed here.
    RoadCensus::Reset();
    Stage::_stagesParams.clear();
    Stage::_experienceModule = nullptr;
    Stage::_currencyModule = nullptr;
    Stage::_birdsModule = nullptr;
    StageView::_experienceModule = nullptr;
    StageView::_referenceModule = nullptr;
    StageView::_locationModule = nullptr;
    StageManager::maxLevel = 0;
    StageManager::_parameters.clear();
    StageManager::_boosterCooldown = StageManager::_boosterDuration = 0;
    StageManager::_boosterMultiplier = StageManager::_maxWorkSpeed = 0;
    SchoolManager::maxLevel = 0;
    SchoolManager::_params.clear();
    SchoolManager::_boosterCooldown = SchoolManager::_boosterDuration = 0;
    SchoolManager::_boosterMultiplier = SchoolManager::_maxWorkSpeed = 0;
    // These pointers sit in the base class, so one reset covers both the stage and the school
    // manager views.
    ManagerViewBase::_experienceModule = nullptr;
    ManagerViewBase::_currencyModule = nullptr;
    Bird::_smallBirdScale = 0;
    Nest::_tapBoostMultiplier = Nest::_tapBoostDuration = 0;
    Nest::_birdsModule = nullptr;
    Reception::_tapBoostMultiplier = Reception::_tapBoostDuration = 0;
    Reception::_currencyModule = nullptr;
    Reception::_experienceModule = nullptr;
    Reception::_birdsModule = nullptr;
    Reception::_boosterModule = nullptr;
    // Without this, whatever was attached in one run would still be attached in the next.
    Reception::OnBirdSelectionRequested().Clear();
    BirdsSpawner::_tapBoostMultiplier = BirdsSpawner::_tapBoostDuration = 0;
    BirdsSpawner::_birdsModule = nullptr;
    Location::_locationsPrices.clear();
    Location::_experienceModule = nullptr;
    Location::_currencyModule = nullptr;
    // This is the class-wide rank number, not the unlockRank reference that BuildMap fills on a
    // single map.
    Map::_unlockRank = 0;
    Map::_experienceModule = nullptr;
    Map::_currencyModule = nullptr;
    Map::_audio = nullptr;
    Map::_referenceModule = nullptr;
    // The two views are cleared by name, since this state is reached through each view and not
    // through their common base.
    StageManagerView::OnWindowRequested().Clear();
    SchoolManagerView::OnWindowRequested().Clear();
    TutorialProgress::OnStepCompleted().Clear();
    // From here on PlaySfx does nothing until a module is set again; Vibrate follows once its own
    // pointer is cleared below.
    WorldFeedback::_audioModule = nullptr;
    Airship::_flightDuration = Airship::_spawnInterval = 0;
    Airship::_interfaceModule = nullptr;
    Airship::_audioModule = nullptr;
    WorldFeedback::_vibrationsModule = nullptr;
}

}  // namespace pv
