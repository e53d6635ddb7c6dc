/*
 * Connects a badge to the stage manager on its own object and passes a window request on through
 * one static event, so the badge needs no reference to the window.
 */
#include "game/world/StageManagerView.hpp"

#include "engine/Log.hpp"
#include "game/world/StageManager.hpp"

namespace pv {

Event<StageManager&>& StageManagerView::OnWindowRequested() {
    static Event<StageManager&> event;
    return event;
}

StageManager* StageManagerView::GetManager() const {
    if (StageManager* manager = _manager.Get()) return manager;
    StageManager* found = GetGameObject().GetComponent<StageManager>();
    if (found == nullptr && !_reportedMissing) {
        _reportedMissing = true;
        Log::Error("[Manager] " + GetGameObject().Name() + " has a badge but no stage manager");
    }
    _manager = Handle<StageManager>(found);
    return found;
}

ManagerBase* StageManagerView::Manager() const { return GetManager(); }

void StageManagerView::RequestWindow() {
    // Without a manager nothing is raised, since listeners receive a reference.
    if (StageManager* manager = GetManager()) OnWindowRequested().Invoke(*manager);
}

}  // namespace pv
