#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/JsonReader.hpp"
#include "engine/Prefab.hpp"

namespace pv {

class GameObject;
class World;

// One location as the level describes it.
struct LevelLocation {
    std::string name;
    int stages = 0;
    int nestsPerStage = 0;
};

// Reads data/level.json (resource "level"), checks it against itself and against the balance's counts
// (resource "rcDefault", read as shipped, so the check does not wait for the remote variables), sets
// the sorting and object layers, keeps the templates for birds made during play, and builds the world
// under a parent. A level with any problem is refused whole: one log line per problem, nothing built,
// and a result the caller checks before it starts the location. The format is docs/level-format.md.
//
// The component builders must be registered first: RegisterEngineComponents() (the loader does that
// itself) and the game's own (RegisterGameComponents() in src/game/boot).
class LevelLoader {
public:
    static constexpr const char* kResource = "level";
    static constexpr const char* kBalanceResource = "rcDefault";
    // Room to grow many times over (the shipped level is 80 KB, 18 deep, ~3,600 values), not to hang.
    static constexpr JsonReader::Limits kLevelLimits{2u << 20, 64, 50000};

    struct Result {
        bool ok = false;
        // The level's root object ("World") when ok.
        GameObject* root = nullptr;
        // Every problem, each already logged.
        std::vector<std::string> errors;
        explicit operator bool() const { return ok; }
    };

    // Builds under `parent`, the top when null. Paths with a leading "/" count from the top of the
    // world, so the shipped level, whose references say "/World/...", is built at the top.
    static Result Load(World& world, GameObject* parent = nullptr);
    // The same from the texts of the two files.
    static Result LoadFromText(World& world, const std::string& levelText, const std::string& balanceText,
                               GameObject* parent = nullptr);
    // The same from the two files already read (a test's many edited copies of one level).
    static Result LoadParsed(World& world, const nlohmann::json& level, const nlohmann::json& balance,
                             GameObject* parent = nullptr);

    // What the last successful load kept (empty before it and after a refusal).
    static bool IsLoaded();
    static const PrefabLibrary& Library();
    // A copy of a template under `parent` (the top when null); null, after logging, when the template
    // is unknown or broken. Paths in a template use nested inside it resolve from that use, as in the level.
    static GameObject* Instantiate(World& world, const std::string& templateName,
                                   GameObject* parent = nullptr);
    // The ids of the bird kinds, in the level's order; each names a template.
    static const std::vector<std::string>& BirdKinds();
    static const std::vector<LevelLocation>& Locations();
    // The objects named in the level's "references" ("mainCamera", "stages", "flyingSchool" ...), in
    // order; gone ones are skipped. Reference() gives the first.
    static std::vector<GameObject*> References(const std::string& name);
    static GameObject* Reference(const std::string& name);
    // Every image file the level and its templates name ("birds/robin/adult.svg"), sorted.
    static const std::vector<std::string>& ArtFiles();

    // Forgets the last load (tests start afresh in the same process).
    static void Reset();
};

}  // namespace pv
