#pragma once

#include "engine/Vector2.hpp"
#include "game/bot/BotAction.hpp"

namespace pv {

class BotWorld;
class Engine;
class GameObject;
class Map;

// The built-in player's hands. A purchase goes the way its button goes: the price is spent from the
// coins first and, only when that succeeds, the owner of the thing bought grants it. A tap is a finger
// down and up at the object's screen point, queued for the next frame's input like a real touch.
// Nothing here writes a save key or a balance directly.
class BotActuator {
public:
    // Fingers of the built-in player count from here, above the mouse, touches and scripts.
    static constexpr int Finger = 40;

    BotActuator(Engine& engine, BotWorld& world) : _engine(engine), _world(world) {}

    // False (with nothing spent) when the game no longer offers it or the coins fall short.
    bool Perform(const BotAction& action);
    // Down and up in the same frame: a quick tap whatever the frame's length.
    void Tap(const GameObject& object);
    // A finger down and up at a screen point.
    void TapAt(Vector2 screen);
    // Taps the object when a finger reaches it where it is shown now; whether it did.
    bool TapIfReached(const GameObject& object);
    // Drags the column of stages toward the object, at most a screen's half a time, as a finger would:
    // down, across and up within one frame, so the view moves by the drag exactly and does not fling.
    // False when there is nothing to scroll, the scroll is locked, or the view is there already.
    bool Scroll(const GameObject& target);
    // Drags the open map toward a part of it that is off the screen, the same way (the map follows the
    // finger). False when the map is closed or the part is in view already.
    bool DragMap(const Map& map, const GameObject& target);

private:
    bool Spend(double price);
    // Taps the price button when it is shown and a finger reaches it; false to buy another way.
    bool TapButton(const GameObject* button);
    // Taps the button when a finger reaches it (true), else drags it into view for the next look.
    bool PressOrBringIntoView(const GameObject& button);
    bool DrawKind(int stage);

    Engine& _engine;
    BotWorld& _world;
};

}  // namespace pv
