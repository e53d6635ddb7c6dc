/*
 * Checks the frame cycle of a world: an update pass that also starts components, a late pass, then
 * the flush of destroyed objects. Hooks on the probes change the tree while a pass is running, and
 * the log shows which components the pass still reached. The second fixture builds a small tree on
 * top of the first and follows the active flags, where a component is told only when its state in
 * the hierarchy really changes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "engine/WorldProbe.hpp"

namespace pv {
namespace {

using test::CallLog;
using test::Probe;

// The log is declared before the world and so is destroyed after it, which the probes need because
// they still report while the world goes away.
class WorldUpdateTest : public ::testing::Test {
protected:
    CallLog log;
    World world;

    Probe& Make(const std::string& name, GameObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<Probe>(log, name);
    }
    // The flush must come last: it is refused while a pass is running, and both passes have to be
    // over before memory is released.
    void Frame() {
        world.UpdateAll(0.1f);
        world.LateUpdateAll(0.1f);
        world.FlushDestroyed();
    }
};

// Each component gets its Start directly before its own first Update, not in a separate round for
// all. The late pass begins once the update pass has finished the tree.
TEST_F(WorldUpdateTest, StartsOnceThenUpdatesInTreeOrder) {
    Probe& a = Make("a");
    Make("a.child", &a.GetGameObject());
    Make("b");
    EXPECT_EQ(log.Take(), "a.Awake a.Enable a.child.Awake a.child.Enable b.Awake b.Enable");
    Frame();
    EXPECT_EQ(log.Take(),
              "a.Start a.Update a.child.Start a.child.Update b.Start b.Update "
              "a.Late a.child.Late b.Late");
    Frame();
    EXPECT_EQ(log.Take(), "a.Update a.child.Update b.Update a.Late a.child.Late b.Late");
}

TEST_F(WorldUpdateTest, ObjectsMadeDuringThePassWaitForTheNextFrame) {
    Probe& spawner = Make("spawner");
    Make("later");
    // Limits the spawning to the first update; otherwise the later passes would add more objects
    // and change the expected logs.
    bool spawned = false;
    spawner.onUpdate = [&](Probe& self) {
        if (spawned) return;
        spawned = true;
        Make("top");
        Make("child", &self.GetGameObject());
        self.GetGameObject().AddComponent<Probe>(log, "sibling");
    };
    log.Take();
    world.UpdateAll(0.1f);
    EXPECT_EQ(log.Take(),
              "spawner.Start spawner.Update top.Awake top.Enable child.Awake child.Enable "
              "sibling.Awake sibling.Enable later.Start later.Update");
    // They are in this frame's late pass but have not started, so they wait for their Start.
    world.LateUpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "spawner.Late later.Late");
    world.UpdateAll(0.1f);
    // Tree order decides, not creation order: sibling sits on the spawner's own object, child lies
    // below it, and top is the last root although it was made first.
    EXPECT_EQ(log.Take(),
              "spawner.Update sibling.Start sibling.Update child.Start child.Update later.Update "
              "top.Start top.Update");
}

// Hiding calls OnDisable at once, inside the killer's update, while the destroyed victim hears
// nothing until the flush. Both come later in the tree than the killer, so neither is started in
// this pass.
TEST_F(WorldUpdateTest, ObjectsDestroyedOrHiddenDuringThePassAreSkipped) {
    Probe& killer = Make("killer");
    Probe& victim = Make("victim");
    Probe& hidden = Make("hidden");
    Probe& selfKiller = Make("self");
    Probe& last = Make("last");
    killer.onUpdate = [&](Probe&) {
        world.Destroy(victim.GetGameObject());
        hidden.GetGameObject().SetActive(false);
    };
    // Destroys the component between its Start and its first Update, so the log shows self.Start
    // with no self.Update after it.
    selfKiller.onStart = [&](Probe& self) { world.Destroy(self); };
    log.Take();
    world.UpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "killer.Start killer.Update hidden.Disable self.Start last.Start last.Update");
    world.LateUpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "killer.Late last.Late");
    world.FlushDestroyed();
    EXPECT_EQ(log.Take(), "victim.Disable victim.Destroy self.Disable self.Destroy");
    (void)last;
}

TEST_F(WorldUpdateTest, HiddenComponentsStartWhenFirstUpdated) {
    Probe& p = Make("p");
    p.GetGameObject().SetActive(false);
    log.Take();
    Frame();
    // A second hidden frame shows that the Start stays pending rather than being used up.
    Frame();
    EXPECT_EQ(log.Take(), "");
    p.GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(log.Take(), "p.Enable p.Start p.Update p.Late");
}

// The hook tries both passes and a flush from inside a pass, and each attempt is logged and
// refused. Destroy is accepted, but it only marks the object, so p stays in memory while its own
// hook is still running.
TEST_F(WorldUpdateTest, NestedPassesAndFlushesDuringAPassAreRefused) {
    Probe& p = Make("p");
    p.onUpdate = [&](Probe&) {
        world.UpdateAll(0.1f);
        world.LateUpdateAll(0.1f);
        world.Destroy(p.GetGameObject());
        world.FlushDestroyed();
        EXPECT_TRUE(world.HasPendingDestroys());
    };
    log.Take();
    LogCapture capture;
    world.UpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "p.Start p.Update");
    EXPECT_EQ(capture.Count("during an update pass"), 3);
    world.FlushDestroyed();
    EXPECT_EQ(log.Take(), "p.Disable p.Destroy");
}

// The mark that a pass is running has to be cleared when an exception leaves it. Otherwise the
// second pass would be refused and logged as nested.
TEST_F(WorldUpdateTest, AThrowingComponentDoesNotLockTheWorld) {
    Probe& p = Make("p");
    bool thrown = false;
    p.onUpdate = [&](Probe&) {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("boom");
        }
    };
    EXPECT_THROW(world.UpdateAll(0.1f), std::runtime_error);
    log.Take();
    LogCapture capture;
    world.UpdateAll(0.1f);
    // Start is not repeated, since it had already run before the throwing Update.
    EXPECT_EQ(log.Take(), "p.Update");
    EXPECT_EQ(capture.Lines().size(), 0u);
}

// Active flags: the tree below carries its own flags, and each component sees OnEnable and OnDisable
// strictly alternate.
class WorldActiveTest : public WorldUpdateTest {
protected:
    // top [top] > mid [mid] > leaf [leaf]; side [side] under top, hidden on its own.
    void SetUp() override {
        top = &Make("top");
        mid = &Make("mid", &top->GetGameObject());
        leaf = &Make("leaf", &mid->GetGameObject());
        side = &Make("side", &top->GetGameObject());
        side->GetGameObject().SetActive(false);
        log.Take();
    }
    GameObject& O(Probe* p) { return p->GetGameObject(); }
    Probe* top = nullptr;
    Probe* mid = nullptr;
    Probe* leaf = nullptr;
    Probe* side = nullptr;
};

// An object's own flag and its state in the hierarchy are separate. Hiding leaf while top is
// hidden calls nothing, but the flag is kept, so showing top again stops at mid.
TEST_F(WorldActiveTest, ParentFlagsReachTheWholeBranch) {
    O(top).SetActive(false);
    EXPECT_EQ(log.Take(), "top.Disable mid.Disable leaf.Disable");
    EXPECT_TRUE(O(leaf).ActiveSelf());
    EXPECT_FALSE(O(leaf).ActiveInHierarchy());

    O(leaf).SetActive(false);  // no change in the hierarchy, so no call
    O(top).SetActive(false);   // already so
    EXPECT_EQ(log.Take(), "");

    O(top).SetActive(true);
    EXPECT_EQ(log.Take(), "top.Enable mid.Enable");
    EXPECT_FALSE(O(side).ActiveInHierarchy());
    EXPECT_FALSE(O(leaf).ActiveInHierarchy());
    O(side).SetActive(true);
    O(leaf).SetActive(true);
    EXPECT_EQ(log.Take(), "side.Enable leaf.Enable");
}

TEST_F(WorldActiveTest, ReparentingAndNewChildrenFollowTheNewParent) {
    // The object's own flag stays on throughout; the hidden new parent disables it, and leaving
    // that parent enables it again.
    O(leaf).SetParent(&O(side));
    EXPECT_EQ(log.Take(), "leaf.Disable");
    O(leaf).SetParent(nullptr);
    EXPECT_EQ(log.Take(), "leaf.Enable");

    GameObject& late = world.CreateObject("late", &O(side));
    EXPECT_FALSE(late.ActiveInHierarchy());
    late.AddComponent<Probe>(log, "late");
    EXPECT_EQ(log.Take(), "late.Awake");  // no OnEnable under a hidden parent
    O(side).SetActive(true);
    EXPECT_EQ(log.Take(), "side.Enable late.Enable");
}

TEST_F(WorldActiveTest, CallbacksThatToggleAgainStayBalanced) {
    // mid re-hides top from its OnEnable: leaf must not be enabled after the fact, and mid's own
    // OnDisable follows its OnEnable.
    mid->onEnable = [&](Probe&) { O(top).SetActive(false); };
    // Hiding does not trigger the OnEnable hook, so this only prepares the tree for the call under
    // test.
    O(top).SetActive(false);
    log.Take();
    O(top).SetActive(true);
    // The hook hides top while the branch is still being enabled. leaf was not reached yet, so it
    // gets neither an Enable nor a Disable.
    EXPECT_EQ(log.Take(), "top.Enable mid.Enable top.Disable mid.Disable");
    EXPECT_FALSE(O(leaf).ActiveInHierarchy());
    mid->onEnable = nullptr;
    O(top).SetActive(true);
    EXPECT_EQ(log.Take(), "top.Enable mid.Enable leaf.Enable");
}

TEST_F(WorldActiveTest, DestroyedObjectsAreNotEnabledAgain) {
    world.Destroy(O(mid));
    O(top).SetActive(false);
    // Marked objects are still disabled along with their parent, but the next step must not enable
    // them again.
    EXPECT_EQ(log.Take(), "top.Disable mid.Disable leaf.Disable");
    O(top).SetActive(true);
    EXPECT_EQ(log.Take(), "top.Enable");
    world.FlushDestroyed();
    // Both were disabled before the flush, so it sends no second OnDisable and goes straight to
    // OnDestroy.
    EXPECT_EQ(log.Take(), "leaf.Destroy mid.Destroy");
}

}  // namespace
}  // namespace pv
