/*
 * Teaches the level loader to build the booster and missions windows from JSON. For each window, a
 * builder adds the component and reads the spec into it, a schema table describes the same fields,
 * and both are registered under one name string. A window's own field key therefore appears three
 * times, in the known-field list, in a read and in the schema, and the three have to stay in step.
 * The windows also keep class-wide state, which a separate reset puts back to null or zero.
 */
#include "game/interface/windows/MissionsWindowComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/windows/BoosterWindow.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

// The component is added before any field is read, because the reads write into it. Nothing here
// uses a handle after passing it to Ref, so the builder does not depend on when a reference is
// resolved.
void BuildBoosterWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    // backdropCanClose and tabletFullscreen are listed although no read below names them: the same
    // spec also goes to ReadWindowFields.
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "description", "boostDuration", "buttonCaption",
         "openButton", "closeButton", "enableButton", "primaryProgressBar", "secondaryProgressBar"},
        object, ctx);
    BoosterWindow& window = object.AddComponent<BoosterWindow>();
    ReadWindowFields(window, object, spec, ctx);
    // The string is the JSON key and the member pointer picks the handle it fills. They are paired
    // by hand, so crossing two fields of one component type, such as openButton and closeButton,
    // would still compile.
    F::Ref(object, spec, "description", ctx, window, &BoosterWindow::description, true);
    F::Ref(object, spec, "boostDuration", ctx, window, &BoosterWindow::boostDuration, true);
    F::Ref(object, spec, "buttonCaption", ctx, window, &BoosterWindow::buttonCaption, true);
    F::Ref(object, spec, "openButton", ctx, window, &BoosterWindow::openButton, true);
    F::Ref(object, spec, "closeButton", ctx, window, &BoosterWindow::closeButton, true);
    F::Ref(object, spec, "enableButton", ctx, window, &BoosterWindow::enableButton, true);
    F::Ref(object, spec, "primaryProgressBar", ctx, window, &BoosterWindow::primaryProgressBar, true);
    F::Ref(object, spec, "secondaryProgressBar", ctx, window, &BoosterWindow::secondaryProgressBar, true);
}

// Takes the same steps as BuildBoosterWindow. The key list holds 18 names: the two shared ones
// plus 16 of this window, made up of 14 references and two sprite tables, and the schema has the
// same 16 entries.
void BuildMissionsWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "startButton", "claimButton", "closeButton", "openButton",
         "description", "progress", "prizeAmount", "progressBar", "rewardBarSprites", "backgroundSprites",
         "rewardBar", "backgroundRenderer", "treasureChest", "reminderIcon", "allCompletedInfo", "prizeTile"},
        object, ctx);
    MissionsWindow& window = object.AddComponent<MissionsWindow>();
    ReadWindowFields(window, object, spec, ctx);
    F::Ref(object, spec, "startButton", ctx, window, &MissionsWindow::startButton, true);
    F::Ref(object, spec, "claimButton", ctx, window, &MissionsWindow::claimButton, true);
    F::Ref(object, spec, "closeButton", ctx, window, &MissionsWindow::closeButton, true);
    F::Ref(object, spec, "openButton", ctx, window, &MissionsWindow::openButton, true);
    F::Ref(object, spec, "description", ctx, window, &MissionsWindow::description, true);
    F::Ref(object, spec, "progress", ctx, window, &MissionsWindow::progress, true);
    F::Ref(object, spec, "prizeAmount", ctx, window, &MissionsWindow::prizeAmount, true);
    F::Ref(object, spec, "progressBar", ctx, window, &MissionsWindow::progressBar, true);
    // The two sprite tables are passed as the members themselves, not as member pointers, and take
    // no trailing flag. Their schema kind is FlagSpriteTable, so a change of type has to be made
    // in both places.
    F::ReadFlagSprites(spec, "rewardBarSprites", window.rewardBarSprites, object, ctx);
    F::ReadFlagSprites(spec, "backgroundSprites", window.backgroundSprites, object, ctx);
    F::Ref(object, spec, "rewardBar", ctx, window, &MissionsWindow::rewardBar, true);
    F::Ref(object, spec, "backgroundRenderer", ctx, window, &MissionsWindow::backgroundRenderer, true);
    F::Ref(object, spec, "treasureChest", ctx, window, &MissionsWindow::treasureChest, true);
    F::Ref(object, spec, "reminderIcon", ctx, window, &MissionsWindow::reminderIcon, true);
    F::Ref(object, spec, "allCompletedInfo", ctx, window, &MissionsWindow::allCompletedInfo, true);
    F::Ref(object, spec, "prizeTile", ctx, window, &MissionsWindow::prizeTile, true);
}

}  // namespace

void RegisterMissionsWindowComponents() {
    // The table lists only what this window adds, since WindowFields wraps it. The third item of
    // an entry names a component type and should agree with the handle that the builder fills.
    LevelSchema::Register("BoosterWindow",
                          WindowFields({{"description", K::Reference, "TextRenderer"},
                                        {"boostDuration", K::Reference, "TextRenderer"},
                                        {"buttonCaption", K::Reference, "TextRenderer"},
                                        {"openButton", K::Reference, "ActionButton"},
                                        {"closeButton", K::Reference, "ActionButton"},
                                        {"enableButton", K::Reference, "RewardedButton"},
                                        {"primaryProgressBar", K::Reference, "HorizontalProgressBar"},
                                        {"secondaryProgressBar", K::Reference, "HorizontalProgressBar"}}));
    ComponentFactory::Register("BoosterWindow", BuildBoosterWindow);

    // reminderIcon, allCompletedInfo and prizeTile name no component type, unlike the labels,
    // buttons, renderers and animator.
    LevelSchema::Register("MissionsWindow",
                          WindowFields({{"startButton", K::Reference, "ActionButton"},
                                        {"claimButton", K::Reference, "ActionButton"},
                                        {"closeButton", K::Reference, "ActionButton"},
                                        {"openButton", K::Reference, "ActionButton"},
                                        {"description", K::Reference, "TextRenderer"},
                                        {"progress", K::Reference, "TextRenderer"},
                                        {"prizeAmount", K::Reference, "TextRenderer"},
                                        {"progressBar", K::Reference, "HorizontalProgressBar"},
                                        {"rewardBarSprites", K::FlagSpriteTable},
                                        {"backgroundSprites", K::FlagSpriteTable},
                                        {"rewardBar", K::Reference, "SpriteRenderer"},
                                        {"backgroundRenderer", K::Reference, "SpriteRenderer"},
                                        {"treasureChest", K::Reference, "Animator"},
                                        {"reminderIcon", K::Reference},
                                        {"allCompletedInfo", K::Reference},
                                        {"prizeTile", K::Reference}}));
    ComponentFactory::Register("MissionsWindow", BuildMissionsWindow);
}

// These are static members, so clearing them also reaches windows that are already built. The
// schema and builder registrations stay in place.
void ResetMissionsWindowStatics() {
    BoosterWindow::_boosterModule = nullptr;
    MissionsWindow::_missionsModule = nullptr;
    MissionsWindow::_experienceModule = nullptr;
    MissionsWindow::_currencyModule = nullptr;
    // Reset along with the modules so that a percentage set in one run cannot carry over into the
    // next.
    MissionsWindow::_missionsRewardPercentage = 0.0f;
}

}  // namespace pv
