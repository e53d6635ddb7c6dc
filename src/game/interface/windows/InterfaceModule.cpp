/*
 * Keeps the stack of open windows, whose last entry is the one in front, and recycles the marks
 * left by taps. A window adds itself through AddToWindows when it opens and is removed by
 * HideActiveWindow once its close animation has ended, so a closing window still counts as open
 * until then. The backdrop follows the top of the stack. Tap marks go from SpawnTapEffect to a
 * timer, then to the free list, from which TakeTapEffect hands them out again.
 */
#include "game/interface/windows/InterfaceModule.hpp"

#include <algorithm>
#include <string>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {

void InterfaceModule::Initialize() {
    _activeWindows.clear();
    if (LoadingScreen* loading = loadingScreen.Get()) loading->GetGameObject().SetActive(true);
    if (GameObject* bars = blackBars.Get()) bars->SetActive(IsTablet());
    if (Engine::HasCurrent())
        _taps = Engine::Current().GetInput().OnFingerTap.Subscribe(
            [this](const Finger& finger) { SpawnTapEffect(finger); });
}

void InterfaceModule::InitializeWindows() {
    for (const Handle<InterfaceWindow>& window : windows)
        if (InterfaceWindow* w = window.Get()) w->Initialize();
}

void InterfaceModule::ReportMissing(std::string_view windowName) {
    Log::Error("[Interface] The level has no " + std::string(windowName) + "; nothing opens");
}

void InterfaceModule::OpenAirshipWindow() {
    if (AirshipWindow* window = Find<AirshipWindow>("AirshipWindow")) window->Open();
}

InterfaceWindow* InterfaceModule::TopWindow() const {
    return _activeWindows.empty() ? nullptr : _activeWindows.back().Get();
}

bool InterfaceModule::IsOnStack(const InterfaceWindow& window) const {
    // Handles are compared by the object they resolve to, so an entry whose window is gone matches
    // nothing.
    return std::any_of(_activeWindows.begin(), _activeWindows.end(),
                       [&](const Handle<InterfaceWindow>& w) { return w.Get() == &window; });
}

void InterfaceModule::AddToWindows(InterfaceWindow& window) {
    // The old top has to be sent back before the push, since afterwards TopWindow would return the
    // new window.
    if (InterfaceWindow* top = TopWindow()) top->HideToBackground();
    _activeWindows.emplace_back(window);
    ShowBackdrop(window);
}

void InterfaceModule::HideActiveWindow(InterfaceWindow& window) {
    auto it = std::find_if(_activeWindows.begin(), _activeWindows.end(),
                           [&](const Handle<InterfaceWindow>& w) { return w.Get() == &window; });
    if (it == _activeWindows.end()) return;
    // Worked out before the erase, which invalidates the iterator.
    const bool wasTop = std::next(it) == _activeWindows.end();
    _activeWindows.erase(it);
    // A window opened during this one's close is in front already; the stack only loses this one.
    if (!wasTop) return;
    InterfaceWindow* top = TopWindow();
    if (top == nullptr) {
        HideBackdrop();
        return;
    }
    // The backdrop moves even to a window that is still closing; when that one leaves the stack,
    // this method runs again and moves it on or hides it.
    if (Backdrop* b = backdrop.Get()) b->SetTarget(top);
    // One still closing goes on closing; it leaves the stack when its own animation ends.
    if (!top->IsClosing()) top->ShowFromBackground();
}

void InterfaceModule::BackButtonHide() {
    if (InterfaceWindow* top = TopWindow(); top != nullptr && !top->heldOpen) top->Close();
}

void InterfaceModule::CloseAllWindows() {
    for (const Handle<InterfaceWindow>& window : windows)
        if (InterfaceWindow* w = window.Get()) w->Close();
}

void InterfaceModule::ShowBackdrop(InterfaceWindow& window) {
    if (Backdrop* b = backdrop.Get()) b->Show(window);
}

void InterfaceModule::HideBackdrop() {
    if (Backdrop* b = backdrop.Get()) b->Hide();
}

GameObject* InterfaceModule::TakeTapEffect() {
    while (!_freeTapEffects.empty()) {
        GameObject* effect = _freeTapEffects.back().Get();
        _freeTapEffects.pop_back();
        // A mark that was destroyed or moved to another parent is dropped from the free list for
        // good, and the search goes on with the next one.
        if (effect == nullptr || effect->IsDestroyed() || effect->Parent() != &GetGameObject()) continue;
        // In front of every mark still showing, as a new one would be drawn. Left where it is otherwise:
        // moving an object makes the world sort its lists of components by type again.
        const std::size_t at = effect->SiblingIndex();
        // For example, a free mark at sibling index 4 with a visible mark at 6 is moved to the
        // end; if the only visible mark is at 2, it stays where it is.
        const bool behindShown =
            std::any_of(_tapEffects.begin(), _tapEffects.end(), [&](const Handle<GameObject>& h) {
                const GameObject* other = h.Get();
                return other != nullptr && other != effect && other->ActiveSelf() &&
                       other->Parent() == effect->Parent() && other->SiblingIndex() > at;
            });
        if (behindShown) effect->SetSiblingIndex(GetGameObject().ChildCount() - 1);
        effect->GetTransform().SetLocalScale(_tapEffectScale);
        effect->GetTransform().SetLocalRotation(_tapEffectRotation);
        effect->SetActive(true);
        return effect;
    }
    GameObject* effect = LevelLoader::Instantiate(GetWorld(), tapEffect, &GetGameObject());
    if (effect != nullptr) {
        // Entries for destroyed marks are cleared only when a new one is made, which keeps the
        // list from growing with dead handles.
        std::erase_if(_tapEffects, [](const Handle<GameObject>& h) { return !h.Valid(); });
        _tapEffects.emplace_back(*effect);
        // Read right after creation, before the mark's animation has changed them; reused marks
        // are set back to these values.
        _tapEffectScale = effect->GetTransform().LocalScale();
        _tapEffectRotation = effect->GetTransform().LocalRotation();
    }
    return effect;
}

void InterfaceModule::SpawnTapEffect(const Finger& finger) {
    if (tapEffect.empty() || _referenceModule == nullptr) return;
    Camera* camera = _referenceModule->mainCamera.Get();
    if (camera == nullptr) return;
    const Vector2 point = camera->ScreenToWorldPoint(finger.screenPosition);
    GameObject* effect = TakeTapEffect();
    if (effect == nullptr) return;
    // The tap is given in screen pixels, so the camera's world point is used here, with depth 0.
    effect->GetTransform().SetPosition(Vector3(point.x, point.y, 0.0f));
    // The timer holds handles instead of pointers, because the mark or this module may be gone
    // when it fires.
    Handle<GameObject> handle(*effect);
    Handle<InterfaceModule> self(*this);
    Scheduler& scheduler = Engine::Current().GetScheduler();
    scheduler.SetCosmetic(scheduler.After(
        TapEffectSeconds,
        [handle, self] {
            GameObject* object = handle.Get();
            if (object == nullptr || object->IsDestroyed()) return;
            InterfaceModule* module = self.Get();
            // With no module left there is no free list to return to, so the mark is destroyed
            // instead.
            if (module == nullptr || module->IsDestroyed()) {
                object->GetWorld().Destroy(*object);
                return;
            }
            // Hidden before it joins the free list, so a waiting mark does not count as showing in
            // TakeTapEffect; reuse switches it on again.
            object->SetActive(false);
            module->_freeTapEffects.push_back(handle);
        },
        TimeKind::Game, "tap_effect", effect->Life()));
}

bool InterfaceModule::CanShowBanners() { return ScreenMeasures::IsNarrow(); }

bool InterfaceModule::IsTablet() { return ScreenMeasures::IsTablet(); }

float InterfaceModule::DeviceDiagonalSizeInInches() { return ScreenMeasures::DeviceDiagonalSizeInInches(); }

}  // namespace pv
