/*
 * Connects the settings buttons to the sound and vibration modules and to the SDK's legal and
 * privacy pages. Initialize subscribes the taps and paints the current state, and Open paints it
 * again before the window appears. The sound switch is repainted by its own toggle, the vibration
 * switch by the module's change event. Close first gives way to a privacy card that is still up.
 */
#include "game/interface/windows/SettingsWindow.hpp"

#include <functional>

#include "engine/Log.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/PrivacyCard.hpp"
#include "game/services/AudioModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/services/VibrationsModule.hpp"

namespace pv {
namespace {

void ShowFlagSprite(const Handle<ActionButton>& button, const std::map<bool, std::string>& sprites, bool on) {
    ActionButton* b = button.Get();
    if (b == nullptr) return;
    SpriteRenderer* renderer = b->GetGameObject().GetComponent<SpriteRenderer>();
    const auto sprite = sprites.find(on);
    // A button without a renderer, or a table without an entry for this state, keeps the picture
    // it has.
    if (renderer != nullptr && sprite != sprites.end()) renderer->SetSprite(sprite->second);
}

void SetShown(const Handle<GameObject>& view, bool shown) {
    if (GameObject* object = view.Get()) object->SetActive(shown);
}

}  // namespace

void SettingsWindow::Initialize() {
    const std::pair<const Handle<ActionButton>*, std::function<void()>> taps[] = {
        {&audioToggleButton, [this] { ToggleAudio(); }},
        {&vibrationToggleButton, [this] { ToggleVibrations(); }},
        {&exitButton, [this] { Close(); }},
        {&btnPrivacyPolicy, [] { SDKManager::OpenBrowser(SDKManager::PrivacyPolicyURL); }},
        {&btnTermsOfUse, [] { SDKManager::OpenBrowser(SDKManager::TermsOfUseURL); }},
        {&btnPrivacySettings, [] { SDKManager::OnPrivacySettingsButtonClick(); }}};
    // A button the level left unset is skipped, and the others still work.
    for (const auto& tap : taps)
        if (ActionButton* button = tap.first->Get())
            _subscriptions.push_back(button->OnTapAction.Subscribe(tap.second));
    // The module pointer must be set before Initialize runs; otherwise this subscription is not
    // made and a toggle does not repaint the switch.
    if (_vibrationsModule != nullptr)
        _subscriptions.push_back(
            _vibrationsModule->OnEnabledChange.Subscribe([this] { SetVibrationSprite(); }));
    SetSprite();
    SetVibrationSprite();
    ShowPrivacyRow();
}

void SettingsWindow::Open(std::function<void()> onAnimationFinished) {
    // Read afresh at each opening, since sound has no change event subscribed here and the privacy
    // offer may differ from the last time.
    SetSprite();
    SetVibrationSprite();
    ShowPrivacyRow();
    InterfaceWindow::Open(std::move(onAnimationFinished));
}

void SettingsWindow::Close(std::function<void()> onAnimationFinished) {
    if (PrivacyCard* card = PrivacyCard::Showing(); card != nullptr && IsVisible()) {
        // An empty answer dismisses the card without a choice. The window stays open, so a second
        // close is needed to leave it, and this call's callback is not run.
        card->Answer(std::nullopt);
        return;
    }
    InterfaceWindow::Close(std::move(onAnimationFinished));
}

void SettingsWindow::ToggleAudio() {
    if (_audioModule == nullptr) {
        Log::Error("[Settings] No AudioModule in this game: the sound switch does nothing");
        return;
    }
    _audioModule->Toggle();
    SetSprite();
}

void SettingsWindow::SetSprite() {
    // IsEnabled is static for sound, so the switch can be painted even without a module; vibration
    // needs its module for that.
    ShowFlagSprite(audioToggleButton, audioButtonSprites, AudioModule::IsEnabled());
}

void SettingsWindow::ToggleVibrations() {
    if (_vibrationsModule == nullptr) {
        Log::Error("[Settings] No VibrationsModule in this game: the vibration switch does nothing");
        return;
    }
    // The module's change event repaints the switch.
    const bool on = !_vibrationsModule->IsEnabled();
    _vibrationsModule->SetIsEnabled(on);
    // The tap's own pulse came while it was still off: one now, so the player feels it is back.
    if (on) _vibrationsModule->Vibrate();
}

void SettingsWindow::SetVibrationSprite() {
    if (_vibrationsModule != nullptr)
        ShowFlagSprite(vibrationToggleButton, vibrationButtonSprites, _vibrationsModule->IsEnabled());
}

void SettingsWindow::ShowPrivacyRow() {
    // Exactly one of the two rows is shown, whichever way the SDK answers.
    const bool offer = SDKManager::ShouldShowPrivacySettings();
    SetShown(gdpr, offer);
    SetShown(nonGdpr, !offer);
}

}  // namespace pv
