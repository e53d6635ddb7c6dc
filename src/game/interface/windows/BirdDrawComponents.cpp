/*
 * Connects level data to the three component classes of the bird draw. Each class has a builder,
 * which adds the component to an object and fills its members from the JSON spec, and a schema
 * entry, which gives the kind of each field and, for some references, the component type.
 * RegisterBirdDrawComponents files both under the same name. Field names are plain strings
 * repeated in the builder's known-field list, in its read calls and in the schema, so a new or
 * renamed field has to change in all of them.
 */
#include "game/interface/windows/BirdDrawComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

void BuildEgg(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"crackProgressRenderer", "crackSprites", "crackedContainer", "button"},
                             object, ctx);
    Egg& egg = object.AddComponent<Egg>();
    // Each Ref call pairs a JSON key with a pointer to the member it fills. The compiler checks
    // the member, but not the spelling of the key.
    F::Ref(object, spec, "crackProgressRenderer", ctx, egg, &Egg::crackProgressRenderer, true);
    F::Ref(object, spec, "crackedContainer", ctx, egg, &Egg::crackedContainer, true);
    F::Ref(object, spec, "button", ctx, egg, &Egg::button, true);
    // Read by hand because it is a list of names. A missing field or one that is not an array
    // leaves crackSprites empty, and entries that are not strings are skipped, which moves later
    // ones up: ["a", 5, "b"] gives two sprites, with "b" at index 1.
    if (auto it = spec.find("crackSprites"); it != spec.end() && it->is_array())
        for (const json& sprite : *it)
            if (sprite.is_string()) egg.crackSprites.push_back(sprite.get<std::string>());
}

void BuildCard(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"cardBack", "cardFront", "iconRenderer", "birdName", "backButton", "frontButton", "rays",
         "lightEffect", "selectedSprite", "otherSprite", "animator"},
        object, ctx);
    BirdCardDisplay& card = object.AddComponent<BirdCardDisplay>();
    // The two faces differ in type: cardBack is the object itself, while cardFront is the sprite
    // renderer, from which BirdCardDisplay::Front gets the object to turn and hide.
    F::Ref(object, spec, "cardBack", ctx, card, &BirdCardDisplay::cardBack, true);
    F::Ref(object, spec, "cardFront", ctx, card, &BirdCardDisplay::cardFront, true);
    F::Ref(object, spec, "iconRenderer", ctx, card, &BirdCardDisplay::iconRenderer, true);
    F::Ref(object, spec, "birdName", ctx, card, &BirdCardDisplay::birdName, true);
    F::Ref(object, spec, "backButton", ctx, card, &BirdCardDisplay::backButton, true);
    F::Ref(object, spec, "frontButton", ctx, card, &BirdCardDisplay::frontButton, true);
    F::Ref(object, spec, "rays", ctx, card, &BirdCardDisplay::rays, true);
    F::Ref(object, spec, "lightEffect", ctx, card, &BirdCardDisplay::lightEffect, true);
    F::Ref(object, spec, "animator", ctx, card, &BirdCardDisplay::animator, true);
    // The two faces of the front are kept as sprite names, not handles; SetSprite hands one of
    // them to the front's renderer, depending on whether the card was chosen.
    prefab::ReadString(spec, "selectedSprite", card.selectedSprite, object, ctx, true);
    prefab::ReadString(spec, "otherSprite", card.otherSprite, object, ctx, true);
}

void BuildWindow(GameObject& object, const json& spec, BuildContext& ctx) {
    // The first two names have no read call of their own below; they belong to the window base,
    // and the same spec goes to ReadWindowFields for them.
    prefab::CheckKnownFields(
        spec,
        {"backdropCanClose", "tabletFullscreen", "cards", "firstStepContainer", "secondStepContainer",
         "retryContainer", "rewardedButton", "closeButton", "diamondsButton", "selectedPosition",
         "positions2Remaining", "position1Remaining", "cardsPositions3", "cardsPositions2", "egg",
         "eggStepContainer"},
        object, ctx);
    BirdDrawWindow& window = object.AddComponent<BirdDrawWindow>();
    ReadWindowFields(window, object, spec, ctx);
    // The order in the level matters for the lists. The draw deals to the first three cards, and
    // ResetToInitialPositions pairs card i with entry i of cardsPositions3.
    F::RefList(object, spec, "cards", ctx, window, &BirdDrawWindow::cards, true);
    F::Ref(object, spec, "firstStepContainer", ctx, window, &BirdDrawWindow::firstStepContainer, true);
    F::Ref(object, spec, "secondStepContainer", ctx, window, &BirdDrawWindow::secondStepContainer, true);
    F::Ref(object, spec, "retryContainer", ctx, window, &BirdDrawWindow::retryContainer, true);
    // This member is an InterfaceRef to IRewardedButton, not a handle to one component class, and
    // the schema entry below likewise gives no component type for it.
    F::Ref(object, spec, "rewardedButton", ctx, window, &BirdDrawWindow::rewardedButton, true);
    F::Ref(object, spec, "closeButton", ctx, window, &BirdDrawWindow::closeButton, true);
    F::Ref(object, spec, "diamondsButton", ctx, window, &BirdDrawWindow::diamondsButton, true);
    F::Ref(object, spec, "selectedPosition", ctx, window, &BirdDrawWindow::selectedPosition, true);
    // Places for the two cards not picked, used by index; position1Remaining serves when a single
    // card is left over.
    F::RefList(object, spec, "positions2Remaining", ctx, window, &BirdDrawWindow::positions2Remaining, true);
    F::Ref(object, spec, "position1Remaining", ctx, window, &BirdDrawWindow::position1Remaining, true);
    F::RefList(object, spec, "cardsPositions3", ctx, window, &BirdDrawWindow::cardsPositions3, true);
    F::RefList(object, spec, "cardsPositions2", ctx, window, &BirdDrawWindow::cardsPositions2, true);
    F::Ref(object, spec, "egg", ctx, window, &BirdDrawWindow::egg, true);
    F::Ref(object, spec, "eggStepContainer", ctx, window, &BirdDrawWindow::eggStepContainer, true);
}

}  // namespace

// Nothing is built here. The schema entries and the builder functions are just stored by name, so
// this belongs before the building of any level that uses these components.
void RegisterBirdDrawComponents() {
    LevelSchema::Register("Egg", {{"crackProgressRenderer", K::Reference, "SpriteRenderer"},
                                  {"crackSprites", K::SpriteList},
                                  {"crackedContainer", K::Reference},
                                  {"button", K::Reference, "ActionButton"}});
    ComponentFactory::Register("Egg", BuildEgg);

    // The optional third value names the component a reference points to. It is left out for
    // cardBack, rays and lightEffect, whose members are handles to a plain GameObject.
    LevelSchema::Register("BirdCardDisplay", {{"cardBack", K::Reference},
                                              {"cardFront", K::Reference, "SpriteRenderer"},
                                              {"iconRenderer", K::Reference, "SpriteRenderer"},
                                              {"birdName", K::Reference, "TextRenderer"},
                                              {"backButton", K::Reference, "ActionButton"},
                                              {"frontButton", K::Reference, "ActionButton"},
                                              {"rays", K::Reference},
                                              {"lightEffect", K::Reference},
                                              {"selectedSprite", K::Sprite},
                                              {"otherSprite", K::Sprite},
                                              {"animator", K::Reference, "Animator"}});
    ComponentFactory::Register("BirdCardDisplay", BuildCard);

    // WindowFields wraps the list as the counterpart of ReadWindowFields in the builder, so the
    // fields of the window base are not repeated here.
    LevelSchema::Register("BirdDrawWindow", WindowFields({{"cards", K::ReferenceList, "BirdCardDisplay"},
                                                          {"firstStepContainer", K::Reference},
                                                          {"secondStepContainer", K::Reference},
                                                          {"retryContainer", K::Reference},
                                                          {"rewardedButton", K::Reference},
                                                          {"closeButton", K::Reference, "ActionButton"},
                                                          {"diamondsButton", K::Reference, "DiamondsButton"},
                                                          {"selectedPosition", K::Reference},
                                                          {"positions2Remaining", K::ReferenceList},
                                                          {"position1Remaining", K::Reference},
                                                          {"cardsPositions3", K::ReferenceList},
                                                          {"cardsPositions2", K::ReferenceList},
                                                          {"egg", K::Reference, "Egg"},
                                                          {"eggStepContainer", K::Reference}}));
    ComponentFactory::Register("BirdDrawWindow", BuildWindow);
}

// Clears the static catalogue pointers, which outlive any single window or card. Until they are
// set again, LoadDraw gets no birds and marks the deal as failed, and SetData stores just the
// identifier.
void ResetBirdDrawStatics() {
    BirdDrawWindow::_birdsModule = nullptr;
    BirdCardDisplay::_birdsModule = nullptr;
}

}  // namespace pv
