/*
 * Turns a running engine into a started game inside one constructor. It registers the component
 * builders, loads the level into the world, gathers the modules, stages and cameras that the level
 * names into a GameManager::Setup, and moves that into a GameManager on a new root object. A
 * refused level does not end the sequence: a refusal screen goes up, references that are not found
 * leave their fields empty, and the manager is still made.
 */
#include "game/boot/GameBoot.hpp"

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/World.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/boot/GameManager.hpp"
#include "game/boot/RefusalScreen.hpp"
#include "game/boot/SaveValueLimits.hpp"
#include "game/core/Game.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/services/AudioModule.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/LocationModule.hpp"
#include "game/world/Stage.hpp"

namespace pv {

GameBoot::GameBoot(Engine& engine) {
    // The log lines of the offline earnings use the economy's short number format.
    OfflineBonus::_formatAmount = [](double amount) { return ToCurrencyFormat(amount); };
    // The builders go in before the load, because the level data makes its components through the
    // factory they fill.
    RegisterGameComponents();
    LevelLoader::Result level = LevelLoader::Load(engine.GetWorld());
    if (level) {
        // This pointer is also the flag behind WorldLoaded(): on a refusal it stays null, and so
        // does _birds.
        _world = level.root;
        _birds = BirdsModule::FromLevel();
    } else {
        Log::Error("[Game] The level data was refused (" + std::to_string(level.errors.size()) +
                   " problems above); no location will start until it is mended.");
        std::string first = level.errors.empty() ? std::string("it cannot be read") : level.errors.front();
        // rfind with position 0 tests only the start of the text, and the tag is eight characters
        // long, so "[Level] no stages" is shown as "no stages".
        if (first.rfind("[Level] ", 0) == 0) first.erase(0, 8);
        RefusalScreen::Show(engine.GetWorld(),
                            "The level data (" + Resources::PathOf(LevelLoader::kResource) + ")", first);
    }
    World& world = engine.GetWorld();
    // One screen: a refused level already says why the game cannot start.
    if (level)
        RemoteConfigModule::OnDefaultsRefused = [&world](const std::string& why) {
            RefusalScreen::Show(
                world, "The balance (" + Resources::PathOf(RemoteConfigModule::ConfigFileName) + ")", why);
        };

    GameManager::Setup setup;
    // The setup gets a plain pointer. GameBoot keeps the ownership, which is why it has to stay
    // alive for as long as the manager uses the catalogue.
    if (_birds) setup.birdsModule = _birds.get();
    if (GameObject* audio = LevelLoader::Reference("audioModule"))
        setup.audioModule = audio->GetComponent<AudioModule>();
    if (GameObject* dressing = LevelLoader::Reference("locationModule"))
        setup.locationModule = dressing->GetComponent<LocationModule>();
    if (GameObject* interface = LevelLoader::Reference("interfaceModule"))
        setup.interfaceModule = interface->GetComponent<InterfaceModule>();
    if (GameObject* tutorial = LevelLoader::Reference("tutorialModule"))
        setup.tutorialModule = tutorial->GetComponent<TutorialModule>();
    // Set before the manager exists, since its start-up runs while it is being added below.
    if (level) Game::SetLocationCount(static_cast<int>(LevelLoader::Locations().size()));
    InstallSaveValueLimits();
    // An object without a Stage is passed over, so a place in setup.stages can differ from the
    // place in the level's list.
    for (GameObject* object : LevelLoader::References("stages"))
        if (Stage* stage = object->GetComponent<Stage>()) setup.stages.emplace_back(*stage);
    if (GameObject* school = LevelLoader::Reference("flyingSchool"))
        if (FlyingSchool* found = school->GetComponent<FlyingSchool>())
            setup.flyingSchool = Handle<FlyingSchool>(*found);
    // A missing object and an object without a Camera both end as an empty handle.
    auto camera = [](const char* name) {
        GameObject* object = LevelLoader::Reference(name);
        Camera* found = object != nullptr ? object->GetComponent<Camera>() : nullptr;
        return found != nullptr ? Handle<Camera>(*found) : Handle<Camera>();
    };
    setup.mainCamera = camera("mainCamera");
    setup.scrollCamera = camera("scrollCamera");
    setup.mainFtuxCamera = camera("mainFtuxCamera");
    setup.scrollFtuxCamera = camera("scrollFtuxCamera");
    // The root object comes last among the top-level objects; creating it runs the start-up.
    GameObject& root = engine.GetWorld().CreateObject("GameManager");
    _manager = &root.AddComponent<GameManager>(std::move(setup));
}

// The hook is class-wide and its lambda holds a reference to this engine's world, so it must not
// outlive this run.
GameBoot::~GameBoot() { RemoteConfigModule::OnDefaultsRefused = nullptr; }

}  // namespace pv
