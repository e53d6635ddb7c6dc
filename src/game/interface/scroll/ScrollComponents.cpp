#include "game/interface/scroll/ScrollComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/interface/scroll/StageScroll.hpp"

namespace pv {
namespace {

using json = nlohmann::json;

void BuildStageScroll(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"scrollAreaTopY", "scrollAreaBottomY", "speedMultiplier", "speedDecrement",
                              "xDeltaToDetectAsHorizontal", "lastSnapshotOffset", "minimalFingerAgeToStop"},
                             object, ctx);
    StageScroll& scroll = object.AddComponent<StageScroll>();
    prefab::ReadFloat(spec, "scrollAreaTopY", scroll.scrollAreaTopY, object, ctx, true);
    prefab::ReadFloat(spec, "scrollAreaBottomY", scroll.scrollAreaBottomY, object, ctx, true);
    if (scroll.scrollAreaTopY < scroll.scrollAreaBottomY)
        ctx.Error(object, "scrollAreaTopY", "must not be below scrollAreaBottomY");
    prefab::ReadFloat(spec, "speedMultiplier", scroll.speedMultiplier, object, ctx);
    prefab::ReadFloat(spec, "speedDecrement", scroll.speedDecrement, object, ctx);
    prefab::ReadFloat(spec, "xDeltaToDetectAsHorizontal", scroll.xDeltaToDetectAsHorizontal, object, ctx);
    prefab::ReadFloat(spec, "lastSnapshotOffset", scroll.lastSnapshotOffset, object, ctx);
    prefab::ReadFloat(spec, "minimalFingerAgeToStop", scroll.minimalFingerAgeToStop, object, ctx);
    if (scroll.speedDecrement < 0.0f) {
        ctx.Error(object, "speedDecrement", "must be 0 or more");
        scroll.speedDecrement = 20.0f;
    }
}

}  // namespace

void RegisterScrollComponents() { ComponentFactory::Register("StageScroll", BuildStageScroll); }

void ResetScrollStatics() {
    StageScroll::_referenceModule = nullptr;
    StageScroll::_experienceModule = nullptr;
    StageScroll::_currencyModule = nullptr;
}

}  // namespace pv
