/*
 * Makes three components buildable from level JSON: each builder checks the spec's keys, adds its
 * component and reads the fields, and registration files a schema and that builder under one name.
 * Only the rank-up window goes through ReadWindowFields and WindowFields, so the other two take no
 * shared window settings. A reference read with false as its last argument is marked false in the
 * schema too, and the two marks have to agree.
 */
#include "game/interface/windows/RankUpComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/interface/windows/UnlockStageWindow.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

// Fills the handles that RankUpWindow::BindEvents later wires. diamondButton and rewardedButton
// both claim with multiplier 3 and claimBaseButton with 1, so a base of 200 coins pays 600 or 200.
void BuildRankUpWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "rankNumber", "baseReward", "prizeAmount", "diamondButton",
         "rewardedButton", "claimBaseButton", "prizeTile", "reopenButton", "claimReminder"},
        object, ctx);
    RankUpWindow& window = object.AddComponent<RankUpWindow>();
    ReadWindowFields(window, object, spec, ctx);
    F::Ref(object, spec, "rankNumber", ctx, window, &RankUpWindow::rankNumber, true);
    // baseReward is written when the window opens and shows the sum before any multiplier, while
    // prizeAmount is written by ClaimReward and shows the sum paid.
    F::Ref(object, spec, "baseReward", ctx, window, &RankUpWindow::baseReward, true);
    F::Ref(object, spec, "prizeAmount", ctx, window, &RankUpWindow::prizeAmount, true);
    F::Ref(object, spec, "diamondButton", ctx, window, &RankUpWindow::diamondButton, true);
    F::Ref(object, spec, "rewardedButton", ctx, window, &RankUpWindow::rewardedButton, true);
    F::Ref(object, spec, "claimBaseButton", ctx, window, &RankUpWindow::claimBaseButton, true);
    // BindEvents takes the tile's local position as its resting place and sets its scale to zero,
    // so the position given in the level matters and the scale does not.
    F::Ref(object, spec, "prizeTile", ctx, window, &RankUpWindow::prizeTile, true);
    // The window works without these two: BindEvents skips a missing badge, and the window also
    // opens on the experience module's claim event or when a location is ready with a claim
    // waiting.
    F::Ref(object, spec, "reopenButton", ctx, window, &RankUpWindow::reopenButton, false);
    F::Ref(object, spec, "claimReminder", ctx, window, &RankUpWindow::claimReminder, false);
}

// Shared window settings are neither read nor listed as known keys here.
void BuildUnlockStageWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"vegetableName", "vegetableIcon", "background", "vegetableToUnlock",
                              "vegetableUnlocked", "skipHandler", "locationIcons"},
                             object, ctx);
    UnlockStageWindow& window = object.AddComponent<UnlockStageWindow>();
    F::Ref(object, spec, "vegetableName", ctx, window, &UnlockStageWindow::vegetableName, true);
    F::Ref(object, spec, "vegetableIcon", ctx, window, &UnlockStageWindow::vegetableIcon, true);
    F::Ref(object, spec, "background", ctx, window, &UnlockStageWindow::background, true);
    F::Ref(object, spec, "vegetableToUnlock", ctx, window, &UnlockStageWindow::vegetableToUnlock, true);
    F::Ref(object, spec, "vegetableUnlocked", ctx, window, &UnlockStageWindow::vegetableUnlocked, true);
    F::Ref(object, spec, "skipHandler", ctx, window, &UnlockStageWindow::skipHandler, true);
    // A missing or non-array value adds nothing, and entries that are not strings are skipped
    // without leaving a gap: ["a", 5, "b"] gives "a" and "b", so "b" lands at index 1.
    if (auto it = spec.find("locationIcons"); it != spec.end() && it->is_array())
        for (const json& icon : *it)
            if (icon.is_string()) window.locationIcons.push_back(icon.get<std::string>());
}

void BuildRatingCard(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"stars", "dismissButton", "closeButton"}, object, ctx);
    RatingCard& card = object.AddComponent<RatingCard>();
    // stars is a list of references, so it needs RefList here and ReferenceList in the schema.
    F::RefList(object, spec, "stars", ctx, card, &RatingCard::stars, true);
    F::Ref(object, spec, "dismissButton", ctx, card, &RatingCard::dismissButton, true);
    F::Ref(object, spec, "closeButton", ctx, card, &RatingCard::closeButton, false);
}

}  // namespace

void RegisterRankUpComponents() {
    LevelSchema::Register("RankUpWindow", WindowFields({{"rankNumber", K::Reference, "TextRenderer"},
                                                        {"baseReward", K::Reference, "TextRenderer"},
                                                        {"prizeAmount", K::Reference, "TextRenderer"},
                                                        {"diamondButton", K::Reference, "DiamondsButton"},
                                                        {"rewardedButton", K::Reference, "RewardedButton"},
                                                        {"claimBaseButton", K::Reference, "ActionButton"},
                                                        {"prizeTile", K::Reference},
                                                        {"reopenButton", K::Reference, "ActionButton", false},
                                                        {"claimReminder", K::Reference, "", false}}));
    ComponentFactory::Register("RankUpWindow", BuildRankUpWindow);

    // Passed without WindowFields, to match a builder that does not call ReadWindowFields.
    LevelSchema::Register("UnlockStageWindow", {{"vegetableName", K::Reference, "TextRenderer"},
                                                {"vegetableIcon", K::Reference, "SpriteRenderer"},
                                                {"background", K::Reference, "SpriteRenderer"},
                                                {"vegetableToUnlock", K::Reference, "ActionButton"},
                                                {"vegetableUnlocked", K::Reference},
                                                {"skipHandler", K::Reference, "ActionButton"},
                                                {"locationIcons", K::SpriteList, "", false}});
    ComponentFactory::Register("UnlockStageWindow", BuildUnlockStageWindow);

    LevelSchema::Register("RatingCard", {{"stars", K::ReferenceList, "ActionButton"},
                                         {"dismissButton", K::Reference, "ActionButton"},
                                         {"closeButton", K::Reference, "ActionButton", false}});
    ComponentFactory::Register("RatingCard", BuildRatingCard);
}

// With these cleared, an existing window finds no rank-up due, computes a reward of 0 and adds no
// coins, and a missing tutorial module no longer counts as blocking the screen.
void ResetRankUpStatics() {
    RankUpWindow::_experienceModule = nullptr;
    RankUpWindow::_currencyModule = nullptr;
    RankUpWindow::_tutorialModule = nullptr;
    // Restores the defaults of both values that CoinsReward reads, the explicit rewards and the
    // percentage.
    RankUpWindow::_rewardParams = RewardParameters{};
}

}  // namespace pv
