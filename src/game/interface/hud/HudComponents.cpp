/*
 * Connects the interface's components to the level data. Each builder checks the spec for unknown
 * field names, adds its component to the object, then fills the members from the spec.
 * RegisterHudComponents ties each builder to a type name and gives LevelSchema a field list for
 * five of the seven. A field name thus stands in the builder's check, in its reader and often in
 * the schema, and has to be changed in all of them together.
 */
#include "game/interface/hud/HudComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/hud/CircularProgressBar.hpp"
#include "game/interface/hud/CurrencyDisplay.hpp"
#include "game/interface/hud/CurrencyParticle.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/hud/RankDisplay.hpp"
#include "game/interface/hud/StatisticsView.hpp"
#include "game/interface/hud/TextParticle.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;

void BuildCircularProgressBar(GameObject& object, const json& spec, BuildContext& ctx) {
    // A new field has to be added to this list as well as read below, or the check treats it as
    // unknown.
    prefab::CheckKnownFields(
        spec, {"alwaysVisible", "circle", "circleRenderer", "regularBackground", "boostBackground"}, object,
        ctx);
    CircularProgressBar& bar = object.AddComponent<CircularProgressBar>();
    prefab::ReadBool(spec, "alwaysVisible", bar.alwaysVisible, object, ctx);
    // The mask and the renderer are separate links: SetValue moves the cut-off of the first, Pulse
    // swaps the picture of the second.
    F::Ref(object, spec, "circle", ctx, bar, &CircularProgressBar::circle, true);
    F::Ref(object, spec, "circleRenderer", ctx, bar, &CircularProgressBar::circleRenderer, true);
    // Pulse shows boostBackground at its start and regularBackground at its end; an empty name
    // leaves the picture as it is.
    prefab::ReadString(spec, "regularBackground", bar.regularBackground, object, ctx, true);
    prefab::ReadString(spec, "boostBackground", bar.boostBackground, object, ctx, true);
}

void BuildCurrencyParticle(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"value"}, object, ctx);
    CurrencyParticle& particle = object.AddComponent<CurrencyParticle>();
    // Play() scales, moves and hides the object of this link, so text placed on the particle's own
    // object would have that object's position reset.
    F::Ref(object, spec, "value", ctx, particle, &CurrencyParticle::value, true);
}

using K = LevelSchema::Kind;

void BuildCurrencyDisplay(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"amount", "currency"}, object, ctx);
    CurrencyDisplay& display = object.AddComponent<CurrencyDisplay>();
    F::Ref(object, spec, "amount", ctx, display, &CurrencyDisplay::amount, true);
    // The display looks its currency up by this string, so it has to be a name
    // CurrencyModule::Find knows; the member starts as "coins".
    prefab::ReadString(spec, "currency", display.currency, object, ctx);
}

void BuildHorizontalProgressBar(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"alwaysVisible", "bar"}, object, ctx);
    HorizontalProgressBar& bar = object.AddComponent<HorizontalProgressBar>();
    prefab::ReadBool(spec, "alwaysVisible", bar.alwaysVisible, object, ctx);
    // The fill's travel comes from the size of this sprite, so no length is read from the level.
    F::Ref(object, spec, "bar", ctx, bar, &HorizontalProgressBar::bar, true);
}

void BuildRankDisplay(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"rank", "locationName", "progressBar"}, object, ctx);
    RankDisplay& display = object.AddComponent<RankDisplay>();
    F::Ref(object, spec, "rank", ctx, display, &RankDisplay::rank, true);
    F::Ref(object, spec, "locationName", ctx, display, &RankDisplay::locationName, true);
    // The link is to a HorizontalProgressBar, not to the base ProgressBar, so a ring does not fit
    // here.
    F::Ref(object, spec, "progressBar", ctx, display, &RankDisplay::progressBar, true);
}

void BuildStatisticsView(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"currentValue", "nextValue"}, object, ctx);
    StatisticsView& view = object.AddComponent<StatisticsView>();
    F::Ref(object, spec, "currentValue", ctx, view, &StatisticsView::currentValue, true);
    F::Ref(object, spec, "nextValue", ctx, view, &StatisticsView::nextValue, true);
}

void BuildTextParticle(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"value"}, object, ctx);
    TextParticle& particle = object.AddComponent<TextParticle>();
    F::Ref(object, spec, "value", ctx, particle, &TextParticle::value, true);
}

}  // namespace

void RegisterHudComponents() {
    // The choices for currency are names joined by bars; a further currency for counters has to be
    // added to this string.
    LevelSchema::Register("CurrencyDisplay", {{"amount", K::Reference, "TextRenderer"},
                                              {"currency", K::Choice, "coins|diamonds|bolts", false}});
    ComponentFactory::Register("CurrencyDisplay", BuildCurrencyDisplay);
    LevelSchema::Register("HorizontalProgressBar",
                          {{"alwaysVisible", K::Bool, "", false}, {"bar", K::Reference, "SpriteRenderer"}});
    ComponentFactory::Register("HorizontalProgressBar", BuildHorizontalProgressBar);
    // The third entry of a Reference names the component type it points to, here for progressBar
    // the one registered just above.
    LevelSchema::Register("RankDisplay", {{"rank", K::Reference, "TextRenderer"},
                                          {"locationName", K::Reference, "TextRenderer"},
                                          {"progressBar", K::Reference, "HorizontalProgressBar"}});
    ComponentFactory::Register("RankDisplay", BuildRankDisplay);
    LevelSchema::Register("StatisticsView", {{"currentValue", K::Reference, "TextRenderer"},
                                             {"nextValue", K::Reference, "TextRenderer"}});
    ComponentFactory::Register("StatisticsView", BuildStatisticsView);
    LevelSchema::Register("TextParticle", {{"value", K::Reference, "TextRenderer"}});
    ComponentFactory::Register("TextParticle", BuildTextParticle);
    // These two go to the factory only; no field list is given to LevelSchema here.
    ComponentFactory::Register("CircularProgressBar", BuildCircularProgressBar);
    ComponentFactory::Register("CurrencyParticle", BuildCurrencyParticle);
}

}  // namespace pv
