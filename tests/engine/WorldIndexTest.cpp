#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldProbe.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Random.hpp"
#include "engine/Renderer.hpp"
#include "engine/SortKey.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"

// The world's kept lists (updates, type queries, touchable objects, places) against plain walks of
// the tree, through the changes that can leave a kept list stale.
namespace pv {
namespace {

using test::CallLog;
using test::DerivedProbe;
using test::Probe;

// What a walk of the whole tree finds, as the world answered before it kept lists.
template <class T>
std::vector<T*> WalkAll(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (std::size_t i = 0; i < world.RootCount(); ++i)
        world.Root(i).GetComponentsInChildren(out, includeInactive);
    return out;
}

void WalkRunnable(GameObject& o, std::vector<Component*>& out) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
    for (Component* c : o.GetComponents<Component>()) out.push_back(c);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) WalkRunnable(o.Child(i), out);
}

struct Placed {
    GameObject* object;
    std::uint32_t tree;
};

// Every touchable object with the draw walk's own place for it.
std::vector<Placed> WalkTouchable(World& world) {
    std::vector<Placed> out;
    DrawOrderWalk::Run(world, [&](const DrawOrderWalk::Visit& v) {
        if (v.parts && v.parts->collider.count > 0) out.push_back({&v.object, v.tree});
    });
    return out;
}

// Point hits as the draw walk orders them: the sort keys and maps of a full walk.
std::vector<Collider2D*> WalkHits(World& world, Vector2 point, std::uint32_t mask) {
    struct Hit {
        Collider2D* collider;
        SortKey key;
        std::uint32_t sequence;
    };
    std::vector<Hit> hits;
    std::uint32_t sequence = 0;
    DrawOrderWalk::Run(world, [&](const DrawOrderWalk::Visit& v) {
        if (!v.parts || v.parts->collider.count == 0 || !ObjectLayers::InMask(v.object.Layer(), mask)) return;
        for (Collider2D* c : v.object.GetComponents<Collider2D>()) {
            if (!c->Enabled() || !c->OverlapPoint(point, v.localToWorld)) continue;
            const Renderer* r = v.object.GetComponent<Renderer>();
            SortKey key = r && r->Enabled()   ? v.KeyFor(r->SortingLayerOrder(), r->SortingOrder())
                          : v.group == v.tree ? v.groups
                                              : v.KeyFor(SortingLayers::Ref().Order(), 0);
            hits.push_back({c, key, sequence++});
        }
    });
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        int c = SortKey::Compare(a.key, b.key);
        return c != 0 ? c > 0 : a.sequence < b.sequence;
    });
    std::vector<Collider2D*> out;
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

class WorldIndexTest : public ::testing::Test {
protected:
    // The world as every kept list must see it now.
    void ExpectListsMatchWalks(const std::string& when) {
        SCOPED_TRACE(when);
        for (bool inactive : {true, false}) {
            EXPECT_EQ(world.FindAllObjectsOfType<Probe>(inactive), WalkAll<Probe>(world, inactive));
            EXPECT_EQ(world.FindAllObjectsOfType<DerivedProbe>(inactive),
                      WalkAll<DerivedProbe>(world, inactive));
            EXPECT_EQ(world.FindAllObjectsOfType<Collider2D>(inactive), WalkAll<Collider2D>(world, inactive));
        }
        const std::vector<Placed> touchable = WalkTouchable(world);
        std::vector<GameObject*> objects;
        for (const Placed& p : touchable) {
            objects.push_back(p.object);
            EXPECT_EQ(world.PlaceOf(*p.object), p.tree) << p.object->Name();
        }
        EXPECT_EQ(world.TouchableObjects(), objects);
        for (Vector2 point : {Vector2{0, 0}, Vector2{0.5f, -0.5f}, Vector2{1.5f, 1}}) {
            for (std::uint32_t mask : {ObjectLayers::kEverything, 1u << 3}) {
                EXPECT_EQ(Physics2D::OverlapPointAll(world, point, mask), WalkHits(world, point, mask));
            }
        }
    }

    // The components updated in one pass, against the walk taken just before it.
    void ExpectUpdateFollowsTree(const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<Component*> expected;
        for (std::size_t i = 0; i < world.RootCount(); ++i) WalkRunnable(world.Root(i), expected);
        std::vector<std::string> names;
        for (Component* c : expected) {
            if (auto* p = dynamic_cast<Probe*>(c)) names.push_back(p->ProbeName() + ".Update");
        }
        log.calls.clear();
        world.UpdateAll(0.1f);
        std::vector<std::string> updates;
        for (const std::string& call : log.calls) {
            if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Update") == 0) updates.push_back(call);
        }
        EXPECT_EQ(updates, names);
        world.LateUpdateAll(0.1f);
        world.FlushDestroyed();
    }

    Probe& AddProbe(GameObject& o, bool derived) {
        const std::string name = o.Name() + "#" + std::to_string(++probes);
        return derived ? o.AddComponent<DerivedProbe>(log, name) : o.AddComponent<Probe>(log, name);
    }

    CallLog log;  // before the world, which still calls the probes as it goes
    World world;
    int probes = 0;
};

// Random changes of every kind that can leave a list stale, each followed by the comparison and,
// now and then, an update pass and the end of the frame.
TEST_F(WorldIndexTest, KeptListsMatchWalksThroughRandomChanges) {
    Random random(7);
    std::vector<Handle<GameObject>> objects;
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries) {
            GameObject* o =
                objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))].Get();
            if (o && !o->IsDestroyed()) return o;
        }
        return nullptr;
    };
    ExpectListsMatchWalks("empty");
    for (int step = 0; step < 600; ++step) {
        const int op = random.Range(0, 11);
        GameObject* a = pick();
        GameObject* b = pick();
        std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
        switch (op) {
            case 0:
            case 1: {
                GameObject& o =
                    world.CreateObject("o" + std::to_string(step), random.Range(0, 4) == 0 ? nullptr : a);
                o.GetTransform().SetLocalPosition({random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0});
                AddProbe(o, random.Range(0, 2) == 0);
                objects.emplace_back(o);
                break;
            }
            case 2:
                if (a) {
                    auto& box = a->AddComponent<BoxCollider2D>();
                    box.SetSize({random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)});
                }
                break;
            case 3:
                if (a) a->SetActive(!a->ActiveSelf());
                break;
            case 4:
                if (a && random.Range(0, 3) == 0) world.Destroy(*a);
                break;
            case 5:
                if (a) {
                    std::vector<Component*> all = a->GetComponents<Component>();
                    if (!all.empty())
                        world.Destroy(
                            *all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))]);
                }
                break;
            case 6:
                if (a) a->SetParent(random.Range(0, 3) == 0 ? nullptr : b);  // a cycle is refused
                break;
            case 7:
                if (a) a->SetSiblingIndex(static_cast<std::size_t>(random.Range(0, 4)));
                break;
            case 8:
                if (a) a->SetLayer(random.Range(0, 2) == 0 ? 0 : 3);
                break;
            case 9:
                if (a) {
                    if (SortingGroup* g = a->GetComponent<SortingGroup>()) {
                        g->SetEnabled(!g->Enabled());
                    } else {
                        a->AddComponent<SortingGroup>().SetSortingOrder(random.Range(-2, 3));
                    }
                    if (!a->GetComponent<SpriteRenderer>())
                        a->AddComponent<SpriteRenderer>().SetSortingOrder(random.Range(-2, 3));
                }
                break;
            default:
                ExpectUpdateFollowsTree(what);
                break;
        }
        ExpectListsMatchWalks(what);
        if (HasFailure()) return;
    }
}

// Changes made by the components of one pass: what a pass skips and what the next one sees.
TEST_F(WorldIndexTest, ChangesDuringAnUpdateReachTheListsInOrder) {
    GameObject& first = world.CreateObject("first");
    GameObject& doomed = world.CreateObject("doomed");
    GameObject& hidden = world.CreateObject("hidden");
    GameObject& host = world.CreateObject("host");
    Probe& actor = first.AddComponent<Probe>(log, "actor");
    doomed.AddComponent<Probe>(log, "doomed");
    hidden.AddComponent<Probe>(log, "hidden");
    host.AddComponent<Probe>(log, "host");
    world.UpdateAll(0.1f);
    log.Take();

    actor.onUpdate = [&](Probe&) {
        world.Destroy(doomed);
        hidden.SetActive(false);
        first.AddComponent<DerivedProbe>(log, "late");     // on an object already passed
        host.AddComponent<DerivedProbe>(log, "newcomer");  // on one still to come
        world.CreateObject("child", &host).AddComponent<Probe>(log, "child");
        // Every query during the pass sees the changes at once.
        EXPECT_EQ(world.FindAllObjectsOfType<DerivedProbe>().size(), 2u);
        EXPECT_EQ(world.FindAllObjectsOfType<Probe>(false), WalkAll<Probe>(world, false));
    };
    world.UpdateAll(0.1f);
    actor.onUpdate = nullptr;
    // Only what existed and stayed runnable when the pass began was updated.
    EXPECT_EQ(log.Take(),
              "actor.Update hidden.Disable late.Awake late.Enable newcomer.Awake newcomer.Enable child.Awake "
              "child.Enable "
              "host.Update");
    world.LateUpdateAll(0.1f);
    world.FlushDestroyed();
    log.Take();

    world.UpdateAll(0.1f);
    EXPECT_EQ(log.Take(),
              "actor.Update late.Start late.Update host.Update newcomer.Start newcomer.Update child.Start "
              "child.Update");
    std::vector<std::string> names;
    for (Probe* p : world.FindAllObjectsOfType<Probe>()) names.push_back(p->ProbeName());
    EXPECT_EQ(names, (std::vector<std::string>{"actor", "late", "hidden", "host", "newcomer", "child"}));

    hidden.SetActive(true);
    world.UpdateAll(0.1f);
    EXPECT_EQ(
        log.Take(),
        "hidden.Enable actor.Update late.Update hidden.Update host.Update newcomer.Update child.Update");
}

// Components without update hooks of their own stay out of the passes; one with only LateUpdate
// still waits for the update pass to start it, and one whose base has the hook takes part.
TEST_F(WorldIndexTest, PassesFollowTheHooksATypeHasOfItsOwn) {
    struct LateOnly : Component {
        explicit LateOnly(CallLog& log) : log(log) {}
        void LateUpdate(float) override { log.calls.push_back("late"); }
        CallLog& log;
    };
    struct Plain : Component {};
    struct FromBase : LateOnly {
        using LateOnly::LateOnly;
    };
    // A hook that cannot be named from outside still runs.
    class Hidden : public Component {
    public:
        explicit Hidden(CallLog& log) : log(log) {}

    private:
        void Update(float) override { log.calls.push_back("hidden"); }
        CallLog& log;
    };
    static_assert(!ComponentHooks::OwnsUpdate<Plain>::value && !ComponentHooks::OwnsStart<Plain>::value);
    static_assert(ComponentHooks::OwnsLateUpdate<FromBase>::value &&
                  !ComponentHooks::OwnsUpdate<FromBase>::value);
    static_assert(ComponentHooks::OwnsUpdate<Hidden>::value);
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Plain>();
    o.AddComponent<LateOnly>(log);
    o.AddComponent<Hidden>(log);
    world.LateUpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "");  // not started yet
    world.UpdateAll(0.1f);
    o.AddComponent<FromBase>(log);
    world.LateUpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "hidden late");
    world.UpdateAll(0.1f);
    world.LateUpdateAll(0.1f);
    EXPECT_EQ(log.Take(), "hidden late late");
}

// Moving a touchable object to another parent changes its layer's camera-free reach and its place
// in the draw order; the kept lists follow both.
TEST_F(WorldIndexTest, ReparentingAcrossLayersAndGroupsMovesTheHits) {
    GameObject& front = world.CreateObject("front");
    front.AddComponent<SortingGroup>().SetSortingOrder(5);
    GameObject& back = world.CreateObject("back");
    back.SetLayer(3);
    GameObject& button = world.CreateObject("button", &back);
    button.SetLayer(3);
    button.AddComponent<BoxCollider2D>().SetSize({2, 2});
    GameObject& cover = world.CreateObject("cover");
    cover.AddComponent<BoxCollider2D>().SetSize({2, 2});

    auto names = [&](std::uint32_t mask) {
        std::string out;
        for (const Collider2D* c : Physics2D::OverlapPointAll(world, {0, 0}, mask))
            out += (out.empty() ? "" : " ") + c->GetGameObject().Name();
        return out;
    };
    EXPECT_EQ(names(ObjectLayers::kEverything), "cover button");
    EXPECT_EQ(names(1u << 3), "button");

    button.SetParent(&front);  // into the front group: now drawn, and hit, above the cover
    EXPECT_EQ(names(ObjectLayers::kEverything), "button cover");
    button.SetLayer(0);
    EXPECT_EQ(names(1u << 3), "");
    EXPECT_EQ(names(1u << 0), "button cover");
    ExpectListsMatchWalks("after the move");

    front.SetActive(false);
    EXPECT_EQ(names(ObjectLayers::kEverything), "cover");
    button.SetParent(&back);  // out from under the hidden group: touchable again
    EXPECT_EQ(names(ObjectLayers::kEverything), "cover button");
    ExpectListsMatchWalks("back again");

    world.Destroy(back);
    EXPECT_EQ(names(ObjectLayers::kEverything), "cover");
    world.FlushDestroyed();
    EXPECT_TRUE(world.FindAllObjectsOfType<BoxCollider2D>().size() == 1);
    ExpectListsMatchWalks("after the flush");
}

}  // namespace
}  // namespace pv
