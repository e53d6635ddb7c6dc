#include "game/progression/TutorialStep.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/core/SaveModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv {

bool TutorialStep::IsCompleted() const { return TutorialProgress::IsCompleted(SaveKey()); }

void TutorialStep::SetCompleted(bool completed) {
    SaveModule::SaveGlobalValue<bool>(SaveKey() + "_is_completed", completed);
}

void TutorialStep::SetObjects(bool enabled) {
    for (const Handle<GameObject>& object : objectsToShow)
        if (GameObject* o = object.Get()) o->SetActive(enabled);
}

bool TutorialStep::NoWindowOpen() {
    return _interfaceModule == nullptr || !_interfaceModule->IsAnyScreenOpened();
}

bool TutorialStep::IsOpen(const Handle<InterfaceWindow>& window) { return window && window->IsOpen(); }

void TutorialStep::HoldExit(InterfaceWindow* window, ActionButton* exit) {
    if (exit != nullptr) exit->GetGameObject().SetActive(false);
    if (window != nullptr) window->heldOpen = true;
}

Task TutorialStep::ReleaseExit(InterfaceWindow* window, ActionButton* exit) {
    if (window != nullptr) window->heldOpen = false;
    if (exit == nullptr) co_return;
    exit->GetGameObject().SetActive(true);
    Handle<InterfaceWindow> shown(window);
    if (!IsOpen(shown)) co_return;
    {
        auto next = Tutorial().SetHand(exit->GetGameObject(), [shown] { return !IsOpen(shown); });
        co_await std::move(next);
    }
}

Task TutorialStep::Run(TutorialModule& tutorial) {
    _tutorial = &tutorial;
    if (IsCompleted()) {
        SetObjects(true);
        co_return;
    }
    const std::string missing = MissingReference();
    if (!missing.empty()) {
        // Marked done all the same: the world waits on these flags, and a step nobody can be led
        // through must not hold the desk or the stages back.
        Log::Error("[Tutorial] The step \"" + SaveKey() + "\" has no " + missing +
                   " in the level; it is skipped");
        SetCompleted(true);
        SetObjects(true);
        TutorialProgress::OnStepCompleted().Invoke();
        co_return;
    }
    // Nothing of a step may show over the loading screen: it begins once that has gone.
    {
        auto wait = WaitUntil([&tutorial] { return !tutorial.IsLoadingScreenShowing(); });
        co_await wait;
    }
    {
        auto next = HandleStep();
        co_await std::move(next);
    }
    SetCompleted(true);
    // A step is a few minutes of play: a killed process must not make the player do it again.
    SaveModule::SyncMemoryFile();
    SDKManager::TutorialStepComplete(SaveKey());
    SetObjects(true);
    TutorialProgress::OnStepCompleted().Invoke();
}

}  // namespace pv
