#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/core/IModule.hpp"
#include "game/world/ILocationSprites.hpp"
#include "game/world/LocationSprites.hpp"

namespace pv {

// Dresses the shared world objects in the look of the loaded location. Placed in the level data and
// handed to the game manager, which registers it as a provided module; the stages read their own
// pictures from it through ILocationSprites.
class LocationModule : public Component, public IModule, public ILocationSprites {
public:
    // Level data: one picture set per location, by location index.
    std::vector<Handle<LocationSprites>> spritesCollection;
    std::vector<Handle<SpriteRenderer>> roads;
    std::vector<Handle<SpriteRenderer>> backgrounds;
    std::vector<Handle<SpriteRenderer>> topGrounds;
    Handle<SpriteRenderer> launchPad;
    Handle<SpriteRenderer> school;

    // The set of the current location. A location without one (a short list in the level) is
    // dressed as location 0, after one line; null only when the list is empty.
    const LocationSprites* Sprites() const;

    // Every renderer of the lists takes the current location's picture.
    void ChangeSprites();

    std::string ReceptionGroundSprite() const override;
    std::string TreesSprite() const override;
    std::string BusStopSprite() const override;

private:
    mutable std::set<int> _reported;
};

}  // namespace pv
