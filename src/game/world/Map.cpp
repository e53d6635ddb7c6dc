/*
 * Opens and closes the map overlay by switching its camera's object on and off. The camera's live
 * state is the only record of whether the map is open, so the button sprite, the sounds and the
 * reminder all follow from it. A tap runs ToggleMap, which switches the view, then plays the cue,
 * tells the listeners and refreshes the reminder; SetActive alone does only the first of these.
 * Rank and coin changes refresh the button and the reminder.
 */
#include "game/world/Map.hpp"

#include <string>

#include "game/core/ReferenceModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/Location.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {
using view::Show;
}  // namespace

bool Map::IsEnabled() const {
    const Camera* camera = mapCamera.Get();
    return camera != nullptr && camera->IsLive();
}

bool Map::IsUnlocked() const {
    return SaveModule::LoadNLocationValue<int>(0, ExperienceModule::RankKey, 1) >= _unlockRank;
}

void Map::ToggleMap() {
    SetActive(!IsEnabled());
    // Read back from the camera, not assumed: without a map camera the map stays closed even after
    // SetActive(true).
    const bool open = IsEnabled();
    if (_audio != nullptr) _audio->PlaySfx(open ? OpenCue : CloseCue);
    OnMapToggle.Invoke();
    RefreshReminderIcon();
}

void Map::SetActive(bool isEnabled) {
    Show(flyingSchoolTop, !isEnabled);
    // Fitted before the camera's object is switched on, so the map does not appear with the
    // previous fit.
    if (isEnabled) FitCamera();
    if (Camera* camera = mapCamera.Get()) camera->GetGameObject().SetActive(isEnabled);
    if (SpriteRenderer* renderer = buttonSpriteRenderer.Get()) {
        // Looked up with find, since operator[] would add an empty name for a missing state; here
        // the button just keeps its sprite.
        auto sprite = buttonSprites.find(isEnabled);
        if (sprite != buttonSprites.end()) renderer->SetSprite(sprite->second);
    }
}

void Map::FitCamera() {
    // Not one of the cameras fitted at start-up: it takes the main camera's fit each time it opens,
    // so the map shows the same 14.4-unit-wide frame on every screen.
    Camera* camera = mapCamera.Get();
    const Camera* main = _referenceModule != nullptr ? _referenceModule->mainCamera.Get() : nullptr;
    // When either camera is missing, the map camera keeps the size and viewport it has.
    if (camera == nullptr || main == nullptr) return;
    camera->SetOrthographicSize(main->OrthographicSize());
    camera->SetViewportRect(main->ViewportRect());
}

// One affordable location is enough. It runs on every coin change and after each toggle, because
// the badge depends on both the balance and the open state.
void Map::RefreshReminderIcon() {
    bool affordable = false;
    for (const auto& location : locations)
        if (const Location* tile = location.Get(); tile != nullptr && tile->CanPurchase()) affordable = true;
    Show(reminderIcon, !IsEnabled() && affordable);
}

void Map::RefreshButton() {
    const bool unlocked = IsUnlocked();
    button.SetActive(unlocked);
    Show(lockedButton, !unlocked);
}

void Map::Start() { BindTap(); }

// Called from both Start and OnGameReady. The flag is set only when a button is found, so the
// later call can still bind; without it two handlers would answer one tap, opening the map and
// closing it again.
void Map::BindTap() {
    if (_tapBound) return;
    if (ITapButton* tap = button.Get()) {
        _tapBound = true;
        tap->TapAction().Subscribe(Life(), [this] { ToggleMap(); });
    }
}

void Map::OnGameReady() {
    BindTap();  // in case the button's provider came after the start
    // The hook may run more than once: subscriptions are made the first time only, while the
    // refreshes below run each time.
    if (!_bound) {
        _bound = true;
        if (_experienceModule != nullptr)
            _experienceModule->OnRankChange.Subscribe(Life(), [this] { RefreshButton(); });
        if (_currencyModule != nullptr)
            _currencyModule->Coins().OnCurrentAmountChange.Subscribe(Life(),
                                                                     [this] { RefreshReminderIcon(); });
    }
    RefreshReminderIcon();
    if (TextRenderer* text = unlockRank.Get()) text->SetText("Rank " + std::to_string(_unlockRank));
    RefreshButton();
}

}  // namespace pv
