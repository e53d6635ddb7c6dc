/*
 * Makes the settings window and the privacy card available to level data. Each gets a field table
 * in LevelSchema and a builder in ComponentFactory, both under one component name. When a level
 * object carries that name, the builder checks the keys, adds the component and fills its members
 * from the spec. The window also takes the shared window fields and two sprite tables; the card is
 * a plain component and takes neither.
 */
#include "game/interface/windows/SettingsComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/PrivacyCard.hpp"
#include "game/interface/windows/SettingsWindow.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

void BuildSettingsWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    // Each key here needs its reading call below and its entry in the registered table; a new
    // field has to be added to all three. The exceptions are backdropCanClose and
    // tabletFullscreen, which belong to the shared window fields.
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "exitButton", "audioToggleButton", "vibrationToggleButton",
         "btnTermsOfUse", "btnPrivacyPolicy", "btnPrivacySettings", "audioButtonSprites",
         "vibrationButtonSprites", "gdpr", "nonGdpr"},
        object, ctx);
    SettingsWindow& window = object.AddComponent<SettingsWindow>();
    // Runs on the component just added, since it fills that window's members in place.
    ReadWindowFields(window, object, spec, ctx);
    F::Ref(object, spec, "exitButton", ctx, window, &SettingsWindow::exitButton, true);
    F::Ref(object, spec, "audioToggleButton", ctx, window, &SettingsWindow::audioToggleButton, true);
    F::Ref(object, spec, "vibrationToggleButton", ctx, window, &SettingsWindow::vibrationToggleButton, true);
    F::Ref(object, spec, "btnTermsOfUse", ctx, window, &SettingsWindow::btnTermsOfUse, true);
    F::Ref(object, spec, "btnPrivacyPolicy", ctx, window, &SettingsWindow::btnPrivacyPolicy, true);
    F::Ref(object, spec, "btnPrivacySettings", ctx, window, &SettingsWindow::btnPrivacySettings, true);
    // These are tables instead of references: each maps on and off to a sprite name, and the
    // window looks up the current state in it when it paints a switch.
    F::ReadFlagSprites(spec, "audioButtonSprites", window.audioButtonSprites, object, ctx);
    F::ReadFlagSprites(spec, "vibrationButtonSprites", window.vibrationButtonSprites, object, ctx);
    // Two alternative rows: the window shows one and hides the other, so the level has to provide
    // both.
    F::Ref(object, spec, "gdpr", ctx, window, &SettingsWindow::gdpr, true);
    F::Ref(object, spec, "nonGdpr", ctx, window, &SettingsWindow::nonGdpr, true);
}

// No ReadWindowFields call here, so the shared window keys are not in the accepted list either.
void BuildPrivacyCard(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec, {"personalisedButton", "nonPersonalisedButton", "closeButton", "currentChoice"}, object, ctx);
    PrivacyCard& card = object.AddComponent<PrivacyCard>();
    F::Ref(object, spec, "personalisedButton", ctx, card, &PrivacyCard::personalisedButton, true);
    F::Ref(object, spec, "nonPersonalisedButton", ctx, card, &PrivacyCard::nonPersonalisedButton, true);
    F::Ref(object, spec, "closeButton", ctx, card, &PrivacyCard::closeButton, true);
    // The one reference passed with false, matching the false in its schema entry below; the two
    // flags have to change together.
    F::Ref(object, spec, "currentChoice", ctx, card, &PrivacyCard::currentChoice, false);
}

}  // namespace

void RegisterSettingsComponents() {
    // A third value names the component type the reference leads to. The gdpr and nonGdpr entries
    // have none because the window holds them as plain game objects that it switches on and off.
    LevelSchema::Register("SettingsWindow",
                          WindowFields({{"exitButton", K::Reference, "ActionButton"},
                                        {"audioToggleButton", K::Reference, "ActionButton"},
                                        {"vibrationToggleButton", K::Reference, "ActionButton"},
                                        {"btnTermsOfUse", K::Reference, "ActionButton"},
                                        {"btnPrivacyPolicy", K::Reference, "ActionButton"},
                                        {"btnPrivacySettings", K::Reference, "ActionButton"},
                                        {"audioButtonSprites", K::FlagSpriteTable},
                                        {"vibrationButtonSprites", K::FlagSpriteTable},
                                        {"gdpr", K::Reference},
                                        {"nonGdpr", K::Reference}}));
    ComponentFactory::Register("SettingsWindow", BuildSettingsWindow);

    // The list is passed without WindowFields, in step with the builder, which reads no window
    // settings for the card.
    LevelSchema::Register("PrivacyCard", {{"personalisedButton", K::Reference, "ActionButton"},
                                          {"nonPersonalisedButton", K::Reference, "ActionButton"},
                                          {"closeButton", K::Reference, "ActionButton"},
                                          {"currentChoice", K::Reference, "TextRenderer", false}});
    ComponentFactory::Register("PrivacyCard", BuildPrivacyCard);
}

// The module pointers are static and would otherwise carry over into the next game set up in the
// same process. They are set to null without destroying the modules; PrivacyCard has nothing to
// reset here.
void ResetSettingsStatics() {
    SettingsWindow::_audioModule = nullptr;
    SettingsWindow::_vibrationsModule = nullptr;
}

}  // namespace pv
