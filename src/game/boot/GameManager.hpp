#pragma once

#include <memory>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Task.hpp"
#include "game/core/IModule.hpp"
#include "game/services/InactivityWatcher.hpp"

namespace pv {

class AnalyticsModule;
class Camera;
class CurrencyModule;
class FlyingSchool;
class ReferenceModule;
class Stage;

// The behaviour on the world's root object: counts the run, starts the SDK and the modules, runs the
// clocks, and answers the back key and the app's pause, resume and quit.
class GameManager : public Component {
public:
    // The provided modules, in declaration order. The level data fills them; an empty one is
    // registered empty. Each is an IModule so the registry can check its class when injecting.
    IModule* birdsModule = nullptr;
    IModule* audioModule = nullptr;
    ReferenceModule* referenceModule = nullptr;
    IModule* tutorialModule = nullptr;
    IModule* locationModule = nullptr;
    IModule* interfaceModule = nullptr;

    static inline AnalyticsModule* _analyticsModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;

    // Seconds of real time between autosaves while the game runs.
    static constexpr double AutosaveInterval = 30.0;

    // What the level data hands the manager before its start-up runs.
    struct Setup {
        IModule* birdsModule = nullptr;
        IModule* audioModule = nullptr;
        IModule* tutorialModule = nullptr;
        IModule* locationModule = nullptr;
        IModule* interfaceModule = nullptr;
        std::vector<Handle<Stage>> stages;
        Handle<FlyingSchool> flyingSchool;
        // The registry's Initialize calls (the camera fit) read these, so they must be in place first.
        Handle<Camera> mainCamera;
        Handle<Camera> scrollCamera;
        Handle<Camera> mainFtuxCamera;
        Handle<Camera> scrollFtuxCamera;
    };

    GameManager();
    explicit GameManager(Setup setup);
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void OnLocationLoad();
    void OnGameReady();
    void SwitchLocation();

    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    InactivityWatcher& Watcher() { return *_inactivityWatcher; }

private:
    Task InitGame();

    std::unique_ptr<InactivityWatcher> _inactivityWatcher;
    std::unique_ptr<ReferenceModule> _ownedReferenceModule;
};

}  // namespace pv
