#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pv {

class LevelTree;
struct LevelNode;

// The fields the level gives each of the game's own components (the engine's components check theirs
// in their builders). The table is what docs/level-format.md lists; the loader checks a level against
// it before anything is built, so a bad level is refused whole with one line per problem.
class LevelSchema {
public:
    enum class Kind {
        Int,
        Float,
        Bool,
        Text,
        Sprite,           // an image name ("birds/robin/icon.svg")
        Choice,           // one of the names in `target`, separated by '|'
        Reference,        // a path to an object; `target`, when set, is a component it must carry
        ReferenceList,    // a list of such paths
        TemplateName,     // the name of a template that can be built
        SpriteTable,      // {"1": "world/desk_1.svg", "10": ...}: level -> image
        FlagSpriteTable,  // {"false": image, "true": image}: a state -> image
        Vector,           // [x, y] or [x, y, z]
        SpriteList,       // ["draw/egg_0.svg", ...]: at least one image name
    };

    struct Field {
        const char* name;
        Kind kind;
        const char* target = "";
        bool required = true;
    };

    // The fields of a game component type, or null when the type is not one of the game's.
    static const std::vector<Field>* Find(const std::string& type);
    // Adds (or replaces) the fields of a type: the layers above the world register their own
    // components' fields beside their builders. Field names must outlive the program (literals).
    static void Register(const std::string& type, std::vector<Field> fields);
    // The three feedback switches every button has, then `own`.
    static std::vector<Field> ButtonFields(std::vector<Field> own);
    static std::vector<std::string> Types();

    // Checks every component of a game type in `tree`: fields present, of their kind, nothing unknown,
    // paths resolving (within `tree`, or in `world` for a leading "/") to objects with the component
    // they need, template names known to `isTemplate`. One line per problem.
    static void Validate(const LevelTree& tree, const LevelTree* world,
                         const std::function<bool(const std::string&)>& isTemplate,
                         std::vector<std::string>& errors);
};

}  // namespace pv
