/*
 * Links a badge to the manager on the same game object and passes window requests on to listeners,
 * doing nothing when that manager is absent.
 */
#include "game/world/SchoolManagerView.hpp"

#include "engine/Log.hpp"
#include "game/world/SchoolManager.hpp"

namespace pv {

Event<SchoolManager&>& SchoolManagerView::OnWindowRequested() {
    static Event<SchoolManager&> event;
    return event;
}

// A found manager is cached; a missing one is looked up again on each call, but the error is
// logged once.
SchoolManager* SchoolManagerView::GetManager() const {
    if (SchoolManager* manager = _manager.Get()) return manager;
    SchoolManager* found = GetGameObject().GetComponent<SchoolManager>();
    if (found == nullptr && !_reportedMissing) {
        _reportedMissing = true;
        Log::Error("[Manager] " + GetGameObject().Name() + " has a badge but no pilot");
    }
    _manager = Handle<SchoolManager>(found);
    return found;
}

ManagerBase* SchoolManagerView::Manager() const { return GetManager(); }

void SchoolManagerView::RequestWindow() {
    if (SchoolManager* manager = GetManager()) OnWindowRequested().Invoke(*manager);
}

}  // namespace pv
