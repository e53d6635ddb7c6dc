/*
 * Checks how an Event keeps, runs and drops its listeners, with lambdas that record their calls in
 * a string, a vector or a counter. A listener is tied to its event either by the Subscription that
 * Subscribe returns or by the LifetimeRef of an owner passed as the first argument. The tests end
 * that tie before, between or during calls to Invoke, then compare the recorded order and
 * ListenerCount with what should be left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

TEST(Event, ListenersRunInOrderUntilTheirTokenGoes) {
    Event<int, const std::string&> event;
    std::string calls;
    // The tokens are kept in locals because destroying one removes its listener, as b.reset() does
    // below.
    Subscription a =
        event.Subscribe([&](int n, const std::string& s) { calls += "a" + std::to_string(n) + s; });
    std::optional<Subscription> b = event.Subscribe([&](int, const std::string&) { calls += "b"; });
    Subscription c = event.Subscribe([&](int, const std::string&) { calls += "c"; });
    EXPECT_EQ(event.ListenerCount(), 3u);
    event.Invoke(1, "x");
    EXPECT_EQ(calls, "a1xbc");

    b.reset();
    Subscription moved = std::move(c);  // the listener follows the token
    // The moved-from token is inactive, so its destruction at the end of the test cannot remove
    // the listener that `moved` now holds.
    EXPECT_FALSE(c.Active());
    calls.clear();
    event.Invoke(2, "");
    EXPECT_EQ(calls, "a2c");
    EXPECT_EQ(event.ListenerCount(), 2u);

    a.Unsubscribe();
    a.Unsubscribe();
    moved = Subscription();  // assigning over a token releases its listener
    EXPECT_EQ(event.ListenerCount(), 0u);
    calls.clear();
    event.Invoke(3, "");
    EXPECT_EQ(calls, "");
}

TEST(Event, ListenersMayChangeTheListWhileItRuns) {
    Event<> event;
    std::string calls;
    std::vector<Subscription> tokens;
    // Room for all five tokens, so the push_back made inside the running listener does not
    // reallocate the vector.
    tokens.reserve(8);
    // After self.reset() below, the closure's copy is the only owner of this string. Reading *self
    // after the listener has dropped itself would then be a use after free if removal destroyed
    // the closure at once.
    auto self = std::make_shared<std::string>("first");
    // The first listener drops itself (its captures must stay valid while it runs), drops the third,
    // and adds a fifth.
    tokens.push_back(event.Subscribe([&, self] {
        tokens[0].Unsubscribe();
        calls += *self;
        tokens[2].Unsubscribe();
        tokens.push_back(event.Subscribe([&] { calls += " fifth"; }));
    }));
    self.reset();
    tokens.push_back(event.Subscribe([&] { calls += " second"; }));
    tokens.push_back(event.Subscribe([&] { calls += " third"; }));
    tokens.push_back(event.Subscribe([&] { calls += " fourth"; }));

    event.Invoke();
    // The third is removed before its turn, and the fifth, added during the pass, has to wait for
    // the next one.
    EXPECT_EQ(calls, "first second fourth");
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, " second fourth fifth");
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST(Event, NestedInvokeRunsTheInnerPassFirst) {
    Event<int> event;
    std::string calls;
    // Declared ahead of b, whose lambda captures it by reference, but assigned last, so its
    // listener stands third in the list.
    Subscription late;
    Subscription a = event.Subscribe([&](int depth) {
        calls += "a" + std::to_string(depth) + " ";
        if (depth == 0) event.Invoke(1);
    });
    Subscription b = event.Subscribe([&](int depth) {
        calls += "b" + std::to_string(depth) + " ";
        late.Unsubscribe();  // the inner pass drops it before the outer pass gets there
    });
    late = event.Subscribe([&](int depth) { calls += "late" + std::to_string(depth) + " "; });
    event.Invoke(0);
    // Outer a0 starts the inner pass, which runs a1 and b1; b1 drops late, and the outer pass
    // resumes with b0. Unsubscribing again there does nothing.
    EXPECT_EQ(calls, "a0 a1 b1 b0 ");
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Event, OwnedListenersGoWithTheirOwner) {
    Event<> event;
    std::string calls;
    auto first = std::make_unique<Lifetime>();
    auto second = std::make_unique<Lifetime>();
    event.Subscribe(first->Ref(), [&] {
        calls += "first ";
        second.reset();  // the later listener's owner dies during the pass
    });
    event.Subscribe(second->Ref(), [&] { calls += "second "; });
    // An empty LifetimeRef means no owner, not a dead one: this listener runs, and it is the one
    // still counted after first->End().
    event.Subscribe(LifetimeRef(), [&] { calls += "ownerless "; });
    EXPECT_EQ(event.ListenerCount(), 3u);
    event.Invoke();
    EXPECT_EQ(calls, "first ownerless ");
    EXPECT_EQ(event.ListenerCount(), 2u);
    first->End();
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, DeadOwnersDoNotPileUpWithoutInvoke) {
    Event<> event;
    // Each closure holds a copy, so use_count is one for marker plus one per closure still stored.
    // With nothing freed it would reach 1002.
    auto marker = std::make_shared<int>(0);
    for (int i = 0; i < 1000; ++i) {
        Lifetime life;
        event.Subscribe(life.Ref(), [marker] {});
    }
    Lifetime kept;
    event.Subscribe(kept.Ref(), [marker] {});
    EXPECT_EQ(event.ListenerCount(), 1u);
    // Each listener holds a copy; the dead ones must have been freed along the way.
    EXPECT_LT(marker.use_count(), 40);
    event.Clear();
    EXPECT_EQ(marker.use_count(), 1);
}

TEST(Event, TokenOutlivesTheEvent) {
    Subscription token;
    {
        Event<> event;
        token = event.Subscribe([] {});
        EXPECT_TRUE(token.Active());
    }
    EXPECT_FALSE(token.Active());
    token.Unsubscribe();  // must not touch the dead event
}

TEST(Event, AListenerMayDestroyTheEvent) {
    auto event = std::make_unique<Event<>>();
    std::string calls;
    // Captured by value and reset below, so the string lives only as long as the running closure,
    // which must outlast the event.
    auto fat = std::make_shared<std::string>("self");
    Subscription a = event->Subscribe([&, fat] {
        calls += *fat;
        event.reset();
        calls += " still here";  // our own captures survive our event
    });
    fat.reset();
    Subscription b = event->Subscribe([&] { calls += " b"; });
    event->Invoke();
    EXPECT_EQ(calls, "self still here");
    EXPECT_FALSE(a.Active());
}

TEST(Event, AThrowingListenerLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    bool fail = true;
    Subscription a = event.Subscribe([&] {
        if (fail) throw std::runtime_error("boom");
    });
    Subscription b = event.Subscribe([&] { ++calls; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // The exception leaves Invoke at once, so b, next in order, is not reached in that pass.
    EXPECT_EQ(calls, 0);
    // The list must be compactable again: a removal now really removes.
    a.Unsubscribe();
    fail = false;
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// A component keeps its token as a member: once the world removes it, it is never called again.
class Listener : public Component {
public:
    // The lambda keeps `this`, so the component must stay at its address while the token is
    // active.
    Listener(Event<int>& event, std::vector<int>& seen) : _seen(seen) {
        _token = event.Subscribe([this](int v) { _seen.push_back(v); });
    }

private:
    std::vector<int>& _seen;
    Subscription _token;
};

TEST(Event, DestroyedComponentsAreNotCalled) {
    Event<int> event;
    std::vector<int> seen;
    World world;
    GameObject& o = world.CreateObject("listener");
    Listener& byToken = o.AddComponent<Listener>(event, seen);
    Component& owner = o.AddComponent<Component>();
    // Negated values tell this owner-bound listener from the token-bound one: Invoke(1) records 1,
    // then -1, and Invoke(2) must add nothing.
    event.Subscribe(owner.Life(), [&](int v) { seen.push_back(-v); });
    event.Invoke(1);
    world.Destroy(byToken);
    world.Destroy(owner);
    world.FlushDestroyed();
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
}  // namespace pv
