/*
 * Turns level data into buttons. A builder gets the object and its JSON spec, has the field names
 * checked against its own list, adds its component and then fills that component's fields.
 * RegisterButtonComponents hands the builders to the factory by name, so it has to run before a
 * level with these buttons is built. The builders leave the shared currency module alone;
 * ResetButtonStatics clears it.
 */
#include "game/interface/buttons/ButtonComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/buttons/SoftCurrencyButton.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;

// The three switches sit in Button2D, so one reader serves the four builders. A builder must still
// name them in its own CheckKnownFields call, because that list is kept apart from what is read
// here.
void ReadFeedback(Button2D& button, GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::ReadBool(spec, "disableTapAnimation", button.disableTapAnimation, object, ctx);
    prefab::ReadBool(spec, "disableVibration", button.disableVibration, object, ctx);
    prefab::ReadBool(spec, "disableSound", button.disableSound, object, ctx);
}

void BuildActionButton(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"disableTapAnimation", "disableVibration", "disableSound"}, object, ctx);
    ActionButton& button = object.AddComponent<ActionButton>();
    ReadFeedback(button, object, spec, ctx);
}

// The price text is bound through CurrencyButton, which declares it, while the background and the
// arrow belong to SoftCurrencyButton itself.
void BuildSoftCurrencyButton(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"disableTapAnimation", "disableVibration", "disableSound", "upgradePriceText",
                              "currency", "insufficientFundsBackground", "arrow"},
                             object, ctx);
    SoftCurrencyButton& button = object.AddComponent<SoftCurrencyButton>();
    ReadFeedback(button, object, spec, ctx);
    F::Ref(object, spec, "upgradePriceText", ctx, button, &CurrencyButton::upgradePriceText, true);
    // The value is tested only when ReadString returns true. A spec that says "gold" gets an error
    // on its currency field and the button goes on with "coins", so the bad name travels no
    // further.
    if (prefab::ReadString(spec, "currency", button.currency, object, ctx) && button.currency != "coins" &&
        button.currency != "bolts") {
        ctx.Error(object, "currency", "must be \"coins\" or \"bolts\"");
        button.currency = "coins";
    }
    F::Ref(object, spec, "insufficientFundsBackground", ctx, button,
           &SoftCurrencyButton::insufficientFundsBackground);
    F::Ref(object, spec, "arrow", ctx, button, &SoftCurrencyButton::arrow);
}

void BuildDiamondsButton(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec, {"disableTapAnimation", "disableVibration", "disableSound", "upgradePriceText"}, object, ctx);
    DiamondsButton& button = object.AddComponent<DiamondsButton>();
    ReadFeedback(button, object, spec, ctx);
    F::Ref(object, spec, "upgradePriceText", ctx, button, &CurrencyButton::upgradePriceText, true);
}

void BuildRewardedButton(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"disableTapAnimation", "disableVibration", "disableSound", "inactiveSprite"},
                             object, ctx);
    RewardedButton& button = object.AddComponent<RewardedButton>();
    ReadFeedback(button, object, spec, ctx);
    prefab::ReadString(spec, "inactiveSprite", button.inactiveSprite, object, ctx);
}

}  // namespace

// The names are the keys the factory finds the builders by. RewardedButton also describes its own
// field to the level schema, so a field added to its builder has to be added there too.
void RegisterButtonComponents() {
    LevelSchema::Register("RewardedButton",
                          LevelSchema::ButtonFields({{"inactiveSprite", LevelSchema::Kind::Sprite, "", false}}));
    ComponentFactory::Register("RewardedButton", BuildRewardedButton);
    ComponentFactory::Register("ActionButton", BuildActionButton);
    ComponentFactory::Register("SoftCurrencyButton", BuildSoftCurrencyButton);
    ComponentFactory::Register("DiamondsButton", BuildDiamondsButton);
}

// A button that has already found its currency keeps its own pointer to it; what is forgotten is
// where buttons look one up.
void ResetButtonStatics() { CurrencyButton::_currencyModule = nullptr; }

}  // namespace pv
