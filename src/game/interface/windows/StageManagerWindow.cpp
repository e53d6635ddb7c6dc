/*
 * Points one shared window at a stage's manager and opens it. A request comes in through the
 * view's window event or through a stage, and both ways end in Show, which stores the manager,
 * follows it, opens the window and loads its data. The title and the icon are then read from the
 * manager handed to the two overrides at the end.
 */
#include "game/interface/windows/StageManagerWindow.hpp"

#include "engine/Log.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageManagerView.hpp"

namespace pv {

ManagerBase* StageManagerWindow::Shown() const { return _current.Get(); }

void StageManagerWindow::OnGameReady() {
    BindButtons();
    StageManagerView::OnWindowRequested().Subscribe(Life(),
                                                    [this](StageManager& manager) { Show(&manager); });
}

bool StageManagerWindow::Show(StageManager* manager) {
    if (manager == nullptr) {
        Log::Error("[Manager Window] no stage manager to show; the window stays closed");
        return false;
    }
    // Closing: the request is late, and pointing the window elsewhere now would show nothing.
    if (IsClosing()) return false;
    // Stored before the three calls below, because Shown() answers from this handle.
    _current = Handle<StageManager>(manager);
    Follow(manager);
    Open();
    LoadData();
    return true;
}

bool StageManagerWindow::ShowStage(Stage& stage) {
    StageManager* manager = stage.manager.Get();
    if (manager == nullptr) {
        Log::Error("[Manager Window] stage " + std::to_string(stage.index + 1) +
                   " has no manager in the level; its window stays closed");
        return false;
    }
    return Show(manager);
}

std::string StageManagerWindow::Title(const ManagerBase& manager) const {
    // The cast relies on being given a StageManager, the only kind _current can hold.
    const int index = static_cast<const StageManager&>(manager).StageIndex();
    // Indices count from zero: index 0 reads "Manager: stage 1".
    return "Manager: stage " + std::to_string(index + 1);
}

void StageManagerWindow::LoadOwnData(const ManagerBase& manager) {
    const Stage* stage = static_cast<const StageManager&>(manager).GetStage();
    if (SpriteRenderer* icon = managerIcon.Get(); icon != nullptr && stage != nullptr)
        icon->SetSprite(stage->managerBirdIcon);
}

}  // namespace pv
