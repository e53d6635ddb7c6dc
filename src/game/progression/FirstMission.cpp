/*
 * Slides a previously lowered bottom bar back in, then points the hand at the missions window and
 * its start button until a mission has started. LowerBottomBar has to run before HandleStep for
 * the slide to happen; otherwise the step goes straight to the hand.
 */
#include "game/progression/FirstMission.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/progression/TutorialModule.hpp"

namespace pv {

std::string FirstMission::MissingReference() const {
    if (!openWindowButton) return "openWindowButton";
    if (!startMissionButton) return "startMissionButton";
    return {};
}

void FirstMission::LowerBottomBar() {
    GameObject* bar = bottomBar.Get();
    // The flag keeps a second call from dropping the bar twice, which a single raise could not
    // undo.
    if (bar == nullptr || _lowered) return;
    Vector3 at = bar->GetTransform().LocalPosition();
    at.y -= BarDrop;
    bar->GetTransform().SetLocalPosition(at);
    _lowered = true;
}

Task FirstMission::HandleStep() {
    if (GameObject* bar = bottomBar.Get(); bar != nullptr && _lowered) {
        _lowered = false;
        // Undoes the drop exactly: a bar at y 2 was lowered to -5 and returns to 2.
        const float y = bar->GetTransform().LocalPosition().y + BarDrop;
        Engine::Current().Tweens().CreateSequence(Life()).Append(
            MoveYTo(*bar, y, BarSlideSeconds, Space::Local));
        co_await Delay(BarSlideSeconds);
    }
    auto* window =
        _interfaceModule != nullptr ? _interfaceModule->Find<MissionsWindow>("MissionsWindow") : nullptr;
    Handle<InterfaceWindow> shown(window);
    auto started = [] { return MissionsModule::IsStarted(); };
    while (!started()) {
        {
            auto next = Tutorial().SetHand(*openWindowButton,
                                           [shown, started] { return started() || !shown || IsOpen(shown); });
            co_await std::move(next);
        }
        // With the window gone there is nothing left to open, so the step ends without a started
        // mission.
        if (!shown) break;
        {
            // Closing the window early also ends this hand, and the loop leads back to the open
            // button.
            auto next = Tutorial().SetHand(*startMissionButton,
                                           [shown, started] { return started() || !IsOpen(shown); });
            co_await std::move(next);
        }
    }
}

}  // namespace pv
