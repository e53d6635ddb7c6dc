/*
 * Turns the tutorial part of a level's JSON into components. RegisterTutorialComponents gives
 * LevelSchema the field rows and ComponentFactory a build function for each type name; a build
 * function then checks the spec's keys, adds the component to the object and binds the named
 * references to its members. The steps share AddStep for their common part and StepFields for
 * their schema rows, so a key has to agree in three places: the schema row, the list of known
 * fields and the F::Ref call. The last function clears static state that the steps keep outside
 * their objects.
 */
#include "game/progression/TutorialComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/progression/CoreLoop.hpp"
#include "game/progression/DrawNewBird.hpp"
#include "game/progression/FirstMission.hpp"
#include "game/progression/NestUpgrade.hpp"
#include "game/progression/ReceptionUpgrade.hpp"
#include "game/progression/SchoolUpgrade.hpp"
#include "game/progression/SecondNestPurchase.hpp"
#include "game/progression/SecondStagePurchase.hpp"
#include "game/progression/StageManagerPurchase.hpp"
#include "game/progression/StagePurchase.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

// Binds the module's own scene objects first and the ten steps after them. The order of the calls
// doesn't set the order of play; TutorialModule::Initialize does that with its own list.
void BuildTutorialModule(GameObject& object, const json& spec, BuildContext& ctx) {
    // A key that is read below but absent from this list would count as unknown to the check, so a
    // new field has to be added here as well as to the schema.
    prefab::CheckKnownFields(spec, {"ftuxContainer",      "descriptionContainer", "description",
                                    "compactDescription", "closeButton",          "ftuxCollider",
                                    "handPrefab",         "birdShadow",           "fullscreenShadow",
                                    "scrollCamera",       "ftuxScrollCamera",     "stagePurchaseStep",
                                    "coreLoop",           "receptionUpgrade",     "nestsUpgrade",
                                    "schoolUpgrade",      "drawNewBird",          "purchaseStageManager",
                                    "secondNestPurchase", "firstMission",         "secondStagePurchase",
                                    "lowPanelAnchor"},
                             object, ctx);
    TutorialModule& m = object.AddComponent<TutorialModule>();
    using T = TutorialModule;
    // The final true goes with the fields whose schema rows don't end in false. Of the 22 fields
    // eleven carry it; lowPanelAnchor and the ten steps don't.
    F::Ref(object, spec, "ftuxContainer", ctx, m, &T::ftuxContainer, true);
    F::Ref(object, spec, "descriptionContainer", ctx, m, &T::descriptionContainer, true);
    // Without it the panel stays under its top anchor: OpenDescriptionContainer picks the low one
    // only when this handle is set.
    F::Ref(object, spec, "lowPanelAnchor", ctx, m, &T::lowPanelAnchor);
    F::Ref(object, spec, "description", ctx, m, &T::description, true);
    F::Ref(object, spec, "compactDescription", ctx, m, &T::compactDescription, true);
    F::Ref(object, spec, "closeButton", ctx, m, &T::closeButton, true);
    F::Ref(object, spec, "ftuxCollider", ctx, m, &T::ftuxCollider, true);
    // Kept as a template name instead of an object reference, since MakeHand instantiates a new
    // hand from it each time one is shown.
    prefab::ReadString(spec, "handPrefab", m.handPrefab, object, ctx, true);
    F::Ref(object, spec, "birdShadow", ctx, m, &T::birdShadow, true);
    F::Ref(object, spec, "fullscreenShadow", ctx, m, &T::fullscreenShadow, true);
    F::Ref(object, spec, "scrollCamera", ctx, m, &T::scrollCamera, true);
    F::Ref(object, spec, "ftuxScrollCamera", ctx, m, &T::ftuxScrollCamera, true);
    // A step left out here leaves its handle empty. Initialize then skips it and logs how many of
    // the ten it found, so nine references give a message and a shorter tutorial.
    F::Ref(object, spec, "stagePurchaseStep", ctx, m, &T::stagePurchaseStep);
    F::Ref(object, spec, "coreLoop", ctx, m, &T::coreLoop);
    F::Ref(object, spec, "receptionUpgrade", ctx, m, &T::receptionUpgrade);
    F::Ref(object, spec, "nestsUpgrade", ctx, m, &T::nestsUpgrade);
    F::Ref(object, spec, "schoolUpgrade", ctx, m, &T::schoolUpgrade);
    F::Ref(object, spec, "drawNewBird", ctx, m, &T::drawNewBird);
    F::Ref(object, spec, "purchaseStageManager", ctx, m, &T::purchaseStageManager);
    F::Ref(object, spec, "secondNestPurchase", ctx, m, &T::secondNestPurchase);
    F::Ref(object, spec, "firstMission", ctx, m, &T::firstMission);
    F::Ref(object, spec, "secondStagePurchase", ctx, m, &T::secondStagePurchase);
}

// `fields` holds "objectsToShow" too. Every step's references are optional: a step the level leaves without
// one is skipped with a line, and the game goes on.
template <class S>
S& AddStep(GameObject& object, const json& spec, BuildContext& ctx,
           std::initializer_list<const char*> fields) {
    prefab::CheckKnownFields(spec, fields, object, ctx);
    // The component has to exist before any reference is bound, because the binding calls here and
    // in the builders are handed the step they fill.
    S& step = object.AddComponent<S>();
    // Bound through a member of the base class, so this one call serves all step types; S has to
    // derive from TutorialStep.
    F::RefList(object, spec, "objectsToShow", ctx, step, &TutorialStep::objectsToShow);
    return step;
}

// Shows the pattern of the step builders: AddStep checks the keys and binds objectsToShow, then
// one call for each remaining key fills the member of the same name. A key has to appear both in
// the list and in a call.
void BuildStagePurchase(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<StagePurchase>(
        o, spec, ctx, {"objectsToShow", "purchaseButton", "stage", "eggButton", "crackedEgg", "cards"});
    F::Ref(o, spec, "purchaseButton", ctx, s, &StagePurchase::purchaseButton);
    F::Ref(o, spec, "stage", ctx, s, &StagePurchase::stage);
    F::Ref(o, spec, "eggButton", ctx, s, &StagePurchase::eggButton);
    F::Ref(o, spec, "crackedEgg", ctx, s, &StagePurchase::crackedEgg);
    // Takes several objects, so it goes through RefList, and its schema row is a ReferenceList to
    // match.
    F::RefList(o, spec, "cards", ctx, s, &StagePurchase::cards);
}

// All three references point at world components, and their schema rows name the types: Reception,
// Nest and FlyingSchool.
void BuildCoreLoop(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<CoreLoop>(o, spec, ctx, {"objectsToShow", "reception", "nest", "flyingSchool"});
    F::Ref(o, spec, "reception", ctx, s, &CoreLoop::reception);
    F::Ref(o, spec, "nest", ctx, s, &CoreLoop::nest);
    F::Ref(o, spec, "flyingSchool", ctx, s, &CoreLoop::flyingSchool);
}

// Serves ReceptionUpgrade, NestUpgrade and SchoolUpgrade, which share the members of
// UpgradeTutorialStep. It is a template because AddStep has to create the concrete type S, not the
// base; each instantiation is registered under its own name.
template <class S>
void BuildUpgradeStep(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<S>(o, spec, ctx, {"objectsToShow", "openUpgradeButton", "reception", "flyingSchool"});
    // The member pointers name the base class, so this call and the next compile for all three
    // types.
    F::Ref(o, spec, "openUpgradeButton", ctx, s, &UpgradeTutorialStep::openUpgradeButton);
    F::Ref(o, spec, "reception", ctx, s, &UpgradeTutorialStep::reception);
    // This has to be if constexpr: SchoolUpgrade::flyingSchool can't be applied to a NestUpgrade,
    // so a plain if would not compile for it. For NestUpgrade the branch is dropped and two
    // references are bound besides objectsToShow; for SchoolUpgrade there are three.
    if constexpr (std::is_same_v<S, SchoolUpgrade>)
        F::Ref(o, spec, "flyingSchool", ctx, s, &SchoolUpgrade::flyingSchool);
}

// When all ten steps are set this one plays sixth, after the three upgrade steps and before
// DrawNewBird.
void BuildSecondNestPurchase(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<SecondNestPurchase>(o, spec, ctx, {"objectsToShow", "purchaseButton", "nest", "stage"});
    F::Ref(o, spec, "purchaseButton", ctx, s, &SecondNestPurchase::purchaseButton);
    F::Ref(o, spec, "nest", ctx, s, &SecondNestPurchase::nest);
    F::Ref(o, spec, "stage", ctx, s, &SecondNestPurchase::stage);
}

// Has openUpgradeButton and reception in common with the upgrade steps, but binds them as members
// of DrawNewBird, so it needs a builder of its own instead of BuildUpgradeStep.
void BuildDrawNewBird(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<DrawNewBird>(o, spec, ctx,
                                   {"objectsToShow", "openUpgradeButton", "purchaseBirdButton", "reception",
                                    "slotsSection", "upgradesSection"});
    F::Ref(o, spec, "openUpgradeButton", ctx, s, &DrawNewBird::openUpgradeButton);
    F::Ref(o, spec, "purchaseBirdButton", ctx, s, &DrawNewBird::purchaseBirdButton);
    F::Ref(o, spec, "reception", ctx, s, &DrawNewBird::reception);
    F::Ref(o, spec, "slotsSection", ctx, s, &DrawNewBird::slotsSection);
    F::Ref(o, spec, "upgradesSection", ctx, s, &DrawNewBird::upgradesSection);
}

// The birdShadow bound here is the step's own member. TutorialModule has a field with the same
// key, and the level sets each of them separately.
void BuildStageManagerPurchase(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<StageManagerPurchase>(
        o, spec, ctx,
        {"objectsToShow", "openButton", "hireButton", "enableBoosterButton", "birdShadow", "manager"});
    F::Ref(o, spec, "openButton", ctx, s, &StageManagerPurchase::openButton);
    F::Ref(o, spec, "hireButton", ctx, s, &StageManagerPurchase::hireButton);
    F::Ref(o, spec, "enableBoosterButton", ctx, s, &StageManagerPurchase::enableBoosterButton);
    F::Ref(o, spec, "birdShadow", ctx, s, &StageManagerPurchase::birdShadow);
    F::Ref(o, spec, "manager", ctx, s, &StageManagerPurchase::manager);
}

// StartTutorial also uses this component before its turn: while the step isn't completed, its
// LowerBottomBar runs ahead of the first step.
void BuildFirstMission(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<FirstMission>(o, spec, ctx,
                                    {"objectsToShow", "openWindowButton", "startMissionButton", "bottomBar"});
    F::Ref(o, spec, "openWindowButton", ctx, s, &FirstMission::openWindowButton);
    F::Ref(o, spec, "startMissionButton", ctx, s, &FirstMission::startMissionButton);
    F::Ref(o, spec, "bottomBar", ctx, s, &FirstMission::bottomBar);
}

// Last in the order of play, so StartTutorial reports the tutorial as complete once this step's
// task has ended.
void BuildSecondStagePurchase(GameObject& o, const json& spec, BuildContext& ctx) {
    auto& s = AddStep<SecondStagePurchase>(o, spec, ctx,
                                           {"objectsToShow", "secondStage", "purchaseButton", "stageScroll"});
    F::Ref(o, spec, "secondStage", ctx, s, &SecondStagePurchase::secondStage);
    F::Ref(o, spec, "purchaseButton", ctx, s, &SecondStagePurchase::purchaseButton);
    F::Ref(o, spec, "stageScroll", ctx, s, &SecondStagePurchase::stageScroll);
}

// Makes the schema rows of a step from its own fields. CoreLoop, for example, passes three rows
// and gets four back, all optional. The list is taken by value, so the caller's copy stays as it
// was and can be used again.
std::vector<LevelSchema::Field> StepFields(std::vector<LevelSchema::Field> fields) {
    // Overrides whatever the row said before. This keeps the schema in line with the step
    // builders, whose F::Ref calls don't pass the final true.
    for (LevelSchema::Field& field : fields) field.required = false;
    // Added after the loop, so the row has to carry its own false. AddStep reads this key for each
    // step type.
    fields.push_back({"objectsToShow", K::ReferenceList, "", false});
    return fields;
}

}  // namespace

// Registers each type twice under the same name: its rows with LevelSchema and its builder with
// ComponentFactory. The two calls belong together, and a new step needs both, plus a field in
// TutorialModule and a place in the list in Initialize.
void RegisterTutorialComponents() {
    // These rows don't go through StepFields, so each states for itself whether it is optional.
    // The ones with a final false are those whose F::Ref call has no final true; change the two
    // together.
    LevelSchema::Register("TutorialModule", {{"ftuxContainer", K::Reference},
                                             {"descriptionContainer", K::Reference},
                                             {"lowPanelAnchor", K::Reference, "", false},
                                             {"description", K::Reference, "TextRenderer"},
                                             {"compactDescription", K::Reference, "TextRenderer"},
                                             {"closeButton", K::Reference, "ActionButton"},
                                             {"ftuxCollider", K::Reference},
                                             {"handPrefab", K::TemplateName},
                                             {"birdShadow", K::Reference},
                                             {"fullscreenShadow", K::Reference, "SpriteRenderer"},
                                             {"scrollCamera", K::Reference, "Camera"},
                                             {"ftuxScrollCamera", K::Reference, "Camera"},
                                             {"stagePurchaseStep", K::Reference, "", false},
                                             {"coreLoop", K::Reference, "", false},
                                             {"receptionUpgrade", K::Reference, "", false},
                                             {"nestsUpgrade", K::Reference, "", false},
                                             {"schoolUpgrade", K::Reference, "", false},
                                             {"drawNewBird", K::Reference, "", false},
                                             {"purchaseStageManager", K::Reference, "", false},
                                             {"secondNestPurchase", K::Reference, "", false},
                                             {"firstMission", K::Reference, "", false},
                                             {"secondStagePurchase", K::Reference, "", false}});
    ComponentFactory::Register("TutorialModule", BuildTutorialModule);

    // The rows are written without a required flag because StepFields sets it to false in any
    // case.
    LevelSchema::Register("StagePurchase", StepFields({{"purchaseButton", K::Reference},
                                                       {"stage", K::Reference, "Stage"},
                                                       {"eggButton", K::Reference},
                                                       {"crackedEgg", K::Reference},
                                                       {"cards", K::ReferenceList, "BirdCardDisplay"}}));
    ComponentFactory::Register("StagePurchase", BuildStagePurchase);
    LevelSchema::Register("CoreLoop", StepFields({{"reception", K::Reference, "Reception"},
                                                  {"nest", K::Reference, "Nest"},
                                                  {"flyingSchool", K::Reference, "FlyingSchool"}}));
    ComponentFactory::Register("CoreLoop", BuildCoreLoop);
    // The rows common to the three upgrade steps. The list can be const and be passed twice
    // because StepFields changes only its own copy.
    const std::vector<LevelSchema::Field> upgrade = {{"openUpgradeButton", K::Reference},
                                                     {"reception", K::Reference, "Reception"}};
    LevelSchema::Register("ReceptionUpgrade", StepFields(upgrade));
    // The template argument has to match the registered name, since it alone decides which
    // component the builder adds.
    ComponentFactory::Register("ReceptionUpgrade", BuildUpgradeStep<ReceptionUpgrade>);
    LevelSchema::Register("NestUpgrade", StepFields(upgrade));
    ComponentFactory::Register("NestUpgrade", BuildUpgradeStep<NestUpgrade>);
    // Works on a copy, so the extra row stays out of the shared list. With objectsToShow added,
    // SchoolUpgrade ends up with four rows and the other two upgrade steps with three.
    std::vector<LevelSchema::Field> school = upgrade;
    school.push_back({"flyingSchool", K::Reference, "FlyingSchool"});
    LevelSchema::Register("SchoolUpgrade", StepFields(school));
    ComponentFactory::Register("SchoolUpgrade", BuildUpgradeStep<SchoolUpgrade>);
    LevelSchema::Register("SecondNestPurchase", StepFields({{"purchaseButton", K::Reference},
                                                            {"nest", K::Reference, "Nest"},
                                                            {"stage", K::Reference, "Stage"}}));
    ComponentFactory::Register("SecondNestPurchase", BuildSecondNestPurchase);
    LevelSchema::Register("DrawNewBird", StepFields({{"openUpgradeButton", K::Reference},
                                                     {"purchaseBirdButton", K::Reference},
                                                     {"reception", K::Reference, "Reception"},
                                                     {"slotsSection", K::Reference},
                                                     {"upgradesSection", K::Reference}}));
    ComponentFactory::Register("DrawNewBird", BuildDrawNewBird);
    LevelSchema::Register("StageManagerPurchase", StepFields({{"openButton", K::Reference},
                                                              {"hireButton", K::Reference},
                                                              {"enableBoosterButton", K::Reference},
                                                              {"birdShadow", K::Reference},
                                                              {"manager", K::Reference, "StageManager"}}));
    ComponentFactory::Register("StageManagerPurchase", BuildStageManagerPurchase);
    LevelSchema::Register("FirstMission", StepFields({{"openWindowButton", K::Reference},
                                                      {"startMissionButton", K::Reference},
                                                      {"bottomBar", K::Reference}}));
    ComponentFactory::Register("FirstMission", BuildFirstMission);
    LevelSchema::Register("SecondStagePurchase", StepFields({{"secondStage", K::Reference, "Stage"},
                                                             {"purchaseButton", K::Reference},
                                                             {"stageScroll", K::Reference, "StageScroll"}}));
    ComponentFactory::Register("SecondStagePurchase", BuildSecondStagePurchase);
}

// Static members belong to no single object, so they outlive the components of a level. Without
// this reset a new run would start with the values of the one before. A new static in a step needs
// a line here.
void ResetTutorialStatics() {
    // These three are shared by all steps through the base class, so clearing them once is enough.
    TutorialStep::_interfaceModule = nullptr;
    TutorialStep::_currencyModule = nullptr;
    TutorialStep::_experienceModule = nullptr;
    // Each of these classes has a counter of its own under the same name, so each has to be set
    // back separately.
    NestUpgrade::_processedBirdsToStart = 0;
    SchoolUpgrade::_processedBirdsToStart = 0;
    DrawNewBird::_processedBirdsToStart = 0;
}

}  // namespace pv
