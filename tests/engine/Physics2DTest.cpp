#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pv
