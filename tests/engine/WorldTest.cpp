/*
 * Checks how a world orders, finds, destroys and reparents its objects, by comparing strings built
 * from probe names or from the call log. Adding a probe to an active object already logs Awake and
 * Enable, so tests that compare the log empty it after their setup. Destruction has two stages:
 * Destroy marks its target, which queries and updates then pass over, and FlushDestroyed later
 * runs the callbacks and expires the handles. Several tests therefore look at the same state once
 * before the flush and once after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "engine/WorldProbe.hpp"

namespace pv {
namespace {

using test::CallLog;
using test::DerivedProbe;
using test::Other;
using test::Probe;

// Joins the names in the order the query returned them, so one string comparison checks both the
// contents and the order.
template <class T>
std::string Names(const std::vector<T*>& probes) {
    std::string out;
    for (const T* p : probes) out += (out.empty() ? "" : " ") + p->ProbeName();
    return out;
}

// The log outlives the world: the world's destructor still reports OnDestroy into it.
class WorldTest : public ::testing::Test {
protected:
    CallLog log;
    World world;

    Probe& AddProbe(GameObject& o, const std::string& name) { return o.AddComponent<Probe>(log, name); }
};

// A tree with nesting, a hidden branch, a derived class and an unrelated component:
//   A [a1, Other, a2]
//     A1 (hidden) [a1c: Derived]
//       A1x [a1x]
//     A2 [a2c]
//   B [b: Derived]
class WorldOrderTest : public WorldTest {
protected:
    void SetUp() override {
        GameObject& a = world.CreateObject("A");
        AddProbe(a, "a1");
        a.AddComponent<Other>();
        AddProbe(a, "a2");
        GameObject& a1 = world.CreateObject("A1", &a);
        a1.AddComponent<DerivedProbe>(log, "a1c");
        AddProbe(world.CreateObject("A1x", &a1), "a1x");
        AddProbe(world.CreateObject("A2", &a), "a2c");
        world.CreateObject("B").AddComponent<DerivedProbe>(log, "b");
        // Hidden last, after its probes were added, so they were enabled first; the Disable
        // entries this causes are dropped with the rest of the setup log.
        a1.SetActive(false);
        log.Take();
    }
};

// An object's own components come before those of its children, and siblings follow in child
// order. With inactive objects left out, a1x disappears along with a1c: its object's own flag is
// still on, but its parent is hidden.
TEST_F(WorldOrderTest, FindAllWalksDepthFirstIncludingHiddenAndDerived) {
    EXPECT_EQ(Names(world.FindAllObjectsOfType<Probe>()), "a1 a2 a1c a1x a2c b");
    EXPECT_EQ(Names(world.FindAllObjectsOfType<DerivedProbe>()), "a1c b");
    EXPECT_EQ(Names(world.FindAllObjectsOfType<Probe>(false)), "a1 a2 a2c b");
    EXPECT_EQ(world.FindAllObjectsOfType<Other>().size(), 1u);
}

TEST_F(WorldOrderTest, ComponentQueriesOnOneObjectAndBelow) {
    GameObject& a = *world.FindObject("A");
    EXPECT_EQ(a.GetComponent<Probe>()->ProbeName(), "a1");
    // A query for the derived type does not accept the plain probes a1 and a2, although the
    // reverse match works.
    EXPECT_EQ(a.GetComponent<DerivedProbe>(), nullptr);
    EXPECT_EQ(Names(a.GetComponents<Probe>()), "a1 a2");
    // The hidden branch comes first in child order, so only includeInactive reaches it.
    EXPECT_EQ(a.GetComponentInChildren<DerivedProbe>(), nullptr);
    ASSERT_NE(a.GetComponentInChildren<DerivedProbe>(true), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<DerivedProbe>(true)->ProbeName(), "a1c");
    GameObject& a1x = *world.FindObject("A/A1/A1x");
    // The search upwards passes over a1x, which is a plain Probe, and finds a1c on the parent
    // although that branch is hidden.
    EXPECT_EQ(a1x.GetComponentInParent<DerivedProbe>()->ProbeName(), "a1c");
    EXPECT_EQ(a1x.GetComponentInParent<Other>(), a.GetComponent<Other>());
}

// The handles name A and B, but the tree below them is read at query time. So bc, added under B
// afterwards, is found, while c under the new root C is not.
TEST_F(WorldOrderTest, RememberedRootsSeeLaterChildrenButNotLaterTopLevelObjects) {
    std::vector<Handle<GameObject>> roots = world.RootHandles();
    AddProbe(world.CreateObject("late child", world.FindObject("B")), "bc");
    AddProbe(world.CreateObject("C"), "c");
    world.Destroy(*world.FindObject("A"));
    // A is already marked as destroyed and drops out here; after the flush its handle has expired,
    // and the query must pass over that too.
    EXPECT_EQ(Names(World::FindAllObjectsOfType<Probe>(roots)), "b bc");
    world.FlushDestroyed();
    EXPECT_EQ(Names(World::FindAllObjectsOfType<Probe>(roots)), "b bc");
    EXPECT_EQ(Names(world.FindAllObjectsOfType<Probe>()), "b bc c");
}

// A path starts at a top-level object and names one child per step. "A1" therefore fails although
// such an object exists deeper down, and the trailing slash in "A/" does not fall back to A.
// Hidden objects are still found, as "A/A1/A1x" shows.
TEST_F(WorldOrderTest, FindObjectByPath) {
    struct Case {
        const char* path;
        const char* found;  // nullptr: not found
    };
    const Case cases[] = {
        {"A", "A"},      {"A/A1/A1x", "A1x"}, {"A/A2", "A2"},  {"B", "B"},     {"A/A3", nullptr},
        {"A1", nullptr}, {"", nullptr},       {"A/", nullptr}, {"C", nullptr},
    };
    for (const auto& c : cases) {
        GameObject* o = world.FindObject(c.path);
        if (c.found) {
            // Stops the test on null, because the next line dereferences the pointer.
            ASSERT_NE(o, nullptr) << c.path;
            EXPECT_EQ(o->Name(), c.found) << c.path;
        } else {
            EXPECT_EQ(o, nullptr) << c.path;
        }
    }
}

TEST_F(WorldTest, FindObjectTakesTheFirstLiveMatch) {
    GameObject& first = world.CreateObject("Stages");
    GameObject& second = world.CreateObject("Stages");
    world.CreateObject("Stage 0", &second);
    EXPECT_EQ(world.FindObject("Stages"), &first);
    EXPECT_EQ(world.FindObject("Stages/Stage 0"), nullptr);  // the first match decides
    world.Destroy(first);
    // The mark alone is enough to make the lookup move on to the second object; no flush has run
    // yet.
    EXPECT_EQ(world.FindObject("Stages"), &second);
    EXPECT_NE(world.FindObject("Stages/Stage 0"), nullptr);
}

// Follows one subtree through both stages, with a hidden child that must get no OnDisable and an
// unrelated root that must be left alone.
TEST_F(WorldTest, DestroyIsDeferredThenChildrenFirstAndHandlesExpire) {
    GameObject& root = world.CreateObject("root");
    AddProbe(root, "r1");
    AddProbe(root, "r2");
    GameObject& c1 = world.CreateObject("c1", &root);
    AddProbe(c1, "c1");
    AddProbe(world.CreateObject("g", &c1), "g");
    GameObject& c2 = world.CreateObject("c2", &root);
    AddProbe(c2, "c2");
    c2.SetActive(false);
    GameObject& keep = world.CreateObject("keep");
    AddProbe(keep, "k");
    log.Take();

    Handle<GameObject> rootHandle(root);
    Handle<Probe> gHandle(world.FindObject("root/c1/g")->GetComponent<Probe>());
    // Watches the object itself rather than a component, to show that the lifetime of a child ends
    // with its root.
    LifetimeRef c2Life = c2.Life();

    world.Destroy(root);
    // Marking runs no callbacks, yet the lines below show that it reaches the whole subtree at
    // once.
    EXPECT_EQ(log.Take(), "");
    EXPECT_TRUE(c1.IsDestroyed());
    // Dereferencing is still allowed here, since the marked probe stays in memory until the flush.
    EXPECT_TRUE(gHandle->IsDestroyed());
    EXPECT_EQ(world.FindObject("root"), nullptr);
    EXPECT_EQ(Names(world.FindAllObjectsOfType<Probe>()), "k");
    EXPECT_EQ(world.Roots(), std::vector<GameObject*>{&keep});
    EXPECT_TRUE(rootHandle.Valid());  // still in memory until the end of the frame
    world.UpdateAll(0.1f);
    // None of the marked probes is started or updated, although they have not been flushed.
    EXPECT_EQ(log.Take(), "k.Start k.Update");

    world.FlushDestroyed();
    // OnDisable top-down on what was active (c2 was hidden), then OnDestroy children first.
    EXPECT_EQ(log.Take(),
              "r1.Disable r2.Disable c1.Disable g.Disable "
              "g.Destroy c1.Destroy c2.Destroy r1.Destroy r2.Destroy");
    // From here on the references to the objects c1, c2 and root, and to their probes, must not be
    // used; handles are what can still be asked.
    EXPECT_FALSE(rootHandle);
    EXPECT_EQ(gHandle.Get(), nullptr);
    EXPECT_TRUE(c2Life.Expired());
    EXPECT_EQ(world.RootCount(), 1u);
    EXPECT_FALSE(world.HasPendingDestroys());
}

TEST_F(WorldTest, DestroyingOneComponentKeepsTheRest) {
    GameObject& o = world.CreateObject("o");
    Probe& first = AddProbe(o, "p1");
    AddProbe(o, "p2");
    Handle<Probe> handle(first);
    log.Take();

    world.Destroy(first);
    world.Destroy(first);  // twice is once
    EXPECT_TRUE(first.IsDestroyed());
    EXPECT_EQ(o.GetComponent<Probe>()->ProbeName(), "p2");
    EXPECT_EQ(Names(world.FindAllObjectsOfType<Probe>()), "p2");
    world.UpdateAll(0.1f);
    // p1 was marked before its first update, so it never gets a Start.
    EXPECT_EQ(log.Take(), "p2.Start p2.Update");
    world.FlushDestroyed();
    // Disable is still sent to a component that was never started, because it had been enabled
    // when it was added.
    EXPECT_EQ(log.Take(), "p1.Disable p1.Destroy");
    EXPECT_FALSE(handle.Valid());
    EXPECT_FALSE(o.IsDestroyed());
    EXPECT_EQ(o.GetComponents<Probe>().size(), 1u);
}

// The probe, its object and the parent are each marked, the child even twice. The flush merges
// these requests: OnDisable runs from the parent down although the child was marked first, then
// OnDestroy runs from the child up, once per probe.
TEST_F(WorldTest, OverlappingDestroysCallEachOnDestroyOnce) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    Probe& onChild = AddProbe(child, "c");
    AddProbe(parent, "p");
    log.Take();
    world.Destroy(onChild);
    world.Destroy(child);
    world.Destroy(parent);
    world.Destroy(child);
    world.FlushDestroyed();
    EXPECT_EQ(log.Take(), "p.Disable c.Disable c.Destroy p.Destroy");
    EXPECT_EQ(world.RootCount(), 0u);
}

// The hook runs inside the flush and makes three changes: it marks another root, adds a child to
// the dying object and creates a new root. The first two are finished within the same flush, and
// the new root survives it.
TEST_F(WorldTest, DestroyCallbacksMayDestroyAndCreateDuringTheFlush) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    AddProbe(b, "b");
    Probe& pa = AddProbe(a, "a");
    pa.onDestroy = [&](Probe&) {
        world.Destroy(b);
        // A late child of the dying object still gets its OnDestroy before the memory goes.
        AddProbe(world.CreateObject("late", &a), "late");
        world.CreateObject("survivor");
    };
    log.Take();
    world.Destroy(a);
    world.FlushDestroyed();
    // The late probe gets Awake but no Enable, as its parent is already being destroyed, and so it
    // gets no Disable either.
    EXPECT_EQ(log.Take(), "a.Disable a.Destroy late.Awake late.Destroy b.Disable b.Destroy");
    ASSERT_EQ(world.RootCount(), 1u);
    EXPECT_EQ(world.Root(0).Name(), "survivor");
}

TEST_F(WorldTest, WorldDestructorDestroysEverything) {
    // Declared outside the inner block so that it can be read after the world's destructor has
    // written to it.
    CallLog outer;
    {
        World w;
        GameObject& o = w.CreateObject("o");
        o.AddComponent<Probe>(outer, "o");
        w.CreateObject("child", &o).AddComponent<Probe>(outer, "c");
        outer.Take();
    }
    // The same order as a flush, OnDisable from the top down and then OnDestroy with children
    // first, without any call to Destroy.
    EXPECT_EQ(outer.Take(), "o.Disable c.Disable c.Destroy o.Destroy");
}

// The parent is moved, scaled and turned so that local and world values differ clearly. The
// child's local x of 1 is doubled by the scale and turned by 90 degrees, which puts it 2 units
// from the parent along y instead of x.
TEST_F(WorldTest, ReparentingAppendsAndCanKeepTheWorldPlace) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    GameObject& c = world.CreateObject("c", &a);
    GameObject& d = world.CreateObject("d", &a);
    a.GetTransform().SetLocalPosition({10.0f, 0.0f, 1.0f});
    a.GetTransform().SetLocalScale({2.0f, 2.0f});
    a.GetTransform().SetLocalRotation(90.0f);
    c.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.5f});

    Vector3 before = c.GetTransform().Position();
    c.SetParent(nullptr);  // keeps its world place by default
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{&a, &b, &c}));
    EXPECT_EQ(c.Parent(), nullptr);
    Vector3 after = c.GetTransform().Position();
    // Compared with a tolerance, since the world place is recomputed through rotation and scale in
    // floating point.
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_NEAR(after.z, before.z, 1e-5f);
    // As a root, c must now carry the turn and scale it used to inherit from a.
    EXPECT_NEAR(c.GetTransform().Rotation(), 90.0f, 1e-5f);
    EXPECT_NEAR(c.GetTransform().LossyScale().x, 2.0f, 1e-5f);

    c.SetParent(&a, false);  // keeps its local values instead
    EXPECT_EQ(a.ChildCount(), 2u);
    // The returning child goes to the end, behind d, although it stood before d at the start.
    EXPECT_EQ(&a.Child(0), &d);
    EXPECT_EQ(&a.Child(1), &c);
    // While c was a root its local position equalled its world position, so the kept local value
    // is the one stored in after.
    EXPECT_EQ(c.GetTransform().LocalPosition(), after);

    c.SetSiblingIndex(0);
    EXPECT_EQ(&a.Child(0), &c);
    EXPECT_EQ(d.SiblingIndex(), 1u);
    // An index past the end is accepted and leaves b in the last place.
    b.SetSiblingIndex(99);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{&a, &b}));
    a.SetSiblingIndex(1);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{&b, &a}));
}

// Covers five refusals: a move under a descendant, under itself, under a dying object, of a dying
// object, and into another world. Each logs one message and leaves both sides as they were.
TEST_F(WorldTest, ReparentingRefusesCyclesAndDyingObjects) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a);
    GameObject& c = world.CreateObject("c", &b);
    GameObject& dying = world.CreateObject("dying");
    GameObject& free = world.CreateObject("free");
    World other;
    GameObject& foreign = other.CreateObject("foreign");
    world.Destroy(dying);

    LogCapture capture;
    a.SetParent(&c);
    a.SetParent(&a);
    free.SetParent(&dying);
    dying.SetParent(&free);
    free.SetParent(&foreign);
    EXPECT_EQ(capture.Count("[World]"), 5);
    EXPECT_TRUE(capture.Contains("'a' cannot move under its own descendant 'c'"));
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(free.Parent(), nullptr);
    EXPECT_EQ(dying.Parent(), nullptr);
    EXPECT_EQ(foreign.ChildCount(), 0u);
    EXPECT_EQ(c.Parent(), &b);
}

// Layers 0 to 31 are accepted. Both 32 and -1 lie just outside, so the earlier value 5 must remain
// after each of them.
TEST_F(WorldTest, LayerOutOfRangeIsLoggedAndKept) {
    GameObject& o = world.CreateObject("o");
    o.SetLayer(5);
    LogCapture capture;
    o.SetLayer(32);
    o.SetLayer(-1);
    EXPECT_EQ(o.Layer(), 5);
    EXPECT_EQ(capture.Count("out of range 0..31 for 'o'"), 2);
    o.SetLayer(31);
    EXPECT_EQ(o.Layer(), 31);
}

TEST_F(WorldTest, HandlesConvertAndCompareByLiveTarget) {
    GameObject& o = world.CreateObject("o");
    DerivedProbe& derived = o.AddComponent<DerivedProbe>(log, "d");
    Handle<DerivedProbe> exact(derived);
    // Converting from derived to base needs no cast; both handles go on to name the same object.
    Handle<Probe> base = exact;
    Handle<Component> viaPointer(static_cast<Component*>(&derived));
    EXPECT_EQ(base.Get(), &derived);
    EXPECT_TRUE(base == exact);
    EXPECT_TRUE(viaPointer == base);
    EXPECT_FALSE(Handle<Probe>().Valid());
    EXPECT_FALSE(Handle<Probe>(static_cast<Probe*>(nullptr)));

    world.Destroy(o);
    world.FlushDestroyed();
    EXPECT_EQ(exact.Get(), nullptr);
    // Comparison goes by the live target, so an expired handle equals one that was never set.
    EXPECT_TRUE(exact == Handle<Probe>());
    base.Reset();
    EXPECT_FALSE(base.Valid());
}

}  // namespace
}  // namespace pv
