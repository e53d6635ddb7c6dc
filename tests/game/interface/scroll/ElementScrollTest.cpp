#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "ScrollFixture.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/Transform.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/interface/scroll/HorizontalElementScroll.hpp"
#include "game/interface/scroll/VerticalElementScroll.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

// A window with a list on its left half and a strip on its right, both in front of the window's panel
// (local z -1), both free to go 50 units either way unless a test narrows them. The strip hears the
// fingers through the level's binding, as the shipped level gives it.
class ElementScrollTest : public ScrollFixture {
protected:
    static constexpr float kListX = -3.5f, kStripX = 3.5f;

    ElementScrollTest() {
        references.mainCamera = camera;
        ElementScroll::_referenceModule = &references;
        window = Build(json{{"name", "Window"},
                            {"components",
                             {{{"type", "FingerEventBinding"},
                               {"target", "Strip Holder/Strip"},
                               {"onFingerDown", "FingerDownHori"},
                               {"onFingerSet", "FingerSetHori"},
                               {"onFingerUp", "FingerUpHori"}}}},
                            {"children",
                             {Part("Panel", 0, 0, {14, 24}, 10),
                              Holder(kListX, {{"name", "List"},
                                              {"position", {0, 0, -1}},
                                              {"components",
                                               {{{"type", "VerticalElementScroll"},
                                                 {"scrollAreaLimitTopY", -50},
                                                 {"scrollAreaLimitBottomY", 50}},
                                                {{"type", "BoxCollider2D"}, {"size", {6, 12}}}}}}),
                              Holder(kStripX, {{"name", "Strip"},
                                               {"position", {0, 0, -1}},
                                               {"components",
                                                {{{"type", "HorizontalElementScroll"},
                                                  {"scrollAreaLimitLeftX", -50},
                                                  {"scrollAreaLimitRightX", 50}},
                                                 {{"type", "BoxCollider2D"}, {"size", {6, 12}}}}}})}}});
        list = window->FindChild("List Holder/List")->GetComponent<VerticalElementScroll>();
        strip = window->FindChild("Strip Holder/Strip")->GetComponent<HorizontalElementScroll>();
        Step();
        // After the scrolls' own listeners: the speed the release gave, before any frame decays it.
        up = engine->GetInput().OnFingerUp.Subscribe([this](const Finger&) {
            if (watched != nullptr) speedAtRelease = watched->CurrentSpeed();
        });
    }

    // An element rests at 0 on its axis: its holder places it.
    static json Holder(float x, json element) {
        const std::string name = element["name"].get<std::string>() + " Holder";
        return {{"name", name}, {"position", {x, 0}}, {"children", {element}}};
    }

    // A drawn object with a box collider, a child of the window.
    static json Part(const char* name, float x, float z, std::initializer_list<float> size, int order) {
        return {{"name", name},
                {"position", {x, 0, z}},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"order", order}, {"size", size}},
                  {{"type", "BoxCollider2D"}, {"size", size}}}}};
    }

    float Y(const ElementScroll& s) const { return s.GetTransform().LocalPosition().y; }
    float X(const ElementScroll& s) const { return s.GetTransform().LocalPosition().x; }

    ReferenceModule references;
    GameObject* window = nullptr;
    VerticalElementScroll* list = nullptr;
    HorizontalElementScroll* strip = nullptr;
    ElementScroll* watched = nullptr;
    float speedAtRelease = -1;
    Subscription up;
};

TEST_F(ElementScrollTest, AQuickSwipeFlingsAtItsAverageSpeedAlongTheFingerAndDecaysLinearly) {
    const struct {
        const char* what;
        bool vertical;
        Vector2 step;  // per frame, of the finger
        int direction;
    } cases[] = {
        {"list, finger up", true, {0, 0.5f}, static_cast<int>(VerticalElementScroll::ScrollDirection::Up)},
        {"list, finger down",
         true,
         {0, -0.5f},
         static_cast<int>(VerticalElementScroll::ScrollDirection::Down)},
        {"strip, finger right",
         false,
         {0.5f, 0},
         static_cast<int>(HorizontalElementScroll::HorizontalScrollDirection::Left)},
        {"strip, finger left",
         false,
         {-0.5f, 0},
         static_cast<int>(HorizontalElementScroll::HorizontalScrollDirection::Right)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElementScroll& scroll = c.vertical ? static_cast<ElementScroll&>(*list) : *strip;
        ElementScroll& other = c.vertical ? static_cast<ElementScroll&>(*strip) : *list;
        watched = &scroll;
        scroll.ResetPosition();
        other.ResetPosition();
        // 3 units in 0.1 s: the element follows the finger, then keeps going at 30 units a second.
        const Vector2 centre{c.vertical ? kListX : kStripX, 0};
        Drag(centre - c.step * 3, c.step, 6);
        EXPECT_NEAR(speedAtRelease, 30.0f, 1e-3f);
        EXPECT_EQ(scroll.Direction(), c.direction);
        const float released = scroll.AxisPosition();
        EXPECT_NEAR(released, c.direction * (3.0f + 30.0f * kDt), 0.01f);

        Run(1.5 - kDt);
        EXPECT_NEAR(scroll.CurrentSpeed(), 0.0f, 1e-3f);
        // v^2 / 2a = 900 / 40 units, within the frames' rounding.
        EXPECT_NEAR(std::fabs(scroll.AxisPosition() - released), 22.5f, 0.5f);
        const float stopped = scroll.AxisPosition();
        Run(0.5);
        EXPECT_FLOAT_EQ(scroll.AxisPosition(), stopped);
        // The drag never started on the other one.
        EXPECT_EQ(other.AxisPosition(), 0.0f);
        EXPECT_EQ(other.CurrentSpeed(), 0.0f);
    }
}

TEST_F(ElementScrollTest, AFingerThatRestsBeforeTheReleaseAfterALongDragGivesNoFling) {
    watched = list;
    for (const RestCase& c : kRestCases) {
        SCOPED_TRACE(std::to_string(c.travel) + " units, rest " + std::to_string(c.rest));
        list->ResetPosition();
        Drag({kListX, -2}, {0, c.travel / 6}, 6, c.rest);
        EXPECT_NEAR(speedAtRelease, c.Speed(), 0.05f);
        EXPECT_EQ(speedAtRelease > 0.0f, c.flings);
        // The drag itself moved it by the finger's travel, fling or not.
        EXPECT_NEAR(Y(*list), c.travel + speedAtRelease * kDt, 0.02f);
    }
}

TEST_F(ElementScrollTest, AReversedDragFlingsWithTheStretchSinceTheTurn) {
    watched = list;
    // 2 units up, slowly, then 3 units down at 30 units a second.
    DragAndTurn({kListX, -2}, {0, 0.5f}, 4, {0, -0.5f}, 6);
    // The turn restarts the measure at its first frame: 2.5 units in 5 frames.
    EXPECT_NEAR(speedAtRelease, 30.0f, 1e-3f);
    EXPECT_EQ(list->Way(), VerticalElementScroll::ScrollDirection::Down);
    // The list followed the whole path: up 2, down 3, then a frame of fling.
    EXPECT_NEAR(Y(*list), -1.0f - 30.0f * kDt, 0.01f);
}

TEST_F(ElementScrollTest, AFingerRestartedByAnotherScrollFlingsWithTheStretchSinceTheRestart) {
    // The stage scroll restarts the finger at its own turns, which need not be the list's.
    watched = list;
    Input& input = engine->GetInput();
    Vector2 at{kListX, -2};
    input.QueueFingerDown(0, Screen(at));
    Step(kDt);
    for (int i = 0; i < 6; ++i) {
        at.y += 0.5f;
        if (i == 2) input.RestartFinger(0);
        if (i < 5)
            input.QueueFingerMove(0, Screen(at));
        else
            input.QueueFingerUp(0, Screen(at));
        Step(kDt);
    }
    // 2 units in the 4 frames since the restart, not the 3 units of the whole drag.
    EXPECT_NEAR(speedAtRelease, 30.0f, 1e-3f);
    EXPECT_NEAR(Y(*list), 3.0f + 30.0f * kDt, 0.01f);
}

TEST_F(ElementScrollTest, TheLimitsAreNeverPassedWhateverTheDragOrTheFling) {
    list->scrollAreaLimitTopY = 0;
    list->scrollAreaLimitBottomY = 5;
    strip->scrollAreaLimitLeftX = -8;
    strip->scrollAreaLimitRightX = 0;
    const struct {
        bool vertical;
        Vector2 step;
        float end;
    } cases[] = {{true, {0, 0.9f}, 5.0f},
                 {true, {0, -0.9f}, 0.0f},
                 {false, {0.9f, 0}, 0.0f},
                 {false, {-0.9f, 0}, -8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step.x) + ", " + std::to_string(c.step.y));
        ElementScroll& scroll = c.vertical ? static_cast<ElementScroll&>(*list) : *strip;
        const float lower = c.vertical ? 0.0f : -8.0f, upper = c.vertical ? 5.0f : 0.0f;
        scroll.ResetPosition();
        float lowest = scroll.AxisPosition(), highest = lowest;
        const Vector2 centre{c.vertical ? kListX : kStripX, 0};
        Input& input = engine->GetInput();
        Vector2 at = centre - c.step * 3;
        input.QueueFingerDown(0, Screen(at));
        for (int i = 0; i < 126; ++i) {
            if (i < 6) {
                at += c.step;
                input.QueueFingerMove(0, Screen(at));
            } else if (i == 6) {
                input.QueueFingerUp(0, Screen(at));
            }
            Step(kDt);
            lowest = std::min(lowest, scroll.AxisPosition());
            highest = std::max(highest, scroll.AxisPosition());
        }
        EXPECT_GE(lowest, lower);
        EXPECT_LE(highest, upper);
        EXPECT_FLOAT_EQ(scroll.AxisPosition(), c.end);

        scroll.ResetPosition();
        EXPECT_EQ(scroll.AxisPosition(), 0.0f);
        EXPECT_EQ(scroll.CurrentSpeed(), 0.0f);
    }
}

TEST_F(ElementScrollTest, ADragStartsOnlyInsideTheElementWhereNothingStandsInFrontOfIt) {
    const struct {
        const char* what;
        Vector2 start;
        float blockerZ;  // of a drawn collider over the start, above the panel; NaN for none
        bool scrolls;
    } cases[] = {
        {"on the panel behind it", {kListX, -1}, NAN, true},
        {"outside its box, on the panel", {kListX, 7}, NAN, false},
        {"a collider in front", {kListX, -1}, -2.0f, false},
        {"a collider at its own depth", {kListX, -1}, -1.0f, false},
        {"a collider behind, drawn over it", {kListX, -1}, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* blocker = nullptr;
        if (!std::isnan(c.blockerZ)) {
            blocker = Build(Part("Blocker", kListX, c.blockerZ, {3, 3}, 20), window);
            blocker->GetTransform().SetLocalXY(c.start);
        }
        list->ResetPosition();
        Drag(c.start, {0, 0.5f}, 6);
        EXPECT_EQ(Y(*list) != 0.0f, c.scrolls);
        EXPECT_EQ(list->CurrentSpeed() > 0.0f, c.scrolls);
        EXPECT_FALSE(list->StartedScrolling());
        if (blocker != nullptr) engine->GetWorld().Destroy(*blocker);
        Step();
    }
}

// The box moves with its element: a list scrolled up reaches over whatever stands above its mask (the
// window's header). With the mask as its viewport, a drag starts only where the mask shows the element.
TEST_F(ElementScrollTest, WithAViewportADragStartsOnlyWhereItsMaskShowsTheElement) {
    const auto mask = [](const char* name, float x) {
        return json{{"name", name},
                    {"position", {x, 0}},
                    {"components", {{{"type", "SpriteMask"}, {"sprite", ""}, {"size", {6, 6}}}}}};
    };
    list->viewport =
        Handle<SpriteMask>(*Build(mask("List Mask", kListX), window)->GetComponent<SpriteMask>());
    strip->viewport =
        Handle<SpriteMask>(*Build(mask("Strip Mask", kStripX), window)->GetComponent<SpriteMask>());
    const struct {
        const char* what;
        bool vertical;
        float scrolledTo;  // on its axis, before the drag
        Vector2 start;
        bool scrolls;
    } cases[] = {
        {"list, inside its mask", true, 0, {kListX, 1}, true},
        {"list scrolled up, above its mask", true, 3, {kListX, 4.5f}, false},
        {"list at rest, below its mask", true, 0, {kListX, -4.5f}, false},
        {"list scrolled up, inside its mask", true, 3, {kListX, -2}, true},
        {"strip slid right, past its mask's right edge", false, 2, {kStripX + 4, 0}, false},
        {"strip at rest, above its mask", false, 0, {kStripX, 4.5f}, false},
        {"strip slid left, inside its mask", false, -2, {kStripX, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElementScroll& scroll = c.vertical ? static_cast<ElementScroll&>(*list) : *strip;
        scroll.ResetPosition();
        Vector3 at = scroll.GetTransform().LocalPosition();
        (c.vertical ? at.y : at.x) = c.scrolledTo;
        scroll.GetTransform().SetLocalPosition(at);
        Drag(c.start, c.vertical ? Vector2{0, -0.3f} : Vector2{0.3f, 0}, 6);
        EXPECT_EQ(scroll.AxisPosition() != c.scrolledTo, c.scrolls) << scroll.AxisPosition();
        Run(1.0);
    }
}

TEST_F(ElementScrollTest, AClosedWindowsListNeitherMovesNorTurnsTheFinger) {
    window->SetActive(false);
    Drag({kListX, -2}, {0, 0.5f}, 6);
    window->SetActive(true);
    Run(0.5);
    EXPECT_EQ(Y(*list), 0.0f);
    EXPECT_EQ(list->CurrentSpeed(), 0.0f);
    // It saw no movement: still the first direction.
    EXPECT_EQ(list->Way(), VerticalElementScroll::ScrollDirection::Down);
}

TEST_F(ElementScrollTest, AStripHearsOnlyTheFingersItsLevelBindsToIt) {
    GameObject* holder = Build(json{{"name", "Loose"}, {"position", {kStripX, 0}}}, window);
    GameObject* loose = Build(json{{"name", "Loose Strip"},
                                   {"position", {0, 0, -1}},
                                   {"components",
                                    {{{"type", "HorizontalElementScroll"},
                                      {"scrollAreaLimitLeftX", -50},
                                      {"scrollAreaLimitRightX", 50}},
                                     {{"type", "BoxCollider2D"}, {"size", {6, 12}}}}}},
                              holder);
    Step();
    Drag({kStripX - 1.5f, 0}, {0.5f, 0}, 6);
    EXPECT_EQ(X(*loose->GetComponent<HorizontalElementScroll>()), 0.0f);
    EXPECT_GT(X(*strip), 2.0f);  // the bound one under it moved
}

TEST_F(ElementScrollTest, AMistakeInTheLevelsScrollsIsNamedWithItsField) {
    const json box = {{"type", "BoxCollider2D"}, {"size", {6, 12}}};
    const json list = {
        {"type", "VerticalElementScroll"}, {"scrollAreaLimitTopY", 0}, {"scrollAreaLimitBottomY", 5}};
    json speedingUp = list;
    speedingUp["speedDecrement"] = -1;
    const struct {
        const char* what;
        json components;
        const char* field;
    } cases[] = {
        // One-element lists are spelt as arrays: a braced single object is read as that object by
        // some compilers.
        {"no box to start a drag in", json::array({list}), "needs a BoxCollider2D"},
        {"limits the wrong way round",
         {box,
          {{"type", "HorizontalElementScroll"}, {"scrollAreaLimitLeftX", 3}, {"scrollAreaLimitRightX", -3}}},
         "scrollAreaLimitRightX"},
        {"a glide that speeds up", {box, speedingUp}, "speedDecrement"},
        {"a handler the strip does not have",
         {box,
          {{"type", "HorizontalElementScroll"}, {"scrollAreaLimitLeftX", -3}, {"scrollAreaLimitRightX", 0}},
          {{"type", "FingerEventBinding"}, {"target", ""}, {"onFingerUp", "FingerUp"}}},
         "onFingerUp"},
        {"a map drag without its area", json::array({{{"type", "MapScroll"}}}), "scrollArea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildContext ctx(engine->GetWorld(), library.get());
        library->Build(json{{"name", "Faulty"}, {"components", c.components}}, nullptr, ctx);
        ctx.RunFixUps();
        ASSERT_EQ(ctx.Errors().size(), 1u);
        EXPECT_NE(ctx.Errors().front().find(c.field), std::string::npos) << ctx.Errors().front();
    }
}

// The shipped guide, opened by its button on the HUD: its tips list, scrolled to its end, reaches up
// over the window's header, where a drag must leave it alone.
class GuideScrollTest : public GameScenario {
protected:
    static constexpr const char* kWindow = "World/Interface/Windows/Guide Window";

    Vector2 ScreenAt(const GameObject& object) {
        GameObject* main = LevelLoader::Reference("mainCamera");
        const Vector3 at = object.GetTransform().Position();
        return main->GetComponent<Camera>()->WorldToScreenPoint({at.x, at.y}, game->GetEngine().GetScreen());
    }
    GameObject& Part(const std::string& path) {
        GameObject* part = game->GetEngine().GetWorld().FindObject(
            path.empty() ? kWindow : std::string(kWindow) + "/" + path);
        if (part == nullptr) throw std::runtime_error("the guide has no " + path);
        return *part;
    }
    // Down on the part, eight moves of `pixels` a frame, up; then the list's glide has ended.
    void DragFrom(const GameObject& part, Vector2 pixels) {
        Input& input = game->GetEngine().GetInput();
        Vector2 at = ScreenAt(part);
        input.QueueFingerDown(0, at);
        Step();
        for (int i = 0; i < 8; ++i) {
            at += pixels;
            input.QueueFingerMove(0, at);
            Step();
        }
        input.QueueFingerUp(0, at);
        Step();
        Run(2.0);
    }
};

TEST_F(GuideScrollTest, ADragOnTheHeaderLeavesTheTipsScrolledUpWhereTheyAre) {
    BootToReady();
    Run(2.0);  // the loading screen has gone
    Tap(*game->GetEngine().GetWorld().FindObject("World/Interface/HUD/Guide Button"));
    Run(0.5);
    ASSERT_TRUE(Part("").ActiveInHierarchy()) << "the robin opens the guide";
    const VerticalElementScroll& list = *Part("Tips List/List").GetComponent<VerticalElementScroll>();
    // Pixels grow downwards: a finger moving up the screen drags the list up, to its end.
    DragFrom(Part("List Mask"), {0, -60});
    ASSERT_FLOAT_EQ(list.AxisPosition(), list.scrollAreaLimitBottomY) << "a drag in the list scrolls it";
    for (const char* header : {"Title", "Message", "Tips Caption"}) {
        SCOPED_TRACE(header);
        DragFrom(Part(header), {0, 30});
        EXPECT_FLOAT_EQ(list.AxisPosition(), list.scrollAreaLimitBottomY);
    }
    DragFrom(Part("List Mask"), {0, 30});
    EXPECT_LT(list.AxisPosition(), list.scrollAreaLimitBottomY) << "the list still scrolls back";
}

}  // namespace
}  // namespace pv::test
