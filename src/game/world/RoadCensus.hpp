#pragma once

#include <cstdint>
#include <map>

namespace pv {

class Bird;

struct RoadCount {
    int64_t served = 0;     // parents served at the desks during this run
    int64_t graduates = 0;  // birds that finished the school during this run (flown away, all locations)
    int64_t onRoad = 0;     // served lineages still on the road now: flying to a nest, in a nest (the
                            // parent until its egg is laid, then the egg/baby/young bird), to and at
                            // the bus stop, on the bus, in the school's waiting list, trainees, leaving
    int64_t lost = 0;       // lineages ended by a rule: location switch, trainees / on-board birds at
                            // destroy
};

// Where the lineages served during this run are, so that served == graduates + onRoad + lost can be
// checked at any frame. The counters are kept by the world classes' Note... calls; onRoad is counted
// afresh from the world (its birds, the bus's on-board list) and the school's waiting lists, so a bird
// dropped without a rule shows up as a gap.
//
// The school's saved waiting list may hold kinds from earlier runs: those entries are carried over,
// not served now, and neither they nor the trainees made from them are counted.
class RoadCensus {
public:
    static RoadCount Count();
    // A new run: every counter back to 0.
    static void Reset();

    // A parent served at a desk (it sets off for its nest).
    static void NoteServed();
    // A trainee of this run's road has flown off the school's screen.
    static void NoteGraduate();
    // Lineages ended by a rule.
    static void NoteLost(int64_t count);

    // The school read a location's waiting list for the first time in this run: every entry in it is
    // carried over. Later reads of the same location change nothing.
    static void NoteWaitingListRead(int location, int64_t size);
    // The bus handed over `count` birds of this run.
    static void NoteDelivered(int location, int64_t count);
    // The front entry left the list (for training, or skipped); true when it was one of this run's.
    static bool NoteTakenFromWaitingList(int location);

    // A live bird of this run's road in a place the census counts from the world (those walking into
    // the bus are counted through the bus's list instead).
    static bool IsOnRoad(const Bird& bird);

private:
    struct WaitingList {
        int64_t carried = 0;
        int64_t fromRun = 0;
    };
    static inline int64_t _served = 0;
    static inline int64_t _graduates = 0;
    static inline int64_t _lost = 0;
    static inline std::map<int, WaitingList> _waiting;
};

}  // namespace pv
