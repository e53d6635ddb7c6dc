#pragma once

#include <vector>

#include "engine/Handle.hpp"
#include "engine/Input.hpp"
#include "engine/Subscription.hpp"
#include "engine/Vector2.hpp"

namespace pv {

class Camera;
class Collider2D;
class GameObject;
class World;
struct Screen;

// Turns Input's finger events into press, release and tap calls on the components of the touched
// object (see PointerHandlers.hpp). The touched collider is found through the cameras, the one drawn
// last first: a camera takes part only where its viewport covers the finger, and only with the layers
// it shows. Whatever it hits first wins, even with no handler; the cameras below are not asked.
class PointerDispatcher {
public:
    struct Hit {
        Collider2D* collider = nullptr;
        const Camera* camera = nullptr;
        Vector2 worldPoint;
        explicit operator bool() const { return collider != nullptr; }
    };

    // The screen is read at every touch, so it may change size meanwhile.
    PointerDispatcher(Input& input, World& world, const Screen& screen);
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    // The topmost collider under a screen point, or an empty hit.
    Hit Raycast(Vector2 screenPoint) const;
    static Hit Raycast(World& world, const Screen& screen, Vector2 screenPoint);
    // The object a finger went down on, while the finger stays down and the object lives.
    GameObject* PressedObject(int finger) const;

private:
    struct Press {
        int finger;
        Handle<GameObject> object;
    };

    void OnDown(const Finger& finger);
    void OnUp(const Finger& finger);
    void OnTap(const Finger& finger);

    World& _world;
    const Screen& _screen;
    std::vector<Press> _presses;
    // Set between a finger's up and its tap (Input raises them back to back).
    int _tapFinger = -1;
    Handle<GameObject> _tapObject;
    Subscription _down, _up, _tap;
};

}  // namespace pv
