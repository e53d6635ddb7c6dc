/*
 * Picks the picture set of the current location and applies it to the shared renderers. Roads,
 * backgrounds, top grounds, the launch pad and the school are pushed by ChangeSprites(), which
 * must run again after the location changes. Reception ground, trees and bus stop are instead
 * pulled by name through the getters. Both ways go through Sprites(), so they share one fallback.
 */
#include "game/world/LocationModule.hpp"

#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {
void Dress(const Handle<SpriteRenderer>& renderer, const std::string& sprite) {
    if (SpriteRenderer* r = renderer.Get()) r->SetSprite(sprite);
}
}  // namespace

const LocationSprites* LocationModule::Sprites() const {
    const int location = SaveModule::CurrentLocationId();
    // An index past the list and an entry whose handle is empty end the same way: with 3 sets,
    // location 4 takes the front one. The result is null if that front handle is empty too.
    if (location >= 0 && location < static_cast<int>(spritesCollection.size()))
        if (const LocationSprites* sprites = spritesCollection[static_cast<std::size_t>(location)].Get())
            return sprites;
    const LocationSprites* fallback = spritesCollection.empty() ? nullptr : spritesCollection.front().Get();
    // insert() reports true only for a new index, so each location is logged once however often
    // the getters ask.
    if (_reported.insert(location).second)
        Log::Error(
            "[Location] Location " + std::to_string(location + 1) + " has no picture set (" +
            std::to_string(spritesCollection.size()) + " in the level); " +
            (fallback != nullptr ? "it wears the first location's look" : "the world keeps its pictures"));
    return fallback;
}

void LocationModule::ChangeSprites() {
    const LocationSprites* sprites = Sprites();
    // With no set at all the renderers keep what they wear; the getters return an empty name in
    // that case.
    if (sprites == nullptr) return;
    for (const auto& road : roads) Dress(road, sprites->road);
    for (const auto& background : backgrounds) Dress(background, sprites->background);
    for (const auto& ground : topGrounds) Dress(ground, sprites->topGround);
    Dress(launchPad, sprites->launchPad);
    Dress(school, sprites->school);
}

std::string LocationModule::ReceptionGroundSprite() const {
    const LocationSprites* sprites = Sprites();
    return sprites != nullptr ? sprites->receptionGround : std::string();
}

std::string LocationModule::TreesSprite() const {
    const LocationSprites* sprites = Sprites();
    return sprites != nullptr ? sprites->trees : std::string();
}

std::string LocationModule::BusStopSprite() const {
    const LocationSprites* sprites = Sprites();
    return sprites != nullptr ? sprites->busStop : std::string();
}

}  // namespace pv
