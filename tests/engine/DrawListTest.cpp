/*
 * Checks BuildDrawList, which turns a world and a screen into passes, one for each camera that
 * draws, with items in drawing order, and the masks and text runs those items refer to by index.
 * The fixture supplies a camera and short helpers that make sprites and groups; a test then builds
 * the list and compares the drawn names, corners or colours. Several tests change the world and
 * build again into the same list, which replaces its contents, so items have to be looked up anew
 * after each build.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/Log.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One full-screen camera over the game's frame: 75 pixels per unit, the world's origin at (540, 960).
class DrawListTest : public ::testing::Test {
protected:
    // A size of 12.8 is half the view's height: 1920 / 25.6 gives the 75 pixels per unit used in
    // the worked corners.
    DrawListTest() { camera.SetOrthographicSize(12.8f); }

    // Makes a new object with one sprite renderer and leaves the rest at its defaults, so the
    // sprite sits at its parent's origin. Without a parent the object is a root, and creation
    // order then decides ties.
    SpriteRenderer& Sprite(const char* name, const char* layer = "Default", int order = 0,
                           GameObject* parent = nullptr) {
        auto& r = world.CreateObject(name, parent).AddComponent<SpriteRenderer>();
        r.SetSortingLayerName(layer);
        r.SetSortingOrder(order);
        return r;
    }
    SortingGroup& Group(const char* name, const char* layer, int order, GameObject* parent = nullptr) {
        auto& g = world.CreateObject(name, parent).AddComponent<SortingGroup>();
        g.SetSortingLayerName(layer);
        g.SetSortingOrder(order);
        return g;
    }
    static GameObject* Of(Component& c) { return &c.GetGameObject(); }

    // The names of the objects drawn by one pass, in order.
    static std::string Order(const DrawList& list, std::size_t pass = 0) {
        std::string out;
        // A missing pass gives a text that no object here is named, so the comparison fails with a
        // readable message instead of reading past the end.
        if (pass >= list.passes.size()) return "<no pass>";
        // A pass owns a run of the shared items array, from firstItem for itemCount entries.
        const DrawPass& p = list.passes[pass];
        for (std::uint32_t i = p.firstItem; i < p.firstItem + p.itemCount; ++i)
            out += (out.empty() ? "" : " ") + list.items[i].renderer->GetGameObject().Name();
        return out;
    }
    const DrawItem& ItemOf(const DrawList& list, const Renderer& r) {
        for (const auto& item : list.items)
            if (item.renderer == &r) return item;
        // ASSERT macros only work in functions that return void, so this records the failure and
        // still has to return something. The list must hold at least one item.
        ADD_FAILURE() << "not drawn: " << r.GetGameObject().Name();
        return list.items.front();
    }

    World world;
    Screen screen{1080, 1920, 440.0f};
    // Initialised in declaration order: the world has to exist before the object, and the object
    // before its camera.
    GameObject& cameraObject = world.CreateObject("camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
};

TEST_F(DrawListTest, SortsByLayerThenGroupThenOrderThenTree) {
    Sprite("bgHigh", "Background", 5);
    Sprite("defLow", "Default", -10);
    SortingGroup& g = Group("G", "Stage", 0);
    // The group's own object is inside the group.
    auto& self = Of(g)->AddComponent<SpriteRenderer>();
    self.SetSortingOrder(0);
    Sprite("g1", "Default", 100, Of(g));
    Sprite("g2", "Overlay", -5, Of(g));
    SortingGroup& nested = Group("N", "Default", 50, Of(g));
    Sprite("n1", "Background", 0, Of(nested));
    Sprite("g0", "Default", -1, Of(g));
    Sprite("stageMinus", "Stage", -1);
    Sprite("stageZero", "Stage", 0);
    SortingGroup& h = Group("H", "Stage", 0);
    Sprite("h1", "Overlay", 999, Of(h));
    Sprite("defHuge", "Default", 1000);
    SortingGroup& off = Group("D", "Stage", 0);
    // With the group off, d1 and d2 sort in the world by their own layers: d2 goes to the very
    // front of the order in Background, and d1 to UI.
    off.SetEnabled(false);
    Sprite("d1", "UI", 0, Of(off));
    Sprite("d2", "Background", 0, Of(off));
    Sprite("ui", "UI", 0);

    DrawList list = BuildDrawList(world, screen);
    // A group is one unit at its layer and order (ties with others in tree order); inside it its
    // members sort among themselves, whatever their layers say outside. A disabled group is no unit.
    EXPECT_EQ(Order(list), "d2 bgHigh defLow defHuge stageMinus g0 G n1 g1 g2 stageZero h1 d1 ui");

    // Raising a group's order moves the whole unit (the way a bird climbs above its neighbours).
    h.SetSortingOrder(-2);
    // H at -2 now comes before stageMinus at -1. D becomes a unit at Stage 0, made after
    // stageZero, so d2 and d1 move there together and their own layers only order them inside it.
    off.SetEnabled(true);
    BuildDrawList(world, screen, list);
    EXPECT_EQ(Order(list), "bgHigh defLow defHuge h1 stageMinus g0 G n1 g1 g2 stageZero d2 d1 ui");
}

TEST_F(DrawListTest, SkipsWhatIsHiddenDisabledOrTransparent) {
    Sprite("shown");
    Sprite("disabled").SetEnabled(false);
    Sprite("clear").SetAlpha(0.0f);
    Sprite("noArea").SetSize({0, 3});
    GameObject& hidden = world.CreateObject("hidden");
    Sprite("underHidden", "Default", 0, &hidden);
    // The child's own renderer stays enabled; the inactive parent is what hides it.
    hidden.SetActive(false);
    Sprite("gone");
    // Whether the whole object or only its renderer is destroyed, the sprite is gone from the next
    // build.
    world.Destroy(*world.FindObject("gone"));
    world.Destroy(Sprite("removed"));
    Sprite("farAway").GetTransform().SetLocalPosition({100, 0, 0});
    // The view ends at x = 7.2 and the sprite's left edge is at 7.6 - 0.5 = 7.1.
    Sprite("edge").GetTransform().SetLocalPosition({7.6f, 0, 0});  // overlaps the right edge by 0.1
    Sprite("plain").SetSprite("");
    DrawList list = BuildDrawList(world, screen);
    EXPECT_EQ(Order(list), "shown edge plain");
}

TEST_F(DrawListTest, CamerasDrawByDepthWithTheirLayersAndViewports) {
    const int ui = 5;
    // The main camera shows only layer 0 and the back camera only layer 5, so each sprite lands in
    // exactly one pass.
    camera.SetCullingMask(ObjectLayers::MaskOf(0));
    camera.SetBackgroundColor(Color(0.2f, 0.4f, 0.6f));
    // Made after the main camera but drawn before it.
    auto& back = world.CreateObject("back camera").AddComponent<Camera>();
    back.SetDepth(-1);
    back.SetOrthographicSize(12.8f);
    back.SetCullingMask(ObjectLayers::MaskOf(ui));
    back.SetViewportRect({0, 0.5f, 1, 0.5f});
    back.SetClearFlags(CameraClearFlags::Nothing);
    auto& offCamera = world.CreateObject("off camera").AddComponent<Camera>();
    offCamera.SetDepth(5);
    offCamera.SetEnabled(false);
    auto& emptyCamera = world.CreateObject("empty camera").AddComponent<Camera>();
    emptyCamera.SetViewportRect({0, 0, 0, 1});

    Sprite("world");
    Sprite("button", "UI").GetGameObject().SetLayer(ui);
    DrawList list = BuildDrawList(world, screen);
    // The disabled camera and the one whose viewport has no width make no pass.
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].camera, &back);
    EXPECT_EQ(Order(list, 0), "button");
    EXPECT_FALSE(list.passes[0].clear);
    // Viewport y counts from the top, so 0.5 starts the pass at pixel 960 and puts its centre at
    // 1440.
    EXPECT_EQ(list.passes[0].viewport, Rect(0, 960, 1080, 960));
    EXPECT_EQ(Order(list, 1), "world");
    EXPECT_TRUE(list.passes[1].clear);
    EXPECT_EQ(list.passes[1].background, Color(0.2f, 0.4f, 0.6f));
    // Each pass maps through its own camera: the bottom-half camera puts the origin at its centre.
    ExpectNear(list.items[0].localToScreen.TransformPoint({0, 0}), {540, 1440}, "back camera");
    ExpectNear(list.items[1].localToScreen.TransformPoint({0, 0}), {540, 960}, "main camera");
}

TEST_F(DrawListTest, QuadCornersResolveParentTurnScalePivotAndFlip) {
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({1, 2, 0});
    parent.GetTransform().SetLocalRotation(90.0f);
    parent.GetTransform().SetLocalScale({2, 2});
    SpriteRenderer& s = Sprite("s", "Default", 0, &parent);
    s.SetSprite("egg");
    s.SetSize({2, 1});
    // With the pivot at (0, 0) the image's lower left corner sits on the object's origin, so the
    // image covers local x 0..2 and y 0..1.
    s.SetPivot({0, 0});
    s.SetColor(Color(1, 0.5f, 0.25f, 0.75f));

    // Local image corners (0,1) (2,1) (2,0) (0,0) go through scale 2, a quarter turn and (1, 2).
    DrawList list = BuildDrawList(world, screen);
    const DrawItem& item = ItemOf(list, s);
    EXPECT_EQ(item.kind, DrawItemKind::Sprite);
    EXPECT_EQ(item.image, "egg");
    EXPECT_EQ(item.color, Color(1, 0.5f, 0.25f, 0.75f));
    // Corners run top left, top right, bottom right, bottom left of the image. The first is (0,
    // 1): scaled to (0, 2), turned to (-2, 0), moved to (-1, 2), and on screen 540 - 75 = 465 and
    // 960 - 150 = 810.
    const Vector2 plain[4] = {{465, 810}, {465, 510}, {615, 510}, {615, 810}};
    for (int i = 0; i < 4; ++i) ExpectNear(item.corners[i], plain[i], "corner " + std::to_string(i));

    // A flip mirrors the image about its pivot: its right edge now lies at local x = -2.
    s.SetFlipX(true);
    // This refills the list that item refers into, so the new corners are read from list.items
    // instead.
    BuildDrawList(world, screen, list);
    // The second corner is now local (-2, 1): scaled to (-4, 2), turned to (-2, -4), moved to (-1,
    // -2), which is (465, 1110). The two corners on the pivot's side stay where they were.
    const Vector2 flipped[4] = {{465, 810}, {465, 1110}, {615, 1110}, {615, 810}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(list.items[0].corners[i], flipped[i], "flipped " + std::to_string(i));
}

TEST_F(DrawListTest, MasksReachTheirGroupAndRange) {
    auto& mask = world.CreateObject("mask").AddComponent<SpriteMask>();
    mask.SetSprite("circle");
    mask.SetAlphaCutoff(0.7f);
    mask.SetSize({2, 2});
    SpriteRenderer& inside = Sprite("inside");
    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    SpriteRenderer& outside = Sprite("outside");
    outside.SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    Sprite("ignores");
    // In a group the world's mask does not reach; the group's own mask does.
    SortingGroup& bar = Group("bar", "UI", 0);
    Sprite("barInside", "Default", 0, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Sprite("barOutside", "Default", 0, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);

    DrawList list = BuildDrawList(world, screen);
    // barInside is missing because no mask reaches it, and inside of nothing shows nothing.
    EXPECT_EQ(Order(list), "inside outside ignores barOutside");
    ASSERT_EQ(list.masks.size(), 1u);
    EXPECT_EQ(list.masks[0].image, "circle");
    EXPECT_FLOAT_EQ(list.masks[0].alphaCutoff, 0.7f);
    // A 2 by 2 mask at the origin reaches one unit, 75 pixels, each way from (540, 960).
    ExpectNear(list.masks[0].corners[0], {465, 885}, "mask top left");
    ExpectNear(list.masks[0].corners[2], {615, 1035}, "mask bottom right");
    const DrawItem& in = ItemOf(list, inside);
    ASSERT_EQ(in.maskCount, 1u);
    // An item names its masks indirectly: firstMask and maskCount pick a run of maskRefs, and each
    // entry there is an index into masks.
    EXPECT_EQ(list.maskRefs[in.firstMask], 0u);
    EXPECT_EQ(in.maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(ItemOf(list, outside).maskCount, 1u);
    // Outside a mask that is not there is everywhere: the backend just draws it.
    EXPECT_EQ(list.items[3].maskInteraction, SpriteMaskInteraction::None);

    auto& barMask = world.CreateObject("barMask", Of(bar)).AddComponent<SpriteMask>();
    // The bounds are a layer and an order each, the back one first. stage5 has an order between 0
    // and 10, but its layer lies beyond the front bound, so it is left out.
    barMask.SetCustomRange("Default", 0, "Default", 10);
    Sprite("at0", "Default", 0, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Sprite("at10", "Default", 10, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Sprite("at5", "Default", 5, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Sprite("stage5", "Stage", 5, Of(bar)).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    BuildDrawList(world, screen, list);
    // The range leaves out its back bound (0) and takes in its front one (10).
    EXPECT_EQ(Order(list), "inside outside ignores barOutside at5 at10");
    // Index 1 is the group's own mask; the world's mask keeps index 0 and does not reach in here.
    EXPECT_EQ(list.maskRefs[ItemOf(list, *world.FindObject("bar/at5")->GetComponent<Renderer>()).firstMask],
              1u);

    // A mask the camera does not show clips nothing.
    mask.GetGameObject().SetLayer(3);
    // The group's mask is still on a visible layer, so at5 and at10 stay, while inside loses its
    // only mask and disappears.
    camera.SetCullingMask(ObjectLayers::kEverything & ~ObjectLayers::MaskOf(3));
    BuildDrawList(world, screen, list);
    EXPECT_EQ(Order(list), "outside ignores barOutside at5 at10");
}

TEST_F(DrawListTest, TextsCarryRunsInFinalColoursAndTheirScale) {
    // This list is shared by all text renderers, so the test empties it again at the end to keep
    // it from reaching other tests.
    TextRenderer::SetDefaultInlineSprites({"coin"});
    auto& text = world.CreateObject("price").AddComponent<TextRenderer>();
    text.GetTransform().SetLocalScale({2, 2});
    text.GetTransform().SetLocalPosition({1, 0, 0});
    text.SetFontSize(0.5f);
    text.SetColor(Color(0, 0, 1, 0.5f));
    text.SetAlignment(TextAlignment::Left);
    text.SetText("<color=#FF0000>Hi</color> <sprite=0><sprite=3>5");

    DrawList list = BuildDrawList(world, screen);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawItemKind::Text);
    EXPECT_FLOAT_EQ(item.fontPixels, 75.0f);  // half a unit, doubled, at 75 pixels per unit
    EXPECT_EQ(item.alignment, TextAlignment::Left);
    ExpectNear(item.corners[0], {615, 960}, "origin");
    // The tags split the text into "Hi", a space, two sprites and "5".
    ASSERT_EQ(item.runCount, 5u);
    const DrawTextRun* runs = &list.textRuns[item.firstRun];
    EXPECT_EQ(runs[0].text, "Hi");
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f));  // the tag's colour, faded with the text
    EXPECT_EQ(runs[1].text, " ");
    EXPECT_EQ(runs[1].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(runs[2].spriteImage, "coin");
    // An inline sprite keeps its own colours: its tint is white, and only the text's alpha carries
    // over.
    EXPECT_EQ(runs[2].color, Color(1, 1, 1, 0.5f));
    // The shared list has one entry, so index 3 is kept in the run but finds no image.
    EXPECT_EQ(runs[3].sprite, 3);
    EXPECT_EQ(runs[3].spriteImage, "");
    EXPECT_EQ(runs[4].text, "5");

    // A renderer's own list wins over the shared one.
    text.SetInlineSprites({"gem"});
    BuildDrawList(world, screen, list);
    EXPECT_EQ(list.textRuns[2].spriteImage, "gem");
    TextRenderer::SetDefaultInlineSprites({});
}

TEST_F(DrawListTest, RebuildingReusesTheStorage) {
    // Orders repeat from 0 to 6, so the sort has many ties to settle the same way twice.
    for (int i = 0; i < 50; ++i) Sprite("s", "Default", i % 7);
    auto& text = world.CreateObject("t").AddComponent<TextRenderer>();
    text.SetText("<color=red>a</color>b");
    DrawList list;
    BuildDrawList(world, screen, list);
    const std::string first = Order(list);
    const DrawItem* items = list.items.data();
    const DrawTextRun* runs = list.textRuns.data();
    BuildDrawList(world, screen, list);
    EXPECT_EQ(Order(list), first);
    // Equal addresses show that the second build refilled the arrays in place and did not allocate
    // them anew.
    EXPECT_EQ(list.items.data(), items);
    EXPECT_EQ(list.textRuns.data(), runs);
}

TEST_F(DrawListTest, SecondRendererOnAnObjectIsLoggedAndNotDrawn) {
    // The message is logged when the second renderer is added, so the capture has to exist before
    // that.
    LogCapture log;
    SpriteRenderer& first = Sprite("double");
    first.GetGameObject().AddComponent<TextRenderer>().SetText("x");
    EXPECT_TRUE(log.Contains("'double' has a second renderer"));
    DrawList list = BuildDrawList(world, screen);
    ASSERT_EQ(list.items.size(), 1u);
    // The first renderer on the object is the one that draws; the later text is left out even
    // though it has content.
    EXPECT_EQ(list.items[0].renderer, &first);
}

}  // namespace
}  // namespace pv
