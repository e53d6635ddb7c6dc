#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/IModule.hpp"

namespace pv {

class Bird;
class GameObject;
class PrefabLibrary;
class World;

// The bird catalogue: the templates of every kind, birds made by kind, the kinds the player has
// drawn, and the random draws of the bird draw. A kind's identifier is its template's name.
//
// It is made from the loaded level (FromLevel) and handed to the game manager, which registers it as
// a provided module.
class BirdsModule : public IModule, public IInitializableModule {
public:
    static constexpr const char* UnlockedBirdsKey = "unlocked_birds_list";

    // Where the templates come from: their descriptions (read for a kind's icon and name) and a way to
    // build one under a parent.
    struct Templates {
        std::function<const nlohmann::json*(const std::string& name)> find;
        std::function<GameObject*(World& world, const std::string& name, GameObject* parent)> instantiate;
    };

    BirdsModule(Templates templates, std::vector<std::string> birdsList);
    ~BirdsModule() override;

    // The templates of a library, kept alive by the module.
    static Templates FromLibrary(std::shared_ptr<const PrefabLibrary> library);
    // The templates and the list of kinds of the level the loader holds.
    static std::unique_ptr<BirdsModule> FromLevel();

    // The kinds, by template name, in catalogue order.
    std::vector<std::string> birdsList;

    // Reads each kind's template; kinds without a usable template are logged and left out.
    void Initialize() override;

    // The usable kinds, in catalogue order.
    const std::vector<std::string>& Kinds() const { return _kinds; }
    bool Has(const std::string& identifier) const { return _birdsDict.count(identifier) != 0; }

    // Every kind the player has drawn, in draw order (the saved list itself).
    std::vector<std::string>& UnlockedBirds() const;
    void AddUnlockedBird(const std::string& bird);

    // A bird made from template `name` under `parent` (a top-level object when null), with its
    // Identifier set; null after one error line when there is no such bird template. Templates outside
    // the catalogue (the nurse) may be made too.
    Bird* Instantiate(const std::string& name, GameObject* parent) const;
    // The same kind under `parent` (the bird's own parent when null), at the bird's position.
    Bird* Clone(const Bird& bird, GameObject* parent = nullptr) const;

    // The kind's icon image and display name; empty for an unknown kind.
    std::string GetIcon(const std::string& identifier) const;
    std::string GetBirdName(const std::string& identifier) const;

    // Uniform among all kinds; empty when the catalogue is empty.
    std::string GetRandomBird() const;
    // `amount` different kinds, the ones the player does not have first; fewer (after one error
    // line) when the catalogue holds fewer kinds.
    std::vector<std::string> GetUniqueBirds(int amount) const;
    // A kind neither drawn nor selected; else any kind not selected.
    std::string GetUniqueBird(const std::vector<std::string>& selectedBirds) const;
    // Uniform among the kinds not selected; empty when every kind is.
    std::string GetRandomBird(const std::vector<std::string>& selectedBirds) const;

private:
    struct Kind {
        std::string icon;
        std::string birdName;
    };

    std::string Pick(const std::vector<std::string>& candidates) const;

    Templates _templates;
    std::map<std::string, Kind> _birdsDict;
    std::vector<std::string> _kinds;
};

}  // namespace pv
