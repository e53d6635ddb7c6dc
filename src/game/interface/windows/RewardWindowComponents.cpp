/*
 * Turns level data into the two reward windows, AirshipWindow and OfflineBonusWindow. Registration
 * files a field table with LevelSchema and a builder with ComponentFactory under the same
 * component name. A builder then checks the spec's keys, adds the window to its object, reads the
 * settings shared by windows and binds each named reference to a member. A separate reset clears
 * the static members that no single window instance holds.
 */
#include "game/interface/windows/RewardWindowComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/OfflineBonusWindow.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

void BuildAirshipWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    // A field has to be named in three places that must agree: this list, the F::Ref calls below
    // and the table given to LevelSchema. The first two names, backdropCanClose and
    // tabletFullscreen, are shared with the other windows and have no F::Ref call here.
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "egg", "eggContainer", "claimContainer", "rewardCard",
         "mysteryBar", "prizeTile", "coinsAmount", "prizeAmount", "claimButton", "exitButton"},
        object, ctx);
    // The component is created before anything is read, because the calls below write straight
    // into its members.
    AirshipWindow& window = object.AddComponent<AirshipWindow>();
    ReadWindowFields(window, object, spec, ctx);
    // The spec key is paired with a pointer to a member, so renaming a key in the level data needs
    // a change here, while renaming a member leaves the data alone.
    F::Ref(object, spec, "egg", ctx, window, &AirshipWindow::egg, true);
    F::Ref(object, spec, "eggContainer", ctx, window, &AirshipWindow::eggContainer, true);
    F::Ref(object, spec, "claimContainer", ctx, window, &AirshipWindow::claimContainer, true);
    F::Ref(object, spec, "rewardCard", ctx, window, &AirshipWindow::rewardCard, true);
    F::Ref(object, spec, "mysteryBar", ctx, window, &AirshipWindow::mysteryBar, true);
    F::Ref(object, spec, "prizeTile", ctx, window, &AirshipWindow::prizeTile, true);
    F::Ref(object, spec, "coinsAmount", ctx, window, &AirshipWindow::coinsAmount, true);
    F::Ref(object, spec, "prizeAmount", ctx, window, &AirshipWindow::prizeAmount, true);
    F::Ref(object, spec, "claimButton", ctx, window, &AirshipWindow::claimButton, true);
    F::Ref(object, spec, "exitButton", ctx, window, &AirshipWindow::exitButton, true);
}

// Works in the same order as the airship builder: check the keys, add the component, read the
// shared window fields, then bind the references.
void BuildOfflineBonusWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"backdropCanClose", "tabletFullscreen", "claimButton", "amount", "prizeAmount",
                              "closeButton", "prizeTile"},
                             object, ctx);
    OfflineBonusWindow& window = object.AddComponent<OfflineBonusWindow>();
    ReadWindowFields(window, object, spec, ctx);
    F::Ref(object, spec, "claimButton", ctx, window, &OfflineBonusWindow::claimButton, true);
    F::Ref(object, spec, "amount", ctx, window, &OfflineBonusWindow::amount, true);
    F::Ref(object, spec, "prizeAmount", ctx, window, &OfflineBonusWindow::prizeAmount, true);
    F::Ref(object, spec, "closeButton", ctx, window, &OfflineBonusWindow::closeButton, true);
    F::Ref(object, spec, "prizeTile", ctx, window, &OfflineBonusWindow::prizeTile, true);
}

}  // namespace

void RegisterRewardWindowComponents() {
    // The optional third value names the component a reference must lead to, such as "Egg" for
    // egg. Entries without it, such as prizeTile, name no component. WindowFields wraps the list,
    // so the table lists just what this window has beyond the shared fields.
    LevelSchema::Register("AirshipWindow", WindowFields({{"egg", K::Reference, "Egg"},
                                                         {"eggContainer", K::Reference},
                                                         {"claimContainer", K::Reference},
                                                         {"rewardCard", K::Reference},
                                                         {"mysteryBar", K::Reference},
                                                         {"prizeTile", K::Reference},
                                                         {"coinsAmount", K::Reference, "TextRenderer"},
                                                         {"prizeAmount", K::Reference, "TextRenderer"},
                                                         {"claimButton", K::Reference, "RewardedButton"},
                                                         {"exitButton", K::Reference, "ActionButton"}}));
    // The string must equal the one given to LevelSchema above, since that name is what ties the
    // field table to its builder.
    ComponentFactory::Register("AirshipWindow", BuildAirshipWindow);

    LevelSchema::Register("OfflineBonusWindow", WindowFields({{"claimButton", K::Reference, "RewardedButton"},
                                                              {"amount", K::Reference, "TextRenderer"},
                                                              {"prizeAmount", K::Reference, "TextRenderer"},
                                                              {"closeButton", K::Reference, "ActionButton"},
                                                              {"prizeTile", K::Reference}}));
    // Claim and close buttons are declared with different component types, RewardedButton and
    // ActionButton, so they cannot be swapped in the level data without changing the table.
    ComponentFactory::Register("OfflineBonusWindow", BuildOfflineBonusWindow);
}

void ResetRewardWindowStatics() {
    // Static members outlive every window, so they are put back by hand. The parameters return to
    // their default-constructed value; the module pointers are merely set to null, and the modules
    // themselves are not destroyed here.
    AirshipWindow::_rewardParams = RewardParameters{};
    AirshipWindow::_experienceModule = nullptr;
    AirshipWindow::_currencyModule = nullptr;
    OfflineBonusWindow::_currencyModule = nullptr;
}

}  // namespace pv
