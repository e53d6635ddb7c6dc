#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animator.hpp"
#include "engine/AnimatorSystem.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

std::string Names(const std::vector<Collider2D*>& hits) {
    std::string out;
    for (const Collider2D* c : hits) out += (out.empty() ? "" : " ") + c->GetGameObject().Name();
    return out;
}

TEST(Physics2D, BoxFollowsTurnedAndStretchedParents) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(90.0f);
    parent.GetTransform().SetLocalScale({3, 1});
    auto& box = world.CreateObject("box", &parent).AddComponent<BoxCollider2D>();
    box.SetSize({2, 2});
    // Local x in [-1, 1] is stretched to 3 and turned onto world y: the box covers x 9..11, y -3..3.
    struct Case {
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {{10, 2.9f}, true},  {{10, 3.1f}, false},    {{9.05f, -2.95f}, true},
        {{11.1f, 0}, false}, {{12.5f, 0.5f}, false},  // inside the box had it not turned
        {{11, 3}, true},                              // a corner counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Physics2D::OverlapPoint(world, c.point) != nullptr, c.hit)
            << "(" << c.point.x << ", " << c.point.y << ")";
    }
    Rect bounds = box.Bounds();
    EXPECT_NEAR(bounds.x, 9.0f, 1e-4f);
    EXPECT_NEAR(bounds.YMax(), 3.0f, 1e-4f);

    box.SetOffset({0.5f, 0});  // half a local unit is 1.5 world units up
    EXPECT_TRUE(box.OverlapPoint({10, 4.4f}));
    EXPECT_FALSE(box.OverlapPoint({10, -2.9f}));
}

TEST(Physics2D, CircleStaysRoundUnderUnevenScale) {
    World world;
    auto& circle = world.CreateObject("circle").AddComponent<CircleCollider2D>();
    circle.SetRadius(1.0f);
    circle.GetTransform().SetLocalScale({1, -3});  // the larger scale, whatever its sign
    EXPECT_TRUE(circle.OverlapPoint({0, 2.9f}));
    EXPECT_TRUE(circle.OverlapPoint({2.9f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({3.1f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({2.2f, 2.2f}));

    LogCapture log;
    circle.SetRadius(-2.0f);
    EXPECT_FLOAT_EQ(circle.Radius(), 2.0f);
    EXPECT_TRUE(log.Contains("Circle radius -2"));
}

TEST(Physics2D, SkipsDisabledHiddenFlatAndMaskedOut) {
    World world;
    auto make = [&](const char* name, GameObject* parent = nullptr) -> BoxCollider2D& {
        return world.CreateObject(name, parent).AddComponent<BoxCollider2D>();
    };
    make("disabled").SetEnabled(false);
    GameObject& hidden = world.CreateObject("hidden");
    make("underHidden", &hidden);
    hidden.SetActive(false);
    make("flat").GetTransform().SetLocalScale({0, 1});
    make("layer7").GetGameObject().SetLayer(7);
    make("gone");
    world.Destroy(*world.FindObject("gone"));
    make("plain");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0})), "plain layer7");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0}, ObjectLayers::MaskOf(7))), "layer7");
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}, ObjectLayers::MaskOf(3)), nullptr);
}

TEST(Physics2D, TopmostFirstInDrawOrder) {
    World world;
    auto withSprite = [&](const char* name, const char* layer, int order, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSortingLayerName(layer);
        s.SetSortingOrder(order);
        o.AddComponent<BoxCollider2D>();
        return &o;
    };
    withSprite("a", "Stage", 0);
    withSprite("b", "Default", 10);
    world.CreateObject("c").AddComponent<BoxCollider2D>();  // no renderer: as Default, order 0
    GameObject& g = world.CreateObject("G");
    auto& group = g.AddComponent<SortingGroup>();
    group.SetSortingLayerName("UI");
    g.AddComponent<BoxCollider2D>();  // stands as its group, under the group's members
    withSprite("g1", "Background", 0, &g);
    withSprite("e", "Default", 10);  // ties with b; later in the tree is on top
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0})), "g1 G a e b c");
    EXPECT_EQ(&Physics2D::OverlapPoint(world, {0, 0})->GetGameObject(), world.FindObject("G/g1"));

    group.SetEnabled(false);  // g1 is now on Background, G a plain object
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0})), "a e b G c g1");
}

TEST(Physics2D, RemovedCollidersLeaveAtOnceAndOthersOnTheObjectStay) {
    World world;
    GameObject& nest = world.CreateObject("nest");
    auto& small = nest.AddComponent<BoxCollider2D>();
    auto& large = nest.AddComponent<BoxCollider2D>();
    large.SetSize({4, 4});
    EXPECT_EQ(Physics2D::OverlapPointAll(world, {0, 0}), (std::vector<Collider2D*>{&small, &large}));
    world.Destroy(small);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), &large);  // before the end of the frame
    world.FlushDestroyed();
    EXPECT_EQ(Physics2D::OverlapPoint(world, {1.5f, 1.5f}), &large);
    world.Destroy(large);
    world.FlushDestroyed();
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), nullptr);
    nest.AddComponent<CircleCollider2D>();
    EXPECT_NE(Physics2D::OverlapPoint(world, {0, 0}), nullptr);
}

// A point's hits are kept until something that can change them happens, so every change between two
// queries of the same point in one frame must show in the second. A 2x2 box "target" at the origin,
// under a parent, on top of a 4x4 "floor" (with a sprite on Default, order 0), and an empty object far
// to the right.
struct PointScene {
    PointScene() {
        floor = &world.CreateObject("floor").AddComponent<BoxCollider2D>();
        floor->SetSize({4, 4});
        floorSprite = &floor->GetGameObject().AddComponent<SpriteRenderer>();
        parent = &world.CreateObject("parent");
        target = &world.CreateObject("target", parent).AddComponent<BoxCollider2D>();
        target->SetSize({2, 2});
        away = &world.CreateObject("away");
        away->GetTransform().SetLocalXY({10, 0});
    }

    std::string Top(Vector2 point, std::uint32_t mask = ObjectLayers::kEverything) {
        const Collider2D* hit = Physics2D::OverlapPoint(world, point, mask);
        return hit ? hit->GetGameObject().Name() : "none";
    }

    World world;
    BoxCollider2D* floor;
    SpriteRenderer* floorSprite;
    GameObject* parent;
    BoxCollider2D* target;
    GameObject* away;
};

enum class Change {
    Moved,
    ParentMoved,
    ParentTurned,
    Scaled,
    Resized,
    Shifted,
    MovedUnderAnother,
    Appeared,
    ColliderAdded,
    Disabled,
    Hidden,
    ColliderDestroyed,
    ObjectDestroyed,
    DestroyedAndFreed,
    LayerChanged,
    DrawnAbove,
};

void Apply(Change change, PointScene& s) {
    Transform& target = s.target->GetTransform();
    switch (change) {
        case Change::Moved:
            return target.SetLocalXY({1.5f, 1.5f});
        case Change::ParentMoved:
            return s.parent->GetTransform().SetPosition({5, 0, 0});
        case Change::ParentTurned:
            return s.parent->GetTransform().SetLocalRotation(45);
        case Change::Scaled:
            return target.SetLocalScale({0.5f, 0.5f});
        case Change::Resized:
            return s.target->SetSize({1, 1});
        case Change::Shifted:
            return s.target->SetOffset({3, 0});
        case Change::MovedUnderAnother:
            return s.target->GetGameObject().SetParent(s.away, false);
        case Change::Appeared:
            s.world.CreateObject("new").AddComponent<CircleCollider2D>();
            return;
        case Change::ColliderAdded:
            return s.parent->AddComponent<BoxCollider2D>().SetSize({9, 9});
        case Change::Disabled:
            return s.target->SetEnabled(false);
        case Change::Hidden:
            return s.parent->SetActive(false);
        case Change::ColliderDestroyed:
            return s.world.Destroy(*s.target);
        case Change::ObjectDestroyed:
            return s.world.Destroy(*s.parent);
        case Change::DestroyedAndFreed:
            // Freed at the end of the frame: asked about after, it must not be reached at all.
            s.world.Destroy(*s.parent);
            return s.world.FlushDestroyed();
        case Change::LayerChanged:
            return s.target->GetGameObject().SetLayer(7);
        case Change::DrawnAbove:
            return s.floorSprite->SetSortingOrder(5);
    }
}

TEST(Physics2D, EveryChangeBetweenTwoQueriesOfAPointShows) {
    struct Case {
        const char* what;
        Change change;
        Vector2 point;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"moved away", Change::Moved, {-0.5f, 0}, "target", "floor"},
        {"moved in", Change::Moved, {2.3f, 2.3f}, "none", "target"},
        {"parent moved", Change::ParentMoved, {0, 0}, "target", "floor"},
        {"parent turned", Change::ParentTurned, {0.9f, 0.9f}, "target", "floor"},
        {"scaled", Change::Scaled, {0.8f, 0}, "target", "floor"},
        {"resized", Change::Resized, {0.8f, 0}, "target", "floor"},
        {"shifted", Change::Shifted, {0, 0}, "target", "floor"},
        {"moved under another", Change::MovedUnderAnother, {0, 0}, "target", "floor"},
        {"appeared", Change::Appeared, {0, 0}, "target", "new"},
        {"collider added", Change::ColliderAdded, {1.5f, 1.5f}, "floor", "parent"},
        {"disabled", Change::Disabled, {0, 0}, "target", "floor"},
        {"hidden", Change::Hidden, {0, 0}, "target", "floor"},
        {"collider destroyed", Change::ColliderDestroyed, {0, 0}, "target", "floor"},
        {"object destroyed", Change::ObjectDestroyed, {0, 0}, "target", "floor"},
        {"destroyed and freed", Change::DestroyedAndFreed, {0, 0}, "target", "floor"},
        {"layer changed", Change::LayerChanged, {0, 0}, "target", "floor"},
        {"drawn above", Change::DrawnAbove, {0, 0}, "target", "floor"},
    };
    for (const Case& c : cases) {
        PointScene scene;
        const std::uint32_t mask = ObjectLayers::MaskOf(0);  // what a layer change takes the target out of
        EXPECT_EQ(scene.Top(c.point, mask), c.before) << c.what;
        EXPECT_EQ(scene.Top(c.point, mask), c.before) << c.what << ", asked again";
        Apply(c.change, scene);
        EXPECT_EQ(scene.Top(c.point, mask), c.after) << c.what;
    }
}

TEST(Physics2D, AColliderEnabledAgainIsFoundAgainAndOtherPointsAreTheirOwn) {
    PointScene scene;
    EXPECT_EQ(scene.Top({0, 0}), "target");
    scene.target->SetEnabled(false);
    EXPECT_EQ(scene.Top({0, 0}), "floor");
    scene.target->SetEnabled(true);
    EXPECT_EQ(scene.Top({0, 0}), "target");
    EXPECT_EQ(scene.Top({1.5f, 1.5f}), "floor");
    EXPECT_EQ(scene.Top({9, 9}), "none");
    EXPECT_EQ(scene.Top({0, 0}), "target");
    // A point first asked about after a move sees the move too.
    scene.target->GetTransform().SetLocalXY({5, 0});
    EXPECT_EQ(scene.Top({5, 0}), "target");
    EXPECT_EQ(scene.Top({0, 0}), "floor");
}

// An animator's pose is written only when something reads its parts, but a query after the pose was
// played must find the part where the pose put it.
TEST(Physics2D, APosePlayedMovesThePartForTheNextQuery) {
    PointScene scene;
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip slide("slide", 1, false);
    AnimationTrack track;
    track.path = "target";
    track.property = AnimatedProperty::Position;
    track.keys = {{0, {0, 0, 0}, Ease::Linear, 0}, {1, {10, 0, 0}, Ease::Linear, 0}};
    slide.AddTrack(std::move(track));
    controller->AddClip(std::move(slide));
    controller->SetDefault("slide");
    scene.parent->AddComponent<Animator>(controller);
    AnimatorSystem system(scene.world);
    Time time;

    EXPECT_EQ(scene.Top({0, 0}), "target");
    time.BeginFrame(0.5);
    system.Tick(time);  // the target stands at x 5 now, written when read
    EXPECT_EQ(scene.Top({0, 0}), "floor");
    EXPECT_EQ(scene.Top({5, 0}), "target");
}

// Layers asked about later for the same point join the ones found before in tree order, which breaks
// ties between equal draw orders (the later object on top).
TEST(Physics2D, LayersAskedLaterKeepTreeOrder) {
    World world;
    for (const char* name : {"a", "b", "c", "d"}) world.CreateObject(name).AddComponent<BoxCollider2D>();
    world.FindObject("b")->SetLayer(7);
    world.FindObject("d")->SetLayer(7);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0}, ObjectLayers::MaskOf(7))), "d b");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0}, ObjectLayers::MaskOf(0))), "c a");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(world, {0, 0})), "d c b a");
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0})->GetGameObject().Name(), "d");
}

}  // namespace
}  // namespace pv
