/*
 * Runs the game's life from the component on the root object. The constructor stores what the
 * level provided, Awake registers the modules and starts the repeating timers, and Start prepares
 * the windows. OnGameReady then starts a task that waits for consent before it loads the game and
 * begins the tutorial. Most modules are held as IModule pointers and cast where they are used, so
 * an empty field, or one of another class, just skips that step.
 */
#include "game/boot/GameManager.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/InternetChecker.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/LocationModule.hpp"

namespace pv {

GameManager::GameManager() : GameManager(Setup{}) {}

GameManager::GameManager(Setup setup) : _ownedReferenceModule(std::make_unique<ReferenceModule>()) {
    // The public field is a plain pointer for the module tables to read; _ownedReferenceModule
    // keeps the object alive until the manager goes.
    referenceModule = _ownedReferenceModule.get();
    referenceModule->stages = std::move(setup.stages);
    referenceModule->flyingSchool = setup.flyingSchool;
    referenceModule->mainCamera = setup.mainCamera;
    referenceModule->scrollCamera = setup.scrollCamera;
    referenceModule->mainFtuxCamera = setup.mainFtuxCamera;
    referenceModule->scrollFtuxCamera = setup.scrollFtuxCamera;
    birdsModule = setup.birdsModule;
    audioModule = setup.audioModule;
    tutorialModule = setup.tutorialModule;
    locationModule = setup.locationModule;
    interfaceModule = setup.interfaceModule;
}

// Defined here because the header only declares ReferenceModule, and unique_ptr needs the whole
// class to delete it.
GameManager::~GameManager() = default;

void GameManager::Awake() {
    Engine& engine = Engine::Current();
    _inactivityWatcher = std::make_unique<InactivityWatcher>(engine.GetInput());

    // Counted before the modules are registered, so code run by the registration sees the new
    // number: 4 has already become 5.
    Game::SetSession(Game::Session() + 1);
    MVXCore::Setup();
    SDKManager::ShowBanners();
    // The modules are read from this object's fields, which the constructor has filled by now.
    GameCore::RegisterModules(*this, engine.GetWorld().RootHandles());

    engine.GetInput().SetRecordingThreshold(1.0f);
    engine.GetInput().SetRecordingLimit(20.0f);

    // The clock counts real seconds and never catches up after the app was away.
    const TimerId clock = engine.GetScheduler().Every(
        1.0,
        [this] {
            Game::SetTimeElapsed(Game::TimeElapsed() + 1);
            _inactivityWatcher->IncrementInactivityTime();
        },
        TimeKind::Real, "game_clock", Life());
    engine.GetScheduler().SetCatchUpLimit(clock, 1);
    engine.GetScheduler().Every(
        45.0, [] { SDKManager::ShowIntervalInter(); }, TimeKind::Game, "interval_inter", Life());
    // A crash or a killed process must not lose more than this much play.
    engine.GetScheduler().Every(
        AutosaveInterval, [] { SaveModule::SyncMemoryFile(); }, TimeKind::Real, "autosave", Life());
}

void GameManager::Start() {
    // The windows are prepared before the first frame, once every module is registered.
    if (auto* windows = dynamic_cast<InterfaceModule*>(interfaceModule)) windows->InitializeWindows();
    Engine::Current().SetTargetFrameRate(60);
    InternetChecker::CheckConnection();
    if (auto* audio = dynamic_cast<AudioModule*>(audioModule)) audio->SetAudioEvent();
}

void GameManager::Update(float) {
    if (!Engine::Current().GetInput().BackKeyReleasedThisFrame()) return;
    // The rating prompt sits over everything: the back key answers "Not now" to it first.
    if (RatingCard* card = RatingCard::Showing()) {
        // One press does one thing: the return keeps it from also closing a window under the card.
        card->Answer(0);
        return;
    }
    if (auto* windows = dynamic_cast<InterfaceModule*>(interfaceModule)) windows->BackButtonHide();
}

void GameManager::OnLocationLoad() {
    if (auto* locations = dynamic_cast<LocationModule*>(locationModule)) locations->ChangeSprites();
}

void GameManager::OnGameReady() {
    Log::Info("[Game] GameManager ready");
    Engine::Current().Tasks().Start(InitGame(), Life());
}

Task GameManager::InitGame() {
    // The task is suspended here, so Game::OnLoad and the tutorial come only after the wait has
    // ended.
    co_await SDKManager::WaitForConsentReady(10.0);
    Game::OnLoad();
    // The tutorial runs as a task of its own, bound to the tutorial module's life and not to the
    // manager's.
    if (auto* tutorial = dynamic_cast<TutorialModule*>(tutorialModule))
        Engine::Current().Tasks().Start(tutorial->StartTutorial(), tutorial->Life());
}

// Location 0 leads to 1, and any other id leads back to 0.
void GameManager::SwitchLocation() { Game::LoadLocation(SaveModule::CurrentLocationId() == 0 ? 1 : 0); }

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        // OnExit goes before the sync, so that what it changes in the save still reaches the file.
        // Without an initialized configuration only the sync runs.
        if (RemoteConfigModule::IsInitialized()) Game::OnExit();
        SaveModule::SyncMemoryFile();
    } else {
        if (RemoteConfigModule::IsInitialized())
            Game::OnLoad();
        else
            SaveModule::SyncMemoryFile();
    }
}

void GameManager::OnApplicationQuit() {
    Game::OnExit();
    SaveModule::SyncMemoryFile();
}

}  // namespace pv
