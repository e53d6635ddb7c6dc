#pragma once

#include <vector>

#include "engine/Engine.hpp"
#include "engine/World.hpp"
#include "game/bot/BotObservation.hpp"

namespace pv {

class BirdDrawWindow;
class BirdsModule;
class InterfaceModule;
class BoosterModule;
class Currency;
class Engine;
class ExperienceModule;
class FlyingSchool;
class GameObject;
class InterfaceModule;
class Location;
class Map;
class MissionsModule;
class SchoolManager;
class Stage;
class UpgradableElementMath;

// The built-in player's eyes: finds the world's objects the way the level places them and reads
// them into the plain observation the policy decides on. It reads only; BotActuator acts.
class BotWorld {
public:
    explicit BotWorld(Engine& engine) : _engine(engine) {}

    // False until the balance is in and the level is built.
    bool Ready() const;
    BotObservation Observe() const;

    std::vector<Stage*> Stages() const;
    Stage* StageAt(int index) const;
    FlyingSchool* School() const;
    SchoolManager* Pilot() const;
    // The school's level and prices; null while the level has no school.
    UpgradableElementMath* SchoolMath() const;
    Map* GetMap() const;
    Location* LocationAt(int index) const;

    // The window registry; null while the level has none.
    InterfaceModule* Windows() const;
    // A window is on the stack, in front or behind, or the backdrop is still fading away.
    bool AnyWindowOpen() const;
    // Every live object of type T in the world (a walk of the whole tree: not for every frame).
    template <class T>
    std::vector<T*> FindAll() const {
        return _engine.GetWorld().FindAllObjectsOfType<T>();
    }
    // The bird draw; null while the level has none.
    BirdDrawWindow* DrawWindow() const;
    // What to tap in the open bird draw, step by step as a person plays it: the egg until it opens,
    // then the first dealt card whose kind the desk lacks (else the first), then, once the result
    // has come in, the button that takes the bird. Null while the draw animates or is not open.
    GameObject* FindDrawTap() const;

    Currency* Coins() const;
    ExperienceModule* Ranks() const;
    BirdsModule* Catalogue() const;
    BoosterModule* Booster() const;
    MissionsModule* Missions() const;

    // Whether a finger at the object's screen point lands on the object itself.
    bool Reaches(const GameObject& object) const;
    // Whether a drag of the stages could bring the object under a finger (the scroll is not locked
    // and the view can stop where the object is on screen).
    bool ReachesByScrolling(const GameObject& object) const;
    // The most useful thing to tap now, as an attentive player sees it: a parent waiting at a desk, a
    // young bird waiting in its nest, a trainee ready to fly; else a running timer to speed up. Only
    // what a finger can reach; null when nothing is worth a tap.
    GameObject* FindTap() const;
    // Whether a bird waits for a finger that reaches it now (not merely a timer to speed up).
    bool BirdWaits() const;
    // What FindTap would pick if every part of the world were on screen, when a finger cannot reach
    // it where the view stands now: the place to scroll to. Null otherwise.
    GameObject* FindOutOfReach() const;

private:
    GameObject* FindTap(bool reachableOnly, bool* waiting = nullptr) const;

    Engine& _engine;
};

}  // namespace pv
