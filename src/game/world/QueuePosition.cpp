/*
 * Keeps the owner of one waiting place apart from its arrival flag, so a place can be taken while
 * its bird is still on the way. Clearing drops both and stamps the time when an engine exists.
 */
#include "game/world/QueuePosition.hpp"

#include "engine/Engine.hpp"
#include "game/world/Bird.hpp"

namespace pv {

Bird* QueuePosition::AssignedBird() const {
    Bird* bird = _assignedBird.Get();
    return bird != nullptr && !bird->IsDestroyed() ? bird : nullptr;
}

void QueuePosition::SetArrived(bool arrived) {
    _arrived = arrived;
    if (arrived) OnArrival.Invoke();
}

void QueuePosition::Assign(Bird* bird) { _assignedBird = Handle<Bird>(bird); }

void QueuePosition::Clear() {
    if (Engine::HasCurrent()) _clearedAt = Engine::Current().GetTime().MomentNanos();
    _arrived = false;
    _assignedBird.Reset();
}

}  // namespace pv
