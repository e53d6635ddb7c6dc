#pragma once

#include <memory>

namespace pv {

class Engine;
class GameManager;
class GameObject;
class BirdsModule;

// The whole game made in a running engine: the world from the level data, the bird catalogue, and the
// root object with the game manager (whose creation runs the start-up). Keep it for the run.
class GameBoot {
public:
    explicit GameBoot(Engine& engine);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    GameManager& Manager() { return *_manager; }
    // False when the level data was refused: the shell runs and saves, but no location starts.
    bool WorldLoaded() const { return _world != nullptr; }
    GameObject* WorldRoot() const { return _world; }

private:
    std::unique_ptr<BirdsModule> _birds;
    GameObject* _world = nullptr;
    GameManager* _manager = nullptr;
};

}  // namespace pv
