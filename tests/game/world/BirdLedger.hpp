#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Vector3.hpp"
#include "game/world/Bird.hpp"

namespace pv {
class Stage;
}  // namespace pv

namespace pv::test {

// Everything wrong with where the birds are: each live bird must stand in the one place its Place()
// names, and that place (a queue place, a nest or a bus-stop place) must name it back; no place names
// a bird twice over, queues and bus stops fill from their front without gaps, and only the nurses
// stand nowhere. Birds on the bus, at the school and flying off are named by no place.
std::vector<std::string> AuditPlaces(const std::vector<Stage*>& stages, const std::vector<Bird*>& live);

// Watches the flock frame by frame: every bird that appears (a parent at the spawner, an egg laid in a
// nest), every move from place to place, and every bird that disappears. A move off the road, a stay
// in a moving place far longer than its trip takes, or a death that no rule explains is a problem.
class BirdLedger {
public:
    enum class Origin { Parent, Hatchling, Trainee };

    // Look once, after a frame.
    void Observe(const std::vector<Bird*>& flock, double now);
    // Birds taken by a location change die by that rule: forget them without a problem.
    void ForgetAll();

    int Born(Origin origin) const;
    int Died() const { return _died; }
    int Alive() const;
    // Parents that have laid and taken off.
    int TookOff() const { return _tookOff; }
    // Young birds gone into the bus; trainees gone at the end of their flight from the school.
    int Boarded() const { return _boarded; }
    int Departed() const { return _departed; }
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    struct Entry {
        Handle<Bird> bird;
        const Bird* address = nullptr;
        int id = 0;
        Origin origin = Origin::Parent;
        BirdPlace place = BirdPlace::None;
        double since = 0;
        Vector3 position;
    };

    void Problem(const Entry& entry, double now, const std::string& what);
    static std::string Name(const Entry& entry);

    std::vector<Entry> _alive;
    std::map<Origin, int> _born;
    int _died = 0;
    int _tookOff = 0;
    int _boarded = 0;
    int _departed = 0;
    int _nextId = 1;
    std::vector<std::string> _problems;
};

}  // namespace pv::test
