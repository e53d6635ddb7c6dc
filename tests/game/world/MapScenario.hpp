#pragma once

#include <string>
#include <vector>

#include "GameScenario.hpp"
#include "WorldFixture.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {
class Location;
class LocationModule;
class Map;
class SpriteRenderer;
}  // namespace pv

namespace pv::test {

// The shipped game with stand-ins for the interface's buttons on the map's objects, so that the
// player's taps and purchases reach the map and its tiles the way the real buttons will.
class MapScenario : public GameScenario {
protected:
    // Boots with the stand-ins in place and runs until the game is ready.
    void BootWithButtons();

    Map& map();
    Location& tile(int index);
    LocationModule& dressing();
    FakeTapButton& mapButton();
    FakeTapButton& enterButton(int index);
    FakePurchaseButton& buildButton(int index);
    GameObject& Object(const std::string& path);
    bool Shown(const std::string& path);
    bool Shown(const Handle<GameObject>& object) const;
    std::string TextOf(const Handle<TextRenderer>& text) const;
    std::string SpriteOf(const std::string& path);

    // The location's rank, written as its rank-ups would (whether it is loaded or not).
    void SetRankOf(int location, int rank);
    // The player pays the price and the build button reports the purchase; the celebration that
    // follows is opened and skipped by taps.
    void BuyLocation(int index);
    void OpenThePack();
    // The analytics events of that name and exactly those parameters.
    static int Reported(const std::string& event, const nlohmann::json& parameters);
    int LinesWith(const std::string& text);

    RecordingFeedback sounds;
};

}  // namespace pv::test
