#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Color.hpp"

namespace pv {

class BuildContext;
class GameObject;

// Registers the data builders of the engine's components with the ComponentFactory: SpriteRenderer,
// TextRenderer, SortingGroup, SpriteMask, Camera, BoxCollider2D, CircleCollider2D and Animator. Safe
// to call more than once. The fields of each are listed in docs/level-format.md.
void RegisterEngineComponents();

// Shared by the engine's and the game's builders.
namespace prefab {
// Reports every field of `spec` (besides "type") that is not in `known`: a misspelt field would
// otherwise be dropped without a word.
void CheckKnownFields(const nlohmann::json& spec, std::initializer_list<const char*> known,
                      GameObject& object, BuildContext& ctx);
// A sorting layer the table knows; an unknown name is an error, not a silent "Default".
bool ReadSortingLayer(const nlohmann::json& spec, const char* field, std::string& out, GameObject& object,
                      BuildContext& ctx, bool required = false);
// "#RRGGBB", "#RRGGBBAA" (or the short forms) or a colour name such as "yellow".
bool ReadColor(const nlohmann::json& spec, const char* field, Color& out, GameObject& object,
               BuildContext& ctx, bool required = false);
}  // namespace prefab

}  // namespace pv
