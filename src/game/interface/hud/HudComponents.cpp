#include "game/interface/hud/HudComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/hud/CircularProgressBar.hpp"
#include "game/interface/hud/CurrencyParticle.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;

void BuildCircularProgressBar(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec, {"alwaysVisible", "circle", "circleRenderer", "regularBackground", "boostBackground"}, object,
        ctx);
    CircularProgressBar& bar = object.AddComponent<CircularProgressBar>();
    prefab::ReadBool(spec, "alwaysVisible", bar.alwaysVisible, object, ctx);
    F::Ref(object, spec, "circle", ctx, bar, &CircularProgressBar::circle, true);
    F::Ref(object, spec, "circleRenderer", ctx, bar, &CircularProgressBar::circleRenderer, true);
    prefab::ReadString(spec, "regularBackground", bar.regularBackground, object, ctx, true);
    prefab::ReadString(spec, "boostBackground", bar.boostBackground, object, ctx, true);
}

void BuildCurrencyParticle(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"value"}, object, ctx);
    CurrencyParticle& particle = object.AddComponent<CurrencyParticle>();
    F::Ref(object, spec, "value", ctx, particle, &CurrencyParticle::value, true);
}

}  // namespace

void RegisterHudComponents() {
    ComponentFactory::Register("CircularProgressBar", BuildCircularProgressBar);
    ComponentFactory::Register("CurrencyParticle", BuildCurrencyParticle);
}

}  // namespace pv
