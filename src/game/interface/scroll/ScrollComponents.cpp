/*
 * Makes the scroll components buildable from level JSON. RegisterScrollComponents ties type names
 * to build functions and, for the types described here, to a schema of their fields. A build
 * function checks the field names, adds the component, then reads values straight into its members
 * and reports bad ones through the context. The element scrolls share their schema part, their
 * reading and their collider check, so a field common to both is handled in those helpers.
 * ResetScrollStatics clears the module pointers that the scrolls share.
 */
#include "game/interface/scroll/ScrollComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/BoxCollider2D.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/SpriteMask.hpp"
#include "game/interface/scroll/FingerEventBinding.hpp"
#include "game/interface/scroll/HorizontalElementScroll.hpp"
#include "game/interface/scroll/MapScroll.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/interface/scroll/VerticalElementScroll.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

// The fling's four optional fields, which every scroll reads alike.
void ReadFling(float& speedMultiplier, float& speedDecrement, float& lastSnapshotOffset,
               float& minimalFingerAgeToStop, GameObject& object, const json& spec, BuildContext& ctx) {
    // The parameters are references to the component's own members, so the values land there
    // directly.
    prefab::ReadFloat(spec, "speedMultiplier", speedMultiplier, object, ctx);
    prefab::ReadFloat(spec, "speedDecrement", speedDecrement, object, ctx);
    prefab::ReadFloat(spec, "lastSnapshotOffset", lastSnapshotOffset, object, ctx);
    prefab::ReadFloat(spec, "minimalFingerAgeToStop", minimalFingerAgeToStop, object, ctx);
    // The error does not stop the build, so a usable value replaces the bad one: -5 is reported
    // and becomes 20.
    if (speedDecrement < 0.0f) {
        ctx.Error(object, "speedDecrement", "must be 0 or more");
        speedDecrement = 20.0f;
    }
}

void BuildStageScroll(GameObject& object, const json& spec, BuildContext& ctx) {
    // The list has to name every field read below; one added to the reads must be added here as
    // well.
    prefab::CheckKnownFields(spec,
                             {"scrollAreaTopY", "scrollAreaBottomY", "speedMultiplier", "speedDecrement",
                              "xDeltaToDetectAsHorizontal", "lastSnapshotOffset", "minimalFingerAgeToStop"},
                             object, ctx);
    StageScroll& scroll = object.AddComponent<StageScroll>();
    prefab::ReadFloat(spec, "scrollAreaTopY", scroll.scrollAreaTopY, object, ctx, true);
    prefab::ReadFloat(spec, "scrollAreaBottomY", scroll.scrollAreaBottomY, object, ctx, true);
    // Equal limits pass. The error changes neither value.
    if (scroll.scrollAreaTopY < scroll.scrollAreaBottomY)
        ctx.Error(object, "scrollAreaTopY", "must not be below scrollAreaBottomY");
    prefab::ReadFloat(spec, "xDeltaToDetectAsHorizontal", scroll.xDeltaToDetectAsHorizontal, object, ctx);
    ReadFling(scroll.speedMultiplier, scroll.speedDecrement, scroll.lastSnapshotOffset,
              scroll.minimalFingerAgeToStop, object, spec, ctx);
}

// The fling's fields, shared by both element scrolls.
const char* const kFlingFields[] = {"speedMultiplier", "speedDecrement", "lastSnapshotOffset",
                                    "minimalFingerAgeToStop"};

// Takes the type's own fields by value and appends the fling's four and the viewport, all marked
// optional. The names must agree with those the build functions accept and read.
std::vector<LevelSchema::Field> ElementFields(std::vector<LevelSchema::Field> own) {
    for (const char* name : kFlingFields) own.push_back({name, K::Float, "", false});
    own.push_back({"viewport", K::Reference, "SpriteMask", false});
    return own;
}

// Reads what both element scrolls have in common. The caller gives each limit's name with the
// member it fills, so the same order check serves either axis and its message uses the level's own
// field names. Both limits are read as required.
void ReadElementScroll(ElementScroll& scroll, const char* lowerName, float& lower, const char* upperName,
                       float& upper, GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::ReadFloat(spec, lowerName, lower, object, ctx, true);
    prefab::ReadFloat(spec, upperName, upper, object, ctx, true);
    // Limits of 2 and 2 pass and leave the element fixed at 2; 2 and 1 are reported on the upper
    // field.
    if (upper < lower) ctx.Error(object, upperName, std::string("must not be below ") + lowerName);
    ReadFling(scroll.speedMultiplier, scroll.speedDecrement, scroll.lastSnapshotOffset,
              scroll.minimalFingerAgeToStop, object, spec, ctx);
    F::Ref(object, spec, "viewport", ctx, scroll, &ElementScroll::viewport);
    // Once the object's components are all there, whatever their order.
    GameObject* self = &object;
    ctx.Defer([self](BuildContext& c) {
        // OnFingerDown gives up when the element has no box of its own, so without this error the
        // scroll would load and never start a drag.
        if (self->GetComponent<BoxCollider2D>() == nullptr)
            c.Error(*self, "type", "needs a BoxCollider2D on its object: drags start inside it");
    });
}

void BuildVerticalElementScroll(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(
        spec,
        {"scrollAreaLimitTopY", "scrollAreaLimitBottomY", "tabletOnly", "disableOnX", "speedMultiplier",
         "speedDecrement", "lastSnapshotOffset", "minimalFingerAgeToStop", "viewport"},
        object, ctx);
    VerticalElementScroll& scroll = object.AddComponent<VerticalElementScroll>();
    // The top limit is passed as the lower bound: a top of 0 with a bottom of 6 passes, while 6
    // and 0 are reported.
    ReadElementScroll(scroll, "scrollAreaLimitTopY", scroll.scrollAreaLimitTopY, "scrollAreaLimitBottomY",
                      scroll.scrollAreaLimitBottomY, object, spec, ctx);
    prefab::ReadBool(spec, "tabletOnly", scroll.tabletOnly, object, ctx);
    prefab::ReadBool(spec, "disableOnX", scroll.disableOnX, object, ctx);
}

void BuildHorizontalElementScroll(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec,
                             {"scrollAreaLimitLeftX", "scrollAreaLimitRightX", "speedMultiplier",
                              "speedDecrement", "lastSnapshotOffset", "minimalFingerAgeToStop", "viewport"},
                             object, ctx);
    // Added before the reading, since the limits and the viewport are written into the component
    // itself.
    HorizontalElementScroll& scroll = object.AddComponent<HorizontalElementScroll>();
    ReadElementScroll(scroll, "scrollAreaLimitLeftX", scroll.scrollAreaLimitLeftX, "scrollAreaLimitRightX",
                      scroll.scrollAreaLimitRightX, object, spec, ctx);
}

void BuildFingerEventBinding(GameObject& object, const json& spec, BuildContext& ctx) {
    // Names and slots are paired by index, so both arrays must keep the order down, set, up.
    const char* const events[] = {"onFingerDown", "onFingerSet", "onFingerUp"};
    prefab::CheckKnownFields(spec, {"target", events[0], events[1], events[2]}, object, ctx);
    FingerEventBinding& binding = object.AddComponent<FingerEventBinding>();
    F::Ref(object, spec, "target", ctx, binding, &FingerEventBinding::target, true);
    FingerEventBinding::Handler* slots[] = {&binding.onFingerDown, &binding.onFingerSet, &binding.onFingerUp};
    for (int i = 0; i < 3; ++i) {
        std::string name;
        // A skipped event keeps its null handler, and Start then makes no subscription for it.
        if (!prefab::ReadString(spec, events[i], name, object, ctx)) continue;
        *slots[i] = FingerEventBinding::FindHandler(name);
        // An unknown name is reported and leaves the slot null, so the event stays unheard instead
        // of reaching a wrong handler.
        if (*slots[i] == nullptr)
            ctx.Error(object, events[i],
                      "\"" + name + "\" is not FingerDownHori, FingerSetHori or FingerUpHori");
    }
}

void BuildMapScroll(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"scrollArea"}, object, ctx);
    MapScroll& scroll = object.AddComponent<MapScroll>();
    // Read as required, because MapScroll::Start refuses to set up dragging when the area is
    // empty.
    F::Ref(object, spec, "scrollArea", ctx, scroll, &MapScroll::scrollArea, true);
}

}  // namespace

// Has to run before a level using these types is built. The name given to the schema and the one
// given to the factory must be the same for a type.
void RegisterScrollComponents() {
    ComponentFactory::Register("StageScroll", BuildStageScroll);

    // The limits lack the false that marks the optional fields, in step with ReadElementScroll,
    // which reads them as required.
    LevelSchema::Register("VerticalElementScroll", ElementFields({{"scrollAreaLimitTopY", K::Float},
                                                                  {"scrollAreaLimitBottomY", K::Float},
                                                                  {"tabletOnly", K::Bool, "", false},
                                                                  {"disableOnX", K::Bool, "", false}}));
    ComponentFactory::Register("VerticalElementScroll", BuildVerticalElementScroll);
    LevelSchema::Register("HorizontalElementScroll", ElementFields({{"scrollAreaLimitLeftX", K::Float},
                                                                    {"scrollAreaLimitRightX", K::Float}}));
    ComponentFactory::Register("HorizontalElementScroll", BuildHorizontalElementScroll);
    // These choices repeat the names FindHandler knows; a new handler has to be added in both
    // places, and in the error text of BuildFingerEventBinding.
    const char* handlers = "FingerDownHori|FingerSetHori|FingerUpHori";
    LevelSchema::Register("FingerEventBinding", {{"target", K::Reference, "HorizontalElementScroll"},
                                                 {"onFingerDown", K::Choice, handlers, false},
                                                 {"onFingerSet", K::Choice, handlers, false},
                                                 {"onFingerUp", K::Choice, handlers, false}});
    ComponentFactory::Register("FingerEventBinding", BuildFingerEventBinding);
    LevelSchema::Register("MapScroll", {{"scrollArea", K::Reference, "BoxCollider2D"}});
    ComponentFactory::Register("MapScroll", BuildMapScroll);
}

// The pointers are static and not owned, so they would outlast the modules they point to. Once
// they are null, element scrolls and the map scroll find no main camera and ignore fingers until
// the pointers are set again.
void ResetScrollStatics() {
    StageScroll::_referenceModule = nullptr;
    StageScroll::_experienceModule = nullptr;
    StageScroll::_currencyModule = nullptr;
    // One pointer in the base class serves the scrolls derived from it, so they need no lines of
    // their own.
    ElementScroll::_referenceModule = nullptr;
    MapScroll::_referenceModule = nullptr;
    MapScroll::_cameraSettingsModule = nullptr;
    MapScroll::_interfaceModule = nullptr;
}

}  // namespace pv
