#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/AnimatorSystem.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

AnimationKey Key(float time, Vector3 value, Ease ease = Ease::Linear) { return {time, value, ease, 0}; }

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

// A bird: Bird > Body > Wing, and Bird > Face.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        bird = &world.CreateObject("Bird");
        body = &world.CreateObject("Body", bird);
        wing = &world.CreateObject("Wing", body);
        face = &world.CreateObject("Face", bird);
    }

    static std::shared_ptr<AnimatorController> Controller(bool withDefault = true) {
        auto c = std::make_shared<AnimatorController>();
        AnimationClip idle("idle", 1, true);
        idle.AddTrack(
            Track("Body", AnimatedProperty::Position, {Key(0, {}), Key(0.5f, {0, 1, 0}), Key(1, {})}));
        AnimationClip walk("walk", 0.5f, true);
        walk.AddTrack(Track("Body/Wing", AnimatedProperty::Rotation, {Key(0, {}), Key(0.5f, {90, 0, 0})}));
        walk.AddEvent(0.25f, "step");
        AnimationClip jump("jump", 1, false);
        jump.AddTrack(Track("Body", AnimatedProperty::Position, {Key(0, {}), Key(1, {0, 2, 0})}));
        jump.AddTrack(Track("Face", AnimatedProperty::Active, {Key(0, {1, 0, 0}), Key(0.5f, {0, 0, 0})}));
        jump.AddEvent(0.6f, "MoveToBusStop");
        jump.AddEvent(0.8f, "late");
        AnimationClip sit("sit", 0.4f, false);
        sit.AddTrack(Track("Body", AnimatedProperty::Scale, {Key(0, {1, 1, 0}), Key(0.4f, {0.5f, 0.5f, 0})}));
        AnimationClip wait("waitForJump", 1, true);
        wait.AddTrack(Track("Body", AnimatedProperty::Rotation, {Key(0, {}), Key(1, {10, 0, 0})}));
        AnimationClip flap("flap", 1, true);
        flap.AddEvent(0, "down");
        flap.AddEvent(1, "up");
        for (auto* clip : {&idle, &walk, &jump, &sit, &wait, &flap}) c->AddClip(std::move(*clip));
        if (withDefault) c->SetDefault("idle");
        c->BindTrigger("isIdling", "idle");
        c->BindTrigger("isWalking", "walk");
        c->BindTrigger("IsJumping", "jump");
        c->BindTrigger("isSitting", "sit");
        c->BindTrigger("IsWaitingForJump", "waitForJump");
        c->BindTrigger("flap", "flap");
        c->SetNext("sit", "waitForJump");
        return c;
    }

    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(seconds);
            system.Tick(time);
        }
    }

    Time time;
    World world;
    AnimatorSystem system{world};
    GameObject* bird;
    GameObject* body;
    GameObject* wing;
    GameObject* face;
};

TEST_F(AnimatorTest, TriggersStartTheirClipsOnTheParts) {
    auto controller = Controller();
    Animator& animator = bird->AddComponent<Animator>(controller);
    EXPECT_EQ(animator.CurrentClip(), "idle");
    Step(0.25);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().y, 0.5f);

    animator.SetTrigger("isWalking");
    EXPECT_EQ(animator.CurrentClip(), "walk");
    EXPECT_EQ(animator.ClipTime(), 0.0f);
    Step(0.125);
    EXPECT_FLOAT_EQ(wing->GetTransform().LocalRotation(), 22.5f);
    // The looping clip that plays already goes on undisturbed.
    animator.SetTrigger("isWalking");
    EXPECT_FLOAT_EQ(animator.ClipTime(), 0.125f);

    LogCapture log;
    animator.SetTrigger("isSwimming");
    EXPECT_TRUE(log.Contains("'Bird' has no trigger 'isSwimming'"));
    EXPECT_EQ(animator.CurrentClip(), "walk");

    // Another bird of the same kind shares the controller and plays on its own.
    GameObject& other = world.CreateObject("Other");
    GameObject& otherBody = world.CreateObject("Body", &other);
    world.CreateObject("Wing", &otherBody);
    world.CreateObject("Face", &other);
    Animator& second = other.AddComponent<Animator>(controller);
    Step(0.25);
    EXPECT_EQ(second.CurrentClip(), "idle");
    EXPECT_FLOAT_EQ(otherBody.GetTransform().LocalPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(wing->GetTransform().LocalRotation(), 67.5f);
    EXPECT_EQ(system.Count(), 2u);
}

TEST_F(AnimatorTest, OneShotClipsHandOverCarryingTheRestOfTheFrame) {
    struct Case {
        const char* trigger;
        const char* then;
        float clipTime;  // after 1.2 s in steps of 0.3
    };
    const Case cases[] = {{"IsJumping", "idle", 0.2f}, {"isSitting", "waitForJump", 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        Animator& animator = bird->AddComponent<Animator>(Controller());
        animator.SetTrigger(c.trigger);
        Step(0.3, 4);
        EXPECT_EQ(animator.CurrentClip(), c.then);
        EXPECT_NEAR(animator.ClipTime(), c.clipTime, 1e-6f);
        world.Destroy(animator);
        world.FlushDestroyed();
    }
    // The new clip's pose is already applied on the frame of the hand-over.
    EXPECT_NEAR(body->GetTransform().LocalRotation(), 8.0f, 1e-4f);
    EXPECT_EQ(body->GetTransform().LocalScale(), Vector2(0.5f, 0.5f));

    // With no default a one-shot clip holds its last pose.
    Animator& held = bird->AddComponent<Animator>(Controller(false));
    EXPECT_EQ(held.CurrentClip(), "");
    held.SetTrigger("IsJumping");
    Step(0.3, 5);
    EXPECT_EQ(held.CurrentClip(), "jump");
    EXPECT_FLOAT_EQ(held.ClipTime(), 1.0f);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(0, 2, 0));
    EXPECT_FALSE(face->ActiveSelf());
}

TEST_F(AnimatorTest, EventsFireOncePerPassHoweverCoarseTheFrame) {
    const double steps[] = {0.1, 0.6, 0.35, 1.0 / 60.0, 5.0};
    for (double step : steps) {
        SCOPED_TRACE("step " + std::to_string(step));
        Time t;
        Animator& animator = bird->AddComponent<Animator>(Controller());
        std::vector<double> at;
        animator.AddEventHandler("MoveToBusStop", {}, [&] { at.push_back(t.GameTime()); });
        animator.SetTrigger("IsJumping");
        while (t.GameTime() < 3.0) {
            t.BeginFrame(step);
            system.Tick(t);
        }
        ASSERT_EQ(at.size(), 1u);
        // On the first frame at or past 0.6 s.
        const int64_t stepNanos = Time::ToNanos(step);
        const int64_t frame = (Time::ToNanos(0.6) + stepNanos - 1) / stepNanos;
        EXPECT_DOUBLE_EQ(at[0], static_cast<double>(frame * stepNanos) / Time::kNanosPerSecond);
        world.Destroy(animator);
        world.FlushDestroyed();
    }

    // A looping clip raises its events once per loop, also inside one long frame.
    Animator& animator = bird->AddComponent<Animator>(Controller());
    std::vector<std::string> events;
    animator.OnAnimationEvent.Subscribe(animator.Life(), [&](const std::string& e) { events.push_back(e); });
    auto count = [&](const char* name) { return std::count(events.begin(), events.end(), name); };
    animator.SetTrigger("isWalking");
    Step(2.6);  // steps at 0.25, 0.75 ... 2.25
    EXPECT_EQ(count("step"), 5);
    Step(0.1);
    EXPECT_EQ(count("step"), 5);
    Step(0.05);
    EXPECT_EQ(count("step"), 6);

    // Events at the very start and the very end of a pass.
    animator.SetTrigger("flap");
    Step(2.5);
    EXPECT_EQ(count("down"), 3);
    EXPECT_EQ(count("up"), 2);
    Step(0.5);
    EXPECT_EQ(count("up"), 3);
    Step(0.1);
    EXPECT_EQ(count("down"), 4);
}

TEST_F(AnimatorTest, AHandlerThatStartsAnotherClipEndsThePassThere) {
    Animator& animator = bird->AddComponent<Animator>(Controller());
    std::vector<std::string> events;
    animator.OnAnimationEvent.Subscribe(animator.Life(), [&](const std::string& e) { events.push_back(e); });
    animator.AddEventHandler("MoveToBusStop", animator.Life(), [&] { animator.SetTrigger("isWalking"); });
    auto gone = std::make_unique<Lifetime>();
    int goneCalls = 0;
    animator.AddEventHandler("MoveToBusStop", gone->Ref(), [&] { ++goneCalls; });
    gone.reset();

    animator.SetTrigger("IsJumping");
    Step(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"MoveToBusStop"}));
    EXPECT_EQ(animator.CurrentClip(), "walk");
    EXPECT_EQ(animator.ClipTime(), 0.0f);
    EXPECT_EQ(goneCalls, 0);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackFromTheNextFrame) {
    struct Case {
        float before;
        float after;
        int framesBefore;  // of 0.125 s
        double ends;       // game seconds when the 1 s jump hands over
    };
    const Case cases[] = {{1, 1, 0, 1.0}, {2, 2, 0, 0.5}, {1, 2, 2, 0.625}, {0.5f, 3, 4, 0.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.after));
        Time t;
        Animator& animator = bird->AddComponent<Animator>(Controller());
        animator.SetSpeed(c.before);
        animator.SetTrigger("IsJumping");
        int frames = 0;
        while (animator.CurrentClip() == "jump" && frames < 100) {
            if (frames == c.framesBefore) animator.SetSpeed(c.after);
            t.BeginFrame(0.125);
            system.Tick(t);
            ++frames;
        }
        EXPECT_DOUBLE_EQ(t.GameTime(), c.ends);
        world.Destroy(animator);
        world.FlushDestroyed();
    }

    LogCapture log;
    Animator& frozen = bird->AddComponent<Animator>(Controller());
    frozen.SetSpeed(-1);
    EXPECT_TRUE(log.Contains("negative"));
    EXPECT_EQ(frozen.Speed(), 0.0f);
    Step(1.0);
    EXPECT_EQ(frozen.ClipTime(), 0.0f);

    // Real-time animators ignore the game's time scale.
    frozen.SetSpeed(1);
    frozen.SetUpdate(TimeKind::Real);
    time.SetTimeScale(0);
    Step(0.25);
    EXPECT_FLOAT_EQ(frozen.ClipTime(), 0.25f);
}

TEST_F(AnimatorTest, HiddenAnimatorsHoldAndStartOverWhenShown) {
    Animator& animator = body->AddComponent<Animator>(Controller());
    animator.SetTrigger("isWalking");
    Step(0.1);
    bird->SetActive(false);
    Step(0.2, 3);
    EXPECT_FLOAT_EQ(animator.ClipTime(), 0.1f);
    bird->SetActive(true);
    EXPECT_EQ(animator.CurrentClip(), "idle");
    EXPECT_EQ(animator.ClipTime(), 0.0f);

    // A part that is not there is reported once and the rest of the clip still plays.
    LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    AnimationClip tail("wag", 1, true);
    tail.AddTrack(Track("Tail", AnimatedProperty::Rotation, {Key(0, {}), Key(1, {30, 0, 0})}));
    tail.AddTrack(Track("", AnimatedProperty::Rotation, {Key(0, {}), Key(1, {60, 0, 0})}));
    c->AddClip(std::move(tail));
    c->SetDefault("wag");
    GameObject& dog = world.CreateObject("Dog");
    dog.AddComponent<Animator>(c);
    Step(0.5, 4);
    EXPECT_EQ(log.Count("no part 'Tail'"), 1);
    EXPECT_FLOAT_EQ(dog.GetTransform().LocalRotation(), 60.0f);  // a pass ends on its last pose
    Step(0.25);
    EXPECT_FLOAT_EQ(dog.GetTransform().LocalRotation(), 15.0f);

    // Destroyed animators leave the system; the frame goes on.
    world.Destroy(*bird);
    Step(0.1);
    world.FlushDestroyed();
    EXPECT_EQ(system.Count(), 1u);
    Step(0.1);
}

// A pose is written when its parts are next read or written, not when it is played; every way of
// looking at or changing a part must see what writing it at once would have left.
TEST_F(AnimatorTest, APoseWrittenLateLeavesThePartsAsIfWrittenAtOnce) {
    auto controller = Controller();
    Animator& animator = bird->AddComponent<Animator>(controller);

    // Read through a child: the wing's world place hangs on the body's pose.
    Step(0.25);
    EXPECT_FLOAT_EQ(wing->GetTransform().Position().y, 0.5f);

    // A write after the pose wins over it, and the next pose keeps the depth it wrote.
    Step(0.125);
    body->GetTransform().SetLocalPosition({5, 5, 5});
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(5, 5, 5));
    Step(0.125);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vector3(0, 1, 5));

    // A loop's pass that ends with the frame leaves the pose at the clip's end, not its start.
    animator.SetTrigger("isWalking");
    Step(0.5);
    EXPECT_FLOAT_EQ(wing->GetTransform().LocalRotation(), 90.0f);

    // A clip that does not move a part leaves it where the clip before put it.
    animator.SetTrigger("isWalking");
    Step(0.125);
    animator.SetTrigger("isIdling");
    Step(0.25);
    EXPECT_FLOAT_EQ(wing->GetTransform().LocalRotation(), 22.5f);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().y, 0.5f);

    // A second animator on the same part plays after the first: its pose is the one left.
    auto lift = std::make_shared<AnimatorController>();
    AnimationClip up("up", 1, true);
    up.AddTrack(Track("", AnimatedProperty::Position, {Key(0, {0, 3, 0}), Key(1, {0, 4, 0})}));
    lift->AddClip(std::move(up));
    lift->SetDefault("up");
    body->AddComponent<Animator>(lift);
    Step(0.5);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().y, 3.5f);

    // An animator that goes away leaves its last pose.
    animator.SetTrigger("isWalking");
    Step(0.25);
    world.Destroy(animator);
    world.FlushDestroyed();
    EXPECT_FLOAT_EQ(wing->GetTransform().LocalRotation(), 45.0f);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalPosition().y, 3.75f);
}

// Two birds play the same clips; one has its body read after every frame (so every advance writes a
// pose), the other is read only at the end (its advances only move the clock). They must agree on
// every frame's events and at the end on the clip, its time and the pose.
class UnwatchedAnimatorTest : public AnimatorTest {
protected:
    struct Bird {
        GameObject* root;
        GameObject* body;
        Animator* animator;
        std::vector<std::pair<std::string, double>> events;
    };

    Bird Make(const std::shared_ptr<AnimatorController>& controller, float speed) {
        Bird b;
        b.root = &world.CreateObject("Twin");
        b.body = &world.CreateObject("Body", b.root);
        world.CreateObject("Wing", b.body);
        b.animator = &b.root->AddComponent<Animator>(controller);
        b.animator->SetSpeed(speed);
        return b;
    }

    static std::shared_ptr<AnimatorController> Quiet() {
        auto c = std::make_shared<AnimatorController>();
        // Keys that differ at the start and the end of the loop, so a pose at 0 is not one at the end.
        AnimationClip bob("bob", 0.5f, true);
        bob.AddTrack(Track("Body", AnimatedProperty::Position, {Key(0, {0, 0, 0}), Key(0.5f, {0, 1, 0})}));
        bob.AddTrack(Track("Body", AnimatedProperty::Scale, {Key(0, {1, 1, 0}), Key(0.5f, {2, 3, 0})}));
        AnimationClip rest("rest", 0.7f, false);
        rest.AddTrack(Track("Body", AnimatedProperty::Rotation, {Key(0, {}), Key(0.7f, {70, 0, 0})}));
        AnimationClip hop("hop", 0.6f, false);
        hop.AddTrack(Track("Body", AnimatedProperty::Position, {Key(0, {0, 5, 0}), Key(0.6f, {0, 6, 0})}));
        hop.AddEvent(0.2f, "land");
        for (auto* clip : {&bob, &rest, &hop}) c->AddClip(std::move(*clip));
        c->SetDefault("bob");
        c->BindTrigger("rest", "rest");
        c->SetNext("rest", "hop");
        return c;
    }
};

TEST_F(UnwatchedAnimatorTest, PlaysAndRaisesEventsOnTheSameFramesAsAWatchedOne) {
    struct Case {
        const char* trigger;  // nullptr: the default loop
        float speed;
        double step;
        int frames;
    };
    const Case cases[] = {
        {nullptr, 1, 0.125, 9},   // lands on the loop's end on frames 4 and 8
        {nullptr, 1, 0.25, 2},    // ends the run on the loop's end
        {nullptr, 1.5f, 0.1, 30}, // rounded steps, passes that do not divide the frame
        {nullptr, 1, 40.0, 3},    // more passes in a frame than are played one by one
        {nullptr, 1, 0.5, 3},     // a whole pass per frame
        {"rest", 1, 0.3, 6},      // a one-shot clip carried into the next, whose event fires
        {"rest", 0.75f, 0.1, 20},
        {"rest", 2, 0.35, 3},
    };
    auto controller = Quiet();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger ? c.trigger : "bob") + " speed " + std::to_string(c.speed) +
                     " step " + std::to_string(c.step));
        Time t;
        Bird watched = Make(controller, c.speed);
        Bird unwatched = Make(controller, c.speed);
        for (Bird* b : {&watched, &unwatched}) {
            b->animator->AddEventHandler("land", {}, [b, &t] { b->events.emplace_back("land", t.GameTime()); });
            if (c.trigger) b->animator->SetTrigger(c.trigger);
        }
        for (int frame = 0; frame < c.frames; ++frame) {
            t.BeginFrame(c.step);
            system.Tick(t);
            (void)watched.body->GetTransform().LocalPosition();
            ASSERT_EQ(unwatched.events, watched.events) << "frame " << frame;
        }
        EXPECT_EQ(unwatched.animator->CurrentClip(), watched.animator->CurrentClip());
        EXPECT_EQ(unwatched.animator->ClipTime(), watched.animator->ClipTime());
        const Transform& a = watched.body->GetTransform();
        const Transform& b = unwatched.body->GetTransform();
        EXPECT_EQ(b.LocalPosition(), a.LocalPosition());
        EXPECT_EQ(b.LocalScale(), a.LocalScale());
        EXPECT_EQ(b.LocalRotation(), a.LocalRotation());
        EXPECT_EQ(watched.events.size(), c.trigger ? 1u : 0u);
        world.Destroy(*watched.root);
        world.Destroy(*unwatched.root);
        world.FlushDestroyed();
    }
}

}  // namespace
}  // namespace pv
