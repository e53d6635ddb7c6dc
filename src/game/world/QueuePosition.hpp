#pragma once

#include <cstdint>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Handle.hpp"

namespace pv {

class Bird;

// One waiting place of an arrival queue or a bus stop: the bird that owns it (possibly still on its
// way) and whether it has got there.
class QueuePosition : public Component {
public:
    // Raised when the owner arrives.
    Event<> OnArrival;

    // Null when the place is free (a bird that is being destroyed no longer holds it).
    Bird* AssignedBird() const;
    bool Arrived() const { return _arrived; }
    // Setting true raises OnArrival; false raises nothing.
    void SetArrived(bool arrived);
    bool IsEmpty() const { return AssignedBird() == nullptr; }
    // Sets the owner only.
    void Assign(Bird* bird);
    // No owner, not arrived.
    void Clear();
    // The game moment of the last Clear.
    int64_t ClearedAt() const { return _clearedAt; }

private:
    Handle<Bird> _assignedBird;
    int64_t _clearedAt = 0;
    bool _arrived = false;
};

}  // namespace pv
