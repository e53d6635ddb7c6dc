// One frame's work of the tweens and animators of a busy world at 60 fps: 500 birds walking and
// flying in sequences that end and are replaced all the time, and 300 animated bird bodies.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/AnimatorSystem.hpp"
#include "engine/TweenManager.hpp"
#include "engine/World.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

pv::AnimationKey Key(float t, pv::Vector3 v) { return {t, v, pv::Ease::Linear, 0}; }

pv::AnimationTrack Track(std::string path, pv::AnimatedProperty p, std::vector<pv::AnimationKey> keys) {
    pv::AnimationTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

// A bird body's clips: a bobbing idle, a walk with steps, a one-shot jump with its event.
std::shared_ptr<pv::AnimatorController> BirdController() {
    auto c = std::make_shared<pv::AnimatorController>();
    pv::AnimationClip idle("idle", 1.2f, true);
    // The first and last keys of a looping clip hold the same value, here and in walk, so the pose
    // does not jump when the clip starts over.
    idle.AddTrack(
        Track("Body", pv::AnimatedProperty::Position, {Key(0, {}), Key(0.6f, {0, 0.05f, 0}), Key(1.2f, {})}));
    idle.AddTrack(Track("Body/Face", pv::AnimatedProperty::Scale,
                        {Key(0, {1, 1, 0}), Key(0.6f, {1.05f, 0.95f, 0}), Key(1.2f, {1, 1, 0})}));
    pv::AnimationClip walk("walk", 0.4f, true);
    walk.AddTrack(Track("Body", pv::AnimatedProperty::Rotation,
                        {Key(0, {-5, 0, 0}), Key(0.2f, {5, 0, 0}), Key(0.4f, {-5, 0, 0})}));
    walk.AddTrack(Track("Body/WingL", pv::AnimatedProperty::Rotation,
                        {Key(0, {}), Key(0.2f, {20, 0, 0}), Key(0.4f, {})}));
    walk.AddTrack(Track("Body/WingR", pv::AnimatedProperty::Rotation,
                        {Key(0, {}), Key(0.2f, {-20, 0, 0}), Key(0.4f, {})}));
    walk.AddEvent(0.2f, "step");
    pv::AnimationClip jump("jump", 0.8f, false);
    jump.AddTrack(
        Track("Body", pv::AnimatedProperty::Position, {Key(0, {}), Key(0.4f, {0, 0.6f, 0}), Key(0.8f, {})}));
    jump.AddTrack(Track("Body/Face", pv::AnimatedProperty::Active, {Key(0, {1, 0, 0})}));
    jump.AddEvent(0.5f, "MoveToBusStop");
    c->AddClip(std::move(idle));
    c->AddClip(std::move(walk));
    c->AddClip(std::move(jump));
    c->SetDefault("idle");
    // Each trigger names a clip by the string given to its constructor, so renaming a clip means
    // changing its binding, and SetDefault for idle, as well.
    c->BindTrigger("isIdling", "idle");
    c->BindTrigger("isWalking", "walk");
    c->BindTrigger("IsJumping", "jump");
    return c;
}

// The children's names and nesting must match the track paths in BirdController, such as
// "Body/WingL", because the clips refer to their targets by path. Birds stand ten to a row: bird
// 23 starts at x 3, y 2.
pv::GameObject& MakeBird(pv::World& world, int i) {
    pv::GameObject& bird = world.CreateObject("bird " + std::to_string(i));
    bird.GetTransform().SetLocalPosition(
        pv::Vector3(static_cast<float>(i % 10), static_cast<float>(i / 10), 0));
    pv::GameObject& body = world.CreateObject("Body", &bird);
    world.CreateObject("Face", &body);
    world.CreateObject("WingL", &body);
    world.CreateObject("WingR", &body);
    return bird;
}

// Each bird walks or flies to a place, then starts the next trip from its completion callback, the
// way birds move through queues, nests and bus stops; a third of the sequences run at a manager's
// boosted time scale.
struct Traffic {
    pv::TweenManager tweens;
    // Not owned: the world holds the birds, so it is declared before Traffic in each benchmark and
    // outlives it.
    std::vector<pv::GameObject*> birds;
    int64_t trips = 0;

    void Trip(size_t i) {
        pv::GameObject& bird = *birds[i];
        // The running trip count shifts the target, so a bird does not keep flying to the same
        // place. The result lies between 0 and 6 in steps of 0.5: with 10 trips done, bird 4 gets
        // 74 % 13 = 9, so x is 4.5.
        const float x = static_cast<float>((trips * 7 + static_cast<int64_t>(i)) % 13) * 0.5f;
        const float seconds = 0.5f + static_cast<float>(i % 5) * 0.3f;
        pv::Sequence& s = tweens.CreateSequence(bird.Life());
        if (i % 2 == 0) {
            s.Append(pv::MoveXTo(bird, x, seconds).SetEase(pv::Ease::Linear));
        } else {
            // The joined scaling takes half as long as the move, so the move alone decides how
            // long the trip lasts.
            s.Append(pv::MoveTo(bird, pv::Vector3(x, 2.0f, 0), seconds).SetEase(pv::Ease::Linear))
                .Join(pv::ScaleTo(bird, 1.1f, seconds * 0.5f));
        }
        // At this scale a trip of 0.5 s takes 20 frames instead of 30.
        if (i % 3 == 0) s.SetTimeScale(1.5f);
        // Runs inside the manager's Tick, so a new sequence is created while others are being
        // advanced. The index is captured by value because Trip has returned by then, and the
        // captured this means a Traffic must stay where it is once trips have begun.
        s.OnComplete([this, i] {
            ++trips;
            Trip(i);
        });
    }
};

void BM_Tweens500BirdsTravelling(benchmark::State& state) {
    pv::World world;
    pv::Time time;
    Traffic traffic;
    for (int i = 0; i < 500; ++i) traffic.birds.push_back(&MakeBird(world, i));
    for (size_t i = 0; i < traffic.birds.size(); ++i) traffic.Trip(i);
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        traffic.tweens.Tick(time);
    }
    state.counters["sequences"] = static_cast<double>(traffic.tweens.Count());
    state.counters["trips/frame"] =
        benchmark::Counter(static_cast<double>(traffic.trips) / state.iterations());
}
BENCHMARK(BM_Tweens500BirdsTravelling);

void BM_Animators300Birds(benchmark::State& state) {
    pv::World world;
    pv::Time time;
    pv::AnimatorSystem animators(world);
    auto controller = BirdController();
    int64_t events = 0;
    for (int i = 0; i < 300; ++i) {
        pv::Animator& a = MakeBird(world, i).AddComponent<pv::Animator>(controller);
        a.AddEventHandler("step", {}, [&events] { ++events; });
        // A third of the birds walk and the rest stay idle, a third of them all at 1.5 times the
        // speed. Only walk has the "step" event, once per 0.4 s loop, so 100 walkers give about 4
        // events a frame.
        if (i % 3 == 1) a.SetTrigger("isWalking");
        if (i % 3 == 2) a.SetSpeed(1.5f);
    }
    for (auto _ : state) {
        time.BeginFrame(kFrame);
        animators.Tick(time);
    }
    state.counters["events/frame"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
}
BENCHMARK(BM_Animators300Birds);

// Both together, with jumps fired now and then so one-shot clips hand back to their default.
void BM_Frame500Sequences300Animators(benchmark::State& state) {
    pv::World world;
    pv::Time time;
    pv::AnimatorSystem animatorSystem(world);
    Traffic traffic;
    auto controller = BirdController();
    std::vector<pv::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        pv::GameObject& bird = MakeBird(world, i);
        traffic.birds.push_back(&bird);
        // All 500 birds travel but only the first 300 are animated. Trips change the bird object
        // itself while the clips pose Body and its children, so the two do not write to the same
        // transform.
        if (i < 300) animators.push_back(&bird.AddComponent<pv::Animator>(controller));
    }
    for (size_t i = 0; i < traffic.birds.size(); ++i) traffic.Trip(i);
    size_t frame = 0;
    for (auto _ : state) {
        // One animator is triggered per frame, so each has its turn every 300 frames, or 5 s, long
        // after a 0.8 s jump has ended. As 300 is even, a given animator gets the same trigger
        // each time: odd ones jump, even ones walk.
        animators[frame % animators.size()]->SetTrigger(frame % 2 ? "IsJumping" : "isWalking");
        ++frame;
        time.BeginFrame(kFrame);
        traffic.tweens.Tick(time);
        animatorSystem.Tick(time);
    }
}
BENCHMARK(BM_Frame500Sequences300Animators);

}  // namespace
