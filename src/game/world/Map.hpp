#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/world/ITapButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class CurrencyModule;
class ExperienceModule;
class ISoundEffects;
class Location;
class ReferenceModule;

// The map overlay with a tile per location, seen through its own camera. It opens and closes only by
// the map button, which stays locked until the first location reaches the unlock rank.
class Map : public Component {
public:
    static constexpr const char* OpenCue = "mapOpen";
    static constexpr const char* CloseCue = "button";

    // Remote variable: the rank of location 0 from which the map can be opened.
    static inline int _unlockRank = 0;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    static inline ISoundEffects* _audio = nullptr;
    // The main camera, whose fit to the screen the map camera copies.
    static inline ReferenceModule* _referenceModule = nullptr;

    // Level data.
    InterfaceRef<ITapButton> button;
    Handle<GameObject> lockedButton;
    Handle<TextRenderer> unlockRank;
    Handle<SpriteRenderer> buttonSpriteRenderer;
    // By the open state of the map.
    std::map<bool, std::string> buttonSprites;
    Handle<GameObject> reminderIcon;
    Handle<GameObject> flyingSchoolTop;
    Handle<Camera> mapCamera;
    std::vector<Handle<Location>> locations;

    // After every open or close.
    Event<> OnMapToggle;

    // The map is open exactly while its camera is live.
    bool IsEnabled() const;
    // Location 0's rank decides, whatever location is loaded.
    bool IsUnlocked() const;

    void ToggleMap();
    void SetActive(bool isEnabled);
    // The badge asks the player to look while the map is closed and a locked location is affordable.
    void RefreshReminderIcon();
    void RefreshButton();

    // Binds the map button's tap.
    void Start() override;
    // Hook.
    void OnGameReady();

private:
    void FitCamera();
    void BindTap();

    bool _tapBound = false;
    bool _bound = false;
};

}  // namespace pv
