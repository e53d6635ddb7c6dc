#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "game/world/LevelSchema.hpp"

namespace pv {

class BuildContext;
class GameObject;
class InterfaceWindow;

// Registers the builders and level fields of the window framework ("InterfaceModule", "Backdrop",
// "LoadingScreen", "AlertWindow", "InfoWindow", "InterfacePosition"). Safe to call more than once.
void RegisterWindowComponents();

// Forgets the framework's class-wide references, as a new process would.
void ResetWindowStatics();

// For the builders of every window: the fields all windows share ("backdropCanClose",
// "tabletFullscreen", both optional) followed by `own`, for LevelSchema::Register ...
std::vector<LevelSchema::Field> WindowFields(std::vector<LevelSchema::Field> own);
// ... and reading them onto the window.
void ReadWindowFields(InterfaceWindow& window, GameObject& object, const nlohmann::json& spec,
                      BuildContext& ctx);
// The check the engine's builders make, against a field table: one error per key it does not list.
void CheckFieldTable(const nlohmann::json& spec, const std::vector<LevelSchema::Field>& fields,
                     GameObject& object, BuildContext& ctx);

}  // namespace pv
