#include "engine/AnimatorSystem.hpp"

#include <algorithm>
#include <utility>

#include "engine/Animator.hpp"
#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace pv {

namespace {

// Every animator of the process in the order made; freed ones leave a null until the next compaction.
struct Registry {
    std::vector<Animator*> animators;
    // By animator: whether the pass must look at it. A hidden animator whose start the pass has seen
    // has nothing to do until it is shown or started again (both wake it), so the pass skips it
    // without touching it.
    std::vector<char> awake;
    size_t holes = 0;
    int ticking = 0;
    // An animator freed after the registry at exit (a world kept in a static) finds it gone.
    static inline bool gone = false;
    ~Registry() { gone = true; }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void AnimatorSystem::Register(Animator& animator) {
    Registry& r = TheRegistry();
    if (animator._registryIndex != SIZE_MAX) return;
    animator._registryIndex = r.animators.size();
    r.animators.push_back(&animator);
    r.awake.push_back(1);
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (Registry::gone) return;
    Registry& r = TheRegistry();
    if (animator._registryIndex == SIZE_MAX) return;
    r.animators[animator._registryIndex] = nullptr;
    animator._registryIndex = SIZE_MAX;
    ++r.holes;
    if (r.ticking == 0 && r.holes * 2 > r.animators.size()) Compact();
}

void AnimatorSystem::Wake(Animator& animator) {
    if (Registry::gone || animator._registryIndex == SIZE_MAX) return;
    TheRegistry().awake[animator._registryIndex] = 1;
}

void AnimatorSystem::Compact() {
    Registry& r = TheRegistry();
    size_t out = 0;
    for (size_t i = 0; i < r.animators.size(); ++i) {
        Animator* a = r.animators[i];
        if (!a) continue;
        a->_registryIndex = out;
        r.awake[out] = r.awake[i];
        r.animators[out++] = a;
    }
    r.animators.resize(out);
    r.awake.resize(out);
    r.holes = 0;
}

void AnimatorSystem::Tick(const Time& time) {
    Registry& r = TheRegistry();
    const int64_t game = Time::ToNanos(time.DeltaTime());
    const int64_t real = Time::ToNanos(time.UnscaledDeltaTime());
    ++r.ticking;
    // Those made during the pass start next frame.
    const size_t count = r.animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = r.animators[i];
        if (!a || !r.awake[i]) continue;
        const GameObject& object = a->GetGameObject();
        if (&object.GetWorld() != _world) continue;
        const bool fromMoment = std::exchange(a->_startClock, nullptr) == &time;
        if (!object.ActiveInHierarchy()) {
            r.awake[i] = 0;
            continue;
        }
        if (a->IsDestroyed()) continue;
        if (a->_kind != TimeKind::Game) {
            a->Advance(real);
            continue;
        }
        // A clip started midway through the frame (by a timer, a tween's end) plays only the rest of it.
        a->Advance(fromMoment ? std::max<int64_t>(0, time.GameNanos() - a->_startMoment) : game, &time);
    }
    --r.ticking;
    if (r.ticking == 0 && r.holes * 2 > r.animators.size()) Compact();
}

std::size_t AnimatorSystem::Count() const {
    std::size_t n = 0;
    for (Animator* a : TheRegistry().animators) {
        if (a && &a->GetWorld() == _world) ++n;
    }
    return n;
}

}  // namespace pv
