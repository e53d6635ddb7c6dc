/*
 * Teaches the level loader the window framework's component types. RegisterWindowComponents pairs
 * a LevelSchema field table with a ComponentFactory builder under the same type name. A builder
 * reports unknown keys, adds its component, then reads the fields into it; problems go to the
 * BuildContext and no builder returns early, so one bad field does not hide the next. The shared
 * window flags pass through WindowFields for the table and ReadWindowFields for the values.
 */
#include "game/interface/windows/WindowComponents.hpp"

#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/hud/CurrencyDisplay.hpp"
#include "game/interface/hud/InterfacePosition.hpp"
#include "game/interface/hud/RankDisplay.hpp"
#include "game/interface/windows/AdvertPlaceholder.hpp"
#include "game/interface/windows/AlertWindow.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;

// The key list, the reads and the registered table must name the same fields. A field left out of
// the list is reported as unknown; one left out of the reads has no effect.
void BuildInterfaceModule(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"windows", "backdrop", "loadingScreen", "blackBars", "tapEffect"}, object,
                             ctx);
    InterfaceModule& module = object.AddComponent<InterfaceModule>();
    F::RefList(object, spec, "windows", ctx, module, &InterfaceModule::windows, true);
    F::Ref(object, spec, "backdrop", ctx, module, &InterfaceModule::backdrop, true);
    F::Ref(object, spec, "loadingScreen", ctx, module, &InterfaceModule::loadingScreen);
    F::Ref(object, spec, "blackBars", ctx, module, &InterfaceModule::blackBars);
    prefab::ReadString(spec, "tapEffect", module.tapEffect, object, ctx);
}

void BuildInterfacePosition(GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::CheckKnownFields(spec, {"location", "offset", "ignoreNotch", "bannersOffset"}, object, ctx);
    InterfacePosition& position = object.AddComponent<InterfacePosition>();
    std::string location;
    // The name is parsed only after a string was read, so a missing location does not also raise
    // the unknown-anchor error. After a rejected name the remaining fields are still read.
    if (prefab::ReadString(spec, "location", location, object, ctx, true) &&
        !ParseLocationType(location.c_str(), position.location))
        ctx.Error(object, "location", "unknown anchor \"" + location + "\"");
    prefab::ReadVector3(spec, "offset", position.offset, object, ctx);
    prefab::ReadBool(spec, "ignoreNotch", position.ignoreNotch, object, ctx);
    prefab::ReadVector3(spec, "bannersOffset", position.bannersOffset, object, ctx);
}

}  // namespace

// Shared rows come first, then own in its given order: AlertWindow's single "message" row makes a
// table of three. Names are not compared, so an own row repeating a shared name would be listed
// twice.
std::vector<LevelSchema::Field> WindowFields(std::vector<LevelSchema::Field> own) {
    std::vector<LevelSchema::Field> fields = {{"backdropCanClose", K::Bool, "", false},
                                              {"tabletFullscreen", K::Bool, "", false}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Must keep step with WindowFields: a flag listed there but not read here would be accepted in a
// level and then ignored.
void ReadWindowFields(InterfaceWindow& window, GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::ReadBool(spec, "backdropCanClose", window.backdropCanClose, object, ctx);
    prefab::ReadBool(spec, "tabletFullscreen", window.tabletFullscreen, object, ctx);
}

void CheckFieldTable(const json& spec, const std::vector<LevelSchema::Field>& fields, GameObject& object,
                     BuildContext& ctx) {
    // The spec must be a JSON object, since value() throws on other kinds, and also when "type" is
    // present but not a string.
    const std::string type = spec.value("type", std::string("component"));
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        // The type name is not a row of the table, so without this skip it would be reported as
        // unknown.
        if (it.key() == "type") continue;
        bool found = false;
        // The loop goes on after a miss. With rows "title" and "message", a spec of type
        // "InfoWindow" holding "titel" and "message" gives one error, on "titel": "is not a field
        // of InfoWindow".
        for (const auto& f : fields) found = found || it.key() == f.name;
        if (!found) ctx.Error(object, it.key(), "is not a field of " + type);
    }
}

void RegisterWindowComponents() {
    // A false in the last place makes a row optional. The builder mirrors this: rows without it
    // are read with a trailing true, while loadingScreen and blackBars are read without one.
    LevelSchema::Register("InterfaceModule", {{"windows", K::ReferenceList},
                                              {"backdrop", K::Reference, "Backdrop"},
                                              {"loadingScreen", K::Reference, "LoadingScreen", false},
                                              {"blackBars", K::Reference, "", false},
                                              {"tapEffect", K::TemplateName, "", false}});
    ComponentFactory::Register("InterfaceModule", BuildInterfaceModule);

    LevelSchema::Register("Backdrop", {});
    ComponentFactory::Register("Backdrop", [](GameObject& object, const json& spec, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {}, object, ctx);
        object.AddComponent<Backdrop>();
    });

    LevelSchema::Register("LoadingScreen", {{"loader", K::Reference}});
    ComponentFactory::Register("LoadingScreen", [](GameObject& object, const json& spec, BuildContext& ctx) {
        prefab::CheckKnownFields(spec, {"loader"}, object, ctx);
        LoadingScreen& screen = object.AddComponent<LoadingScreen>();
        F::Ref(object, spec, "loader", ctx, screen, &LoadingScreen::loader, true);
    });

    LevelSchema::Register("AlertWindow", WindowFields({{"message", K::Reference, "TextRenderer"}}));
    ComponentFactory::Register("AlertWindow", [](GameObject& object, const json& spec, BuildContext& ctx) {
        // The shared flags are spelled out here and for InfoWindow, not taken from WindowFields,
        // so a new shared flag must be added to both lists or levels using it get an error.
        prefab::CheckKnownFields(spec, {"backdropCanClose", "tabletFullscreen", "message"}, object, ctx);
        AlertWindow& window = object.AddComponent<AlertWindow>();
        ReadWindowFields(window, object, spec, ctx);
        F::Ref(object, spec, "message", ctx, window, &AlertWindow::message, true);
    });

    LevelSchema::Register("InfoWindow", WindowFields({{"title", K::Reference, "TextRenderer"},
                                                      {"message", K::Reference, "TextRenderer"},
                                                      {"closeButton", K::Reference, "ActionButton"}}));
    ComponentFactory::Register("InfoWindow", [](GameObject& object, const json& spec, BuildContext& ctx) {
        prefab::CheckKnownFields(
            spec, {"backdropCanClose", "tabletFullscreen", "title", "message", "closeButton"}, object, ctx);
        InfoWindow& window = object.AddComponent<InfoWindow>();
        ReadWindowFields(window, object, spec, ctx);
        F::Ref(object, spec, "title", ctx, window, &InfoWindow::title, true);
        F::Ref(object, spec, "message", ctx, window, &InfoWindow::message, true);
        F::Ref(object, spec, "closeButton", ctx, window, &InfoWindow::closeButton, true);
    });

    // Registered without WindowFields, so "backdropCanClose" or "tabletFullscreen" on this card is
    // reported as unknown.
    LevelSchema::Register("AdvertPlaceholder", {{"placementLabel", K::Reference, "TextRenderer"},
                                                {"countdown", K::Reference, "TextRenderer"},
                                                {"closeButton", K::Reference, "ActionButton"}});
    ComponentFactory::Register(
        "AdvertPlaceholder", [](GameObject& object, const json& spec, BuildContext& ctx) {
            prefab::CheckKnownFields(spec, {"placementLabel", "countdown", "closeButton"}, object, ctx);
            AdvertPlaceholder& card = object.AddComponent<AdvertPlaceholder>();
            F::Ref(object, spec, "placementLabel", ctx, card, &AdvertPlaceholder::placementLabel, true);
            F::Ref(object, spec, "countdown", ctx, card, &AdvertPlaceholder::countdown, true);
            F::Ref(object, spec, "closeButton", ctx, card, &AdvertPlaceholder::closeButton, true);
        });

    // These choices have to be names ParseLocationType accepts, or a level that fits the table
    // would still fail in the builder.
    LevelSchema::Register("InterfacePosition",
                          {{"location", K::Choice,
                            "Left|HorMiddle|Right|Top|VerMiddle|Bottom|LeftTop|MiddleTop|"
                            "RightTop|LeftMiddle|Center|RightMiddle|LeftBottom|"
                            "MiddleBottom|RightBottom"},
                           {"offset", K::Vector, "", false},
                           {"ignoreNotch", K::Bool, "", false},
                           {"bannersOffset", K::Vector, "", false}});
    ComponentFactory::Register("InterfacePosition", BuildInterfacePosition);
}

// A class-wide reference added to the framework needs a line here, or it would carry over into the
// next run.
void ResetWindowStatics() {
    InterfaceWindow::_interfaceModule = nullptr;
    InterfaceWindow::_cameraSettingsModule = nullptr;
    InterfaceModule::_referenceModule = nullptr;
    InterfacePosition::_camera = nullptr;
    CurrencyDisplay::_currencyModule = nullptr;
    RankDisplay::_experienceModule = nullptr;
}

}  // namespace pv
