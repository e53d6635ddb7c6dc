#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

class ActionButton;
class AudioModule;
class VibrationsModule;

// The player's settings: the sound and vibration switches, the publisher's terms and privacy pages,
// and the privacy-settings screen where the player has a consent choice to revisit.
class SettingsWindow : public InterfaceWindow {
public:
    // Level data.
    Handle<ActionButton> exitButton;
    Handle<ActionButton> audioToggleButton;
    Handle<ActionButton> vibrationToggleButton;
    Handle<ActionButton> btnTermsOfUse;
    Handle<ActionButton> btnPrivacyPolicy;
    Handle<ActionButton> btnPrivacySettings;
    // The switches' pictures by "switched on".
    std::map<bool, std::string> audioButtonSprites;
    std::map<bool, std::string> vibrationButtonSprites;
    // The button row with the privacy-settings button, and the one without.
    Handle<GameObject> gdpr;
    Handle<GameObject> nonGdpr;

    static inline AudioModule* _audioModule = nullptr;
    static inline VibrationsModule* _vibrationsModule = nullptr;

    void Initialize() override;
    // The switches and the privacy row are read again at every opening: an advert or the privacy
    // screen may have changed them meanwhile.
    void Open(std::function<void()> onAnimationFinished = {}) override;
    // With the privacy screen up (the back key), that screen closes first, its choice kept.
    void Close(std::function<void()> onAnimationFinished = {}) override;

    void ToggleAudio();
    void SetSprite();
    void ToggleVibrations();
    void SetVibrationSprite();
    // Offers the privacy-settings row exactly when the SDK says the player has a choice to revisit.
    void ShowPrivacyRow();

private:
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
