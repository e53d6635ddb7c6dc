/*
 * Reconciles the birds served in this run with where they are now. Callers note each service,
 * graduation, loss and waiting-list change, while Count scans the live birds and buses. Waiting
 * lists are tracked by location, with earlier entries kept apart from those of this run.
 */
#include "game/world/RoadCensus.hpp"

#include "engine/Engine.hpp"
#include "game/world/Bird.hpp"
#include "game/world/Bus.hpp"

namespace pv {

RoadCount RoadCensus::Count() {
    RoadCount count;
    count.served = _served;
    count.graduates = _graduates;
    count.lost = _lost;
    for (const auto& [location, list] : _waiting) count.onRoad += list.fromRun;
    if (Engine::HasCurrent()) {
        World& world = Engine::Current().GetWorld();
        for (const Bird* bird : world.FindAllObjectsOfType<Bird>())
            if (IsOnRoad(*bird)) ++count.onRoad;
        for (const Bus* bus : world.FindAllObjectsOfType<Bus>())
            if (!bus->IsDestroyed()) count.onRoad += static_cast<int64_t>(bus->OnBoard().size());
    }
    return count;
}

void RoadCensus::Reset() {
    _served = _graduates = _lost = 0;
    _waiting.clear();
}

void RoadCensus::NoteServed() { ++_served; }
void RoadCensus::NoteGraduate() { ++_graduates; }
void RoadCensus::NoteLost(int64_t count) { _lost += count; }

// The read must be noted before a delivery to the same location, because a delivery also creates
// the entry and a later read would then record nothing as carried.
void RoadCensus::NoteWaitingListRead(int location, int64_t size) {
    if (_waiting.count(location) == 0) _waiting[location].carried = size;
}

void RoadCensus::NoteDelivered(int location, int64_t count) { _waiting[location].fromRun += count; }

// With 2 carried entries and 1 from this run, three calls return false, false and true; a further
// call finds both counts at 0 and returns false.
bool RoadCensus::NoteTakenFromWaitingList(int location) {
    WaitingList& list = _waiting[location];
    // The list is first in, first out: what was there before this run leaves first.
    if (list.carried > 0) {
        --list.carried;
        return false;
    }
    if (list.fromRun > 0) {
        --list.fromRun;
        return true;
    }
    return false;
}

bool RoadCensus::IsOnRoad(const Bird& bird) {
    if (bird.IsDestroyed() || bird.IsCarriedOver()) return false;
    switch (bird.Place()) {
        case BirdPlace::ToNest:
        case BirdPlace::InNest:
        case BirdPlace::ToBusStop:
        case BirdPlace::AtBusStop:
        case BirdPlace::Trainee:
        case BirdPlace::Leaving:
            return true;
        default:
            return false;
    }
}

}  // namespace pv
