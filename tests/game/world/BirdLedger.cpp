#include "BirdLedger.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/GameObject.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {

namespace {

enum class Holder { Queue, Nest, BusStop };

struct Naming {
    Holder holder;
    bool arrived;
    std::string where;
};

std::string Describe(const Bird& bird) {
    std::ostringstream out;
    const Vector3 at = bird.GetTransform().Position();
    out << bird.Identifier << " (" << BirdPlaceName(bird.Place()) << ", at " << at.x << ", " << at.y << ")";
    return out.str();
}

// Which holder, arrived or on the way, must name a bird in each place; none for the rest.
bool ExpectedHolder(BirdPlace place, Holder& holder, bool& arrived) {
    switch (place) {
        case BirdPlace::Arriving:
        case BirdPlace::Queued:
            holder = Holder::Queue;
            arrived = place == BirdPlace::Queued;
            return true;
        case BirdPlace::ToNest:
        case BirdPlace::InNest:
            holder = Holder::Nest;
            arrived = place == BirdPlace::InNest;
            return true;
        case BirdPlace::ToBusStop:
        case BirdPlace::AtBusStop:
            holder = Holder::BusStop;
            arrived = place == BirdPlace::AtBusStop;
            return true;
        default:
            return false;
    }
}

// Names what a row of places holds, and says when a queue does not fill from the front.
// A bus stop may have gaps: the bus takes the birds that have arrived and leaves those still hopping.
void CollectRow(const std::vector<Handle<QueuePosition>>& row, Holder holder, const std::string& name,
                std::map<const Bird*, std::vector<Naming>>& names, std::vector<std::string>& problems) {
    bool gap = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const QueuePosition* place = row[i].Get();
        const Bird* bird = place != nullptr ? place->AssignedBird() : nullptr;
        const std::string where = name + " " + std::to_string(i);
        if (bird == nullptr) {
            gap = true;
            if (place != nullptr && place->Arrived())
                problems.push_back(where + " is empty but marked arrived");
            continue;
        }
        if (gap && holder == Holder::Queue)
            problems.push_back(where + " holds " + Describe(*bird) + " behind an empty place");
        names[bird].push_back({holder, place->Arrived(), where});
    }
}

}  // namespace

std::vector<std::string> AuditPlaces(const std::vector<Stage*>& stages, const std::vector<Bird*>& live) {
    std::vector<std::string> problems;
    std::map<const Bird*, std::vector<Naming>> names;
    std::vector<const Bird*> nurses;
    for (const Stage* s : stages) {
        const std::string name = "stage " + std::to_string(s->index + 1);
        if (const Bird* nurse = s->Nurse()) nurses.push_back(nurse);
        if (const Reception* d = s->reception.Get())
            CollectRow(d->queuePositions, Holder::Queue, name + " queue place", names, problems);
        CollectRow(s->busStopPositions, Holder::BusStop, name + " bus-stop place", names, problems);
        for (const auto& handle : s->nests) {
            const Nest* n = handle.Get();
            if (n == nullptr) continue;
            if (const Bird* bird = n->AssignedBird())
                names[bird].push_back(
                    {Holder::Nest, n->HasBirdArrived(), name + " nest " + std::to_string(n->index)});
        }
    }

    for (const Bird* bird : live) {
        const bool nurse = std::find(nurses.begin(), nurses.end(), bird) != nurses.end();
        const auto found = names.find(bird);
        const std::vector<Naming> none;
        const std::vector<Naming>& held = found != names.end() ? found->second : none;
        if (nurse) {
            if (bird->Place() != BirdPlace::None || !held.empty())
                problems.push_back("the nurse " + Describe(*bird) + " has left the desk");
            continue;
        }
        Holder holder{};
        bool arrived = false;
        if (!ExpectedHolder(bird->Place(), holder, arrived)) {
            // Past the bus stop no place holds a bird: it walks into the bus, or is at the school.
            const BirdPlace place = bird->Place();
            const bool free = place == BirdPlace::FlyingOff || place == BirdPlace::OnBus ||
                              place == BirdPlace::Trainee || place == BirdPlace::Leaving;
            if (!free)
                problems.push_back(Describe(*bird) + " is in no place of the road");
            else if (!held.empty())
                problems.push_back(Describe(*bird) + " has left its place but " + held.front().where +
                                   " still names it");
            continue;
        }
        if (held.size() != 1) {
            std::string list;
            for (const Naming& n : held) list += " " + n.where;
            problems.push_back(Describe(*bird) + " is named by " + std::to_string(held.size()) +
                               " places:" + list);
            continue;
        }
        const Naming& n = held.front();
        if (n.holder != holder || n.arrived != arrived)
            problems.push_back(Describe(*bird) + " but " + n.where +
                               (n.arrived ? " has it arrived" : " awaits it"));
    }
    for (const auto& [bird, held] : names)
        if (std::find(live.begin(), live.end(), bird) == live.end())
            problems.push_back(held.front().where + " names a bird that is not alive");
    return problems;
}

namespace {

bool Allowed(BirdLedger::Origin origin, BirdPlace from, BirdPlace to) {
    using P = BirdPlace;
    if (origin == BirdLedger::Origin::Parent)
        return (from == P::Arriving && to == P::Queued) || (from == P::Queued && to == P::Arriving) ||
               (from == P::Queued && to == P::ToNest) || (from == P::ToNest && to == P::InNest) ||
               (from == P::InNest && to == P::FlyingOff);
    if (origin == BirdLedger::Origin::Trainee) return from == P::Trainee && to == P::Leaving;
    return (from == P::InNest && to == P::ToBusStop) || (from == P::ToBusStop && to == P::AtBusStop) ||
           (from == P::AtBusStop && to == P::OnBus);
}

// The longest any trip of the road takes at the slowest speed, with room for coarse frames.
double LongestStay(BirdPlace place) {
    switch (place) {
        case BirdPlace::Arriving:
            return 8;  // the spawn point to the back of the queue is under 4 units at 1 unit per second
        case BirdPlace::ToNest:
            return 2;  // a 1-second flight
        case BirdPlace::ToBusStop:
            return 6;  // the jump, a 0.7-second hop and a short walk
        case BirdPlace::FlyingOff:
            return 5;  // under 15 units at 4 units per second or more
        case BirdPlace::OnBus:
            return 8;  // a walk of a few units into the bus
        case BirdPlace::Leaving:
            return 8;  // under 25 units at 4 units per second of the pilot's time
        default:
            return 1e300;
    }
}

}  // namespace

std::string BirdLedger::Name(const Entry& entry) {
    const Bird* bird = entry.bird.Get();
    return "bird #" + std::to_string(entry.id) + " (" + (bird != nullptr ? bird->Identifier : "gone") + ", " +
           BirdPlaceName(entry.place) + ")";
}

void BirdLedger::Problem(const Entry& entry, double now, const std::string& what) {
    if (_problems.size() >= 20) return;  // the first ones tell the story
    std::ostringstream line;
    line << "at " << now << " s: " << Name(entry) << " " << what;
    _problems.push_back(line.str());
}

void BirdLedger::Observe(const std::vector<Bird*>& flock, double now) {
    // The dead first: a new bird may reuse a dead one's memory within the same frame.
    for (auto it = _alive.begin(); it != _alive.end();) {
        if (it->bird.Valid()) {
            ++it;
            continue;
        }
        ++_died;
        // A parent is destroyed when its flight off the world ends at x = -8.5, a young bird when it
        // gets into the bus, a trainee at the end of its flight away from the school.
        if (it->origin == Origin::Parent && it->place == BirdPlace::FlyingOff) {
            if (std::fabs(it->position.x + 8.5f) > 1.0f)
                Problem(*it, now,
                        "was destroyed at x " + std::to_string(it->position.x) + ", short of its flight's end");
        } else if (it->origin == Origin::Hatchling && it->place == BirdPlace::OnBus) {
            ++_boarded;
        } else if (it->origin == Origin::Trainee && it->place == BirdPlace::Leaving) {
            ++_departed;
        } else {
            Problem(*it, now, "was destroyed");
        }
        it = _alive.erase(it);
    }
    for (Bird* bird : flock) {
        auto it =
            std::find_if(_alive.begin(), _alive.end(), [bird](const Entry& e) { return e.address == bird; });
        if (it == _alive.end()) {
            Entry entry;
            entry.bird = Handle<Bird>(bird);
            entry.address = bird;
            entry.id = _nextId++;
            entry.place = bird->Place();
            entry.since = now;
            entry.position = bird->GetTransform().Position();
            const GameObject* egg = bird->egg.Get();
            if (entry.place == BirdPlace::Arriving) {
                entry.origin = Origin::Parent;
            } else if (entry.place == BirdPlace::InNest && egg != nullptr && egg->ActiveSelf()) {
                entry.origin = Origin::Hatchling;
            } else if (entry.place == BirdPlace::Trainee) {
                entry.origin = Origin::Trainee;
            } else {
                Problem(entry, now, "appeared out of nowhere");
            }
            ++_born[entry.origin];
            _alive.push_back(entry);
            continue;
        }
        const BirdPlace place = bird->Place();
        if (place != it->place) {
            if (!Allowed(it->origin, it->place, place))
                Problem(*it, now, std::string("moved to ") + BirdPlaceName(place));
            if (place == BirdPlace::FlyingOff) ++_tookOff;
            it->place = place;
            it->since = now;
        } else if (now - it->since > LongestStay(place)) {
            Problem(*it, now, "is stuck there since " + std::to_string(it->since) + " s");
            it->since = now;
        }
        it->position = bird->GetTransform().Position();
    }
}

void BirdLedger::ForgetAll() { _alive.clear(); }

int BirdLedger::Born(Origin origin) const {
    const auto it = _born.find(origin);
    return it != _born.end() ? it->second : 0;
}

int BirdLedger::Alive() const { return static_cast<int>(_alive.size()); }

}  // namespace pv::test
