/*
 * Builds objects with a single component from JSON and checks three things: that given fields
 * reach the component, that bad fields stop the build with a message naming object and field, and
 * that compiled plans make the same objects as the data does. Build() goes through the prefab
 * library, while BuildFromPlan() runs a plan in a context of its own and hands back the errors.
 * Sorting layers, object layers and animator controllers live in global tables, so the fixture
 * resets them around each test. Tests of valid data end by requiring an empty log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/AnimatorControllerLibrary.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/ComponentFields.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Prefab.hpp"
#include "engine/PrefabPlan.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {
namespace {

using nlohmann::json;

class EngineComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        SortingLayers::ResetToDefaults();
        ObjectLayers::ResetToDefaults();
        // Layer names must exist before a camera description that uses them is built. The camera
        // test counts on Scrollable being layer 6.
        ObjectLayers::SetName(6, "Scrollable");
        ObjectLayers::SetName(9, "Map");
        AnimatorControllerLibrary::Clear();
    }
    // The tables outlive the fixture, so names or controllers left here would reach whichever test
    // runs next in the same process.
    void TearDown() override {
        SortingLayers::ResetToDefaults();
        ObjectLayers::ResetToDefaults();
        AnimatorControllerLibrary::Clear();
    }

    // One object carrying the component described by `component`; null when the build reported errors.
    GameObject* Build(const std::string& component) {
        // The same name is used for every call, so a later description takes the place of the
        // earlier one. Objects built before stay in the world.
        library.Add("probe", Probe(component));
        return library.Instantiate(world, "probe");
    }
    // The name Probe is part of the messages expected in the bad-field test. Malformed JSON text
    // throws here, so a typo in a test shows up as an exception and not as a build error.
    static json Probe(const std::string& component) {
        return json{{"name", "Probe"}, {"components", json::array({json::parse(component)})}};
    }
    // A copy from a plan, with the problems its context collected.
    GameObject* BuildFromPlan(const PrefabPlan& plan, std::vector<std::string>& errors) {
        BuildContext ctx(world, &library);
        // The plan asks for its context through a callback. Handing out the same one each time
        // gathers all problems of this copy in one list.
        GameObject* object = plan.Build(world, nullptr, [&]() -> BuildContext& { return ctx; });
        // Fix-ups run once the object has been made and before the errors are copied, so that
        // problems they report are included.
        ctx.RunFixUps();
        errors = ctx.Errors();
        // Unlike Build(), this passes on whatever the plan returned even when errors were
        // collected, so callers have to check the errors themselves.
        return object;
    }

    World world;
    PrefabLibrary library;
    LogCapture logs;
};

TEST_F(EngineComponentsTest, RenderersTakeEveryFieldTheDataGives) {
    GameObject* sprite =
        Build(R"({"type": "SpriteRenderer", "sprite": "birds/robin/adult.svg", "color": "#ff000080",
        "sortingLayer": "Stage", "order": 3, "size": [1.5, 2], "pivot": [0.5, 0], "flipX": true, "flipY": false,
        "maskInteraction": "VisibleInsideMask", "drawMode": "Simple", "enabled": false})");
    ASSERT_NE(sprite, nullptr);
    const SpriteRenderer& s = *sprite->GetComponent<SpriteRenderer>();
    EXPECT_EQ(s.Sprite(), "birds/robin/adult.svg");
    // Hex digits are read in either case and written in upper case; the last pair, 80, is the
    // alpha.
    EXPECT_EQ(s.GetColor().ToHex(), "#FF000080");
    EXPECT_EQ(s.SortingLayerName(), "Stage");
    EXPECT_EQ(s.SortingOrder(), 3);
    EXPECT_EQ(s.Size(), Vector2(1.5f, 2.0f));
    EXPECT_EQ(s.Pivot(), Vector2(0.5f, 0.0f));
    EXPECT_TRUE(s.FlipX());
    EXPECT_FALSE(s.FlipY());
    EXPECT_EQ(s.MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_FALSE(s.Enabled());

    GameObject* text = Build(R"({"type": "TextRenderer", "text": "<color=yellow>12</color> <sprite=0>",
        "fontSize": 0.6, "font": "rounded", "alignment": "Left", "verticalAlignment": "Bottom",
        "inlineSprites": ["ui/coin.svg"], "color": "white", "sortingLayer": "UI", "order": 7})");
    ASSERT_NE(text, nullptr);
    const TextRenderer& t = *text->GetComponent<TextRenderer>();
    EXPECT_EQ(t.Text(), "<color=yellow>12</color> <sprite=0>");
    // Text() gives back the source with its tags, while Runs() holds what was parsed from it.
    EXPECT_FALSE(t.Runs().empty());
    EXPECT_FLOAT_EQ(t.FontSize(), 0.6f);
    EXPECT_EQ(t.Font(), "rounded");
    EXPECT_EQ(t.Alignment(), TextAlignment::Left);
    EXPECT_EQ(t.VerticalAlignment(), TextVerticalAlignment::Bottom);
    EXPECT_EQ(t.InlineSprite(0), "ui/coin.svg");
    EXPECT_EQ(t.SortingLayerName(), "UI");
    EXPECT_EQ(t.SortingOrder(), 7);

    // Left out, a field keeps the component's own default.
    GameObject* plain = Build(R"({"type": "SpriteRenderer"})");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<SpriteRenderer>()->SortingLayerName(), "Default");
    EXPECT_EQ(plain->GetComponent<SpriteRenderer>()->Size(), Vector2(1, 1));
    // This also covers fields that aren't read back above, such as drawMode: a field the component
    // doesn't know would have left a line in the log.
    EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(EngineComponentsTest, GroupsMasksCamerasAndColliders) {
    GameObject* group = Build(R"({"type": "SortingGroup", "sortingLayer": "FlyingSchool", "order": -4})");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetComponent<SortingGroup>()->SortingLayerName(), "FlyingSchool");
    // Orders may be negative, unlike sizes and radii, which are refused below zero.
    EXPECT_EQ(group->GetComponent<SortingGroup>()->SortingOrder(), -4);

    GameObject* mask =
        Build(R"({"type": "SpriteMask", "sprite": "world/progress_mask.svg", "alphaCutoff": 0.75,
        "size": [2, 2], "pivot": [0.5, 0.5],
        "customRange": {"backLayer": "Stage", "backOrder": 0, "frontLayer": "Stage", "frontOrder": 20}})");
    ASSERT_NE(mask, nullptr);
    const SpriteMask& m = *mask->GetComponent<SpriteMask>();
    EXPECT_EQ(m.Sprite(), "world/progress_mask.svg");
    EXPECT_FLOAT_EQ(m.AlphaCutoff(), 0.75f);
    EXPECT_TRUE(m.IsCustomRangeActive());
    const int stage = SortingLayers::Find("Stage");
    // The front end of the range is included: order 20 on Stage is reached and 21 is not.
    EXPECT_TRUE(m.Reaches(stage, 20));
    EXPECT_FALSE(m.Reaches(stage, 21));

    GameObject* camera =
        Build(R"({"type": "Camera", "orthographicSize": 12.8, "viewportRect": [0, 0.5, 1, 0.5],
        "cullingMask": ["Default", "Scrollable"], "depth": 2, "backgroundColor": "#88ccee", "clearFlags": "Nothing"})");
    ASSERT_NE(camera, nullptr);
    const Camera& c = *camera->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(c.OrthographicSize(), 12.8f);
    EXPECT_EQ(c.ViewportRect(), Rect(0, 0.5f, 1, 0.5f));
    // Default is layer 0 and Scrollable is layer 6 from SetUp(), so the list of names becomes the
    // union of those two masks.
    EXPECT_EQ(c.CullingMask(), ObjectLayers::MaskOf(0) | ObjectLayers::MaskOf(6));
    EXPECT_FLOAT_EQ(c.Depth(), 2.0f);
    EXPECT_EQ(c.ClearFlags(), CameraClearFlags::Nothing);
    // The mask can also be a single word in place of a list; Nothing selects no layer at all.
    GameObject* blind = Build(R"({"type": "Camera", "cullingMask": "Nothing"})");
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->GetComponent<Camera>()->CullingMask(), ObjectLayers::kNothing);

    GameObject* box =
        Build(R"({"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "enabled": false})");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<BoxCollider2D>()->Size(), Vector2(2, 1));
    EXPECT_EQ(box->GetComponent<BoxCollider2D>()->Offset(), Vector2(0, 0.5f));
    EXPECT_FALSE(box->GetComponent<BoxCollider2D>()->Enabled());
    GameObject* circle = Build(R"({"type": "CircleCollider2D", "radius": 0.8, "offset": [1, 0]})");
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->GetComponent<CircleCollider2D>()->Radius(), 0.8f);
    EXPECT_EQ(circle->GetComponent<CircleCollider2D>()->Offset(), Vector2(1, 0));
    EXPECT_TRUE(logs.Lines().empty());
}

// Shared by several tests, which rely on its layout: idle must stay the first clip, because one
// test changes the length of clip 0 and reads it back by that index. The trigger IsJumping leads
// to the clip jump, whose first event is MoveToBusStop.
const char* kJumpController = R"({"default": "idle",
    "clips": [{"name": "idle", "length": 1, "loop": true},
              {"name": "jump", "length": 0.6,
               "tracks": [{"path": "Body", "property": "position",
                           "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [0, 1]}]}],
               "events": [{"time": 0.25, "name": "MoveToBusStop"}]}],
    "triggers": {"isIdling": "idle", "IsJumping": "jump"}})";

TEST_F(EngineComponentsTest, AnimatorsTakeInlineOrNamedControllersAndShareThem) {
    // The controller text is spliced in as a nested object, and the added brace closes the
    // component around it.
    GameObject* inlineOne =
        Build(std::string(R"({"type": "Animator", "speed": 1.5, "update": "Real", "controller": )") +
              kJumpController + "}");
    ASSERT_NE(inlineOne, nullptr);
    Animator& a = *inlineOne->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(a.Speed(), 1.5f);
    EXPECT_EQ(a.UpdateKind(), TimeKind::Real);
    ASSERT_NE(a.Controller(), nullptr);
    EXPECT_EQ(a.CurrentClip(), "idle");
    // Follows the whole chain: the trigger IsJumping gives a clip index, the index gives the clip
    // jump, and its first event carries the name.
    EXPECT_EQ(a.Controller()->Clip(a.Controller()->ClipForTrigger("IsJumping")).Events()[0].name,
              "MoveToBusStop");
    // A second bird from the same data shares the parsed controller.
    GameObject* again = Build(std::string(R"({"type": "Animator", "controller": )") + kJumpController + "}");
    ASSERT_NE(again, nullptr);
    // Compares pointers, not contents. The two animators still differ in speed and update, because
    // those belong to the component and not to the shared controller.
    EXPECT_EQ(again->GetComponent<Animator>()->Controller(), a.Controller());

    std::string error;
    // A named controller has to be in the library before the build, since an unknown name is an
    // error that refuses the object.
    AnimatorControllerLibrary::Add("bird_adult",
                                   AnimatorControllerLibrary::FromJson(json::parse(kJumpController), error));
    GameObject* named = Build(R"({"type": "Animator", "controller": "bird_adult"})");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetComponent<Animator>()->Controller(),
              AnimatorControllerLibrary::Find("bird_adult").get());
    EXPECT_TRUE(logs.Lines().empty());
}

// Inline controllers are remembered by the place their data sits; other data later at that place
// (a template read again) must be read as what it now says.
TEST_F(EngineComponentsTest, AnInlineControllerIsReadFromWhatItsDataNowSays) {
    std::string error;
    json data = json::parse(kJumpController);
    auto first = AnimatorControllerLibrary::FromJson(data, error);
    ASSERT_NE(first, nullptr);
    // Reading unchanged data again returns the same object instead of parsing a second one.
    EXPECT_EQ(AnimatorControllerLibrary::FromJson(data, error), first);

    // Edits the data in place, so it sits where it sat before but says something else. A lookup by
    // place alone would wrongly return the first controller, with length 1.
    data["clips"][0]["length"] = 2;
    auto changed = AnimatorControllerLibrary::FromJson(data, error);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first);
    EXPECT_FLOAT_EQ(changed->Clip(0).Length(), 2.0f);

    // Back to the first text: the controller parsed for it, wherever the data sits.
    data = json::parse(kJumpController);
    EXPECT_EQ(AnimatorControllerLibrary::FromJson(data, error), first);
    // Equal text at a different place must find the same controller, which shows that content
    // decides and place is only a shortcut.
    const json elsewhere = json::parse(kJumpController);
    EXPECT_EQ(AnimatorControllerLibrary::FromJson(elsewhere, error), first);

    // No clip is called swim, so parsing fails with null and an error naming the missing clip. The
    // controller remembered for this place must not be returned instead.
    data["default"] = "swim";
    EXPECT_EQ(AnimatorControllerLibrary::FromJson(data, error), nullptr);
    EXPECT_NE(error.find("swim"), std::string::npos);
}

TEST_F(EngineComponentsTest, BadFieldsNameTheObjectAndTheFieldAndRefuseTheBuild) {
    struct Case {
        // The component under test, as JSON text; it is also the trace shown when a case fails.
        const char* component;
        // A part of the expected message, not all of it, so a list of allowed values may be cut
        // short here.
        const char* line;
    };
    // Each entry breaks one rule. Names are case-sensitive, so sortinglayer is unknown; 1.5 is
    // refused as an order and not rounded; a font size must be above 0, while a size or radius
    // only must not be negative. Nested fields are reported with a dotted path, as in
    // customRange.frontOrder, and faults found inside a controller are reported under the field
    // controller.
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sortinglayer": "Stage"})",
         "Probe, field sortinglayer: is not a field of SpriteRenderer"},
        {R"({"type": "SpriteRenderer", "sortingLayer": "Stagee"})",
         "Probe, field sortingLayer: unknown sorting layer \"Stagee\""},
        {R"({"type": "SpriteRenderer", "order": "front"})", "Probe, field order: must be a whole number"},
        {R"({"type": "SpriteRenderer", "order": 1.5})", "Probe, field order: must be a whole number"},
        {R"({"type": "SpriteRenderer", "color": "#12"})", "Probe, field color: must be a colour"},
        {R"({"type": "SpriteRenderer", "sprite": 3})", "Probe, field sprite: must be a text"},
        {R"({"type": "SpriteRenderer", "size": [-1, 1]})", "Probe, field size: must not be negative"},
        {R"({"type": "SpriteRenderer", "size": [1]})", "Probe, field size: must be [x, y]"},
        {R"({"type": "SpriteRenderer", "flipX": "yes"})", "Probe, field flipX: must be true or false"},
        {R"({"type": "SpriteRenderer", "maskInteraction": "Inside"})",
         "Probe, field maskInteraction: must be one of None, VisibleInsideMask"},
        {R"({"type": "TextRenderer", "fontSize": 0})", "Probe, field fontSize: must be more than 0"},
        {R"({"type": "TextRenderer", "alignment": "Middle"})",
         "Probe, field alignment: must be one of Left, Center, Right"},
        {R"({"type": "TextRenderer", "inlineSprites": "ui/coin.svg"})",
         "Probe, field inlineSprites: must be a list"},
        {R"({"type": "SortingGroup", "sortingLayer": 2})", "Probe, field sortingLayer: must be a text"},
        {R"({"type": "SpriteMask", "alphaCutoff": 2})", "Probe, field alphaCutoff: must be from 0 to 1"},
        {R"({"type": "SpriteMask", "customRange": {"backLayer": "Stage", "backOrder": 0, "frontLayer": "Stage"}})",
         "Probe, field customRange.frontOrder: missing"},
        {R"({"type": "Camera", "orthographicSize": -3})",
         "Probe, field orthographicSize: must be more than 0"},
        {R"({"type": "Camera", "viewportRect": [0, 0, 1]})",
         "Probe, field viewportRect: must be [x, y, width, height]"},
        {R"({"type": "Camera", "cullingMask": ["Default", "Nowhere"]})",
         "Probe, field cullingMask: unknown object layer \"Nowhere\""},
        {R"({"type": "Camera", "clearFlags": "Depth"})",
         "Probe, field clearFlags: must be one of SolidColor, Nothing"},
        {R"({"type": "BoxCollider2D", "size": [1, -2]})", "Probe, field size: must not be negative"},
        {R"({"type": "CircleCollider2D", "radius": -1})", "Probe, field radius: must not be negative"},
        {R"({"type": "CircleCollider2D", "offset": "middle"})", "Probe, field offset: must be [x, y]"},
        {R"({"type": "Animator"})", "Probe, field controller: missing"},
        {R"({"type": "Animator", "controller": "nobody"})",
         "Probe, field controller: unknown animator controller \"nobody\""},
        {R"({"type": "Animator", "controller": {"clips": []}})",
         "Probe, field controller: animator controller: clips must be a non-empty array"},
        {R"({"type": "Animator", "controller": {"clips": [{"name": "idle"}], "triggers": {"isWalking": "walk"}}})",
         "Probe, field controller: animator controller: triggers.isWalking names no clip: 'walk'"},
        {R"({"type": "Animator", "controller": {"clips": [{"name": "idle"}]}, "speed": -1})",
         "Probe, field speed: must not be negative"},
        {R"({"type": "Animator", "controller": {"clips": [{"name": "idle"}]}, "update": "Fixed"})",
         "Probe, field update: must be one of Game, Real"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Without this, a message left by an earlier case could satisfy the check below.
        logs.Clear();
        EXPECT_EQ(Build(c.component), nullptr);
        EXPECT_TRUE(logs.Contains(c.line)) << (logs.Lines().empty() ? "no line" : logs.Lines()[0].text);
        // A plan reads a faulty description at every copy, so each copy reports the fault again.
        const json probe = Probe(c.component);
        std::unique_ptr<PrefabPlan> plan = PrefabPlan::Compile(probe, "$root");
        // Compiling succeeds even for a faulty description; the fault comes out when a copy is
        // built.
        ASSERT_NE(plan, nullptr);
        for (int copy = 0; copy < 2; ++copy) {
            std::vector<std::string> errors;
            BuildFromPlan(*plan, errors);
            // Stops the test here when there are no errors, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(errors.empty()) << "copy " << copy;
            EXPECT_NE(errors.front().find(c.line), std::string::npos) << errors.front();
        }
        // Walking forward by index works because objects leave the list of roots in
        // FlushDestroyed() and not in Destroy(). If they left at once, every second root would be
        // skipped.
        for (std::size_t i = 0; i < world.RootCount(); ++i) world.Destroy(world.Root(i));
        world.FlushDestroyed();
        // Copies made despite their errors are removed too, so each case starts with an empty
        // world.
        EXPECT_EQ(world.RootCount(), 0u);
    }
}

TEST_F(EngineComponentsTest, APlansCopiesAreMadeAsTheDataBuildsThem) {
    std::string error;
    // One case below refers to this controller by name, so it must be registered before any case
    // is built.
    AnimatorControllerLibrary::Add("jump",
                                   AnimatorControllerLibrary::FromJson(json::parse(kJumpController), error));
    // The renderers, the group and the collider come in pairs: a full description shows that given
    // values are carried over, and a bare one shows that a plan leaves the same defaults as the
    // data does. The animator needs a controller, so its pair is a named and an inline one.
    const std::string cases[] = {
        R"({"type": "SpriteRenderer", "sprite": "birds/robin/adult.svg", "color": "#ff000080",
            "sortingLayer": "Stage", "order": 3, "size": [1.5, 2], "pivot": [0.5, 0], "flipX": true,
            "flipY": false, "maskInteraction": "VisibleInsideMask", "drawMode": "Simple", "enabled": false})",
        R"({"type": "SpriteRenderer"})",
        R"({"type": "TextRenderer", "text": "<color=yellow>12</color> <sprite=0>", "fontSize": 0.6,
            "font": "rounded", "alignment": "Left", "verticalAlignment": "Bottom", "inlineSprites": ["ui/coin.svg"],
            "outlineColor": "#102030", "outlineWidth": 0.1, "color": "white", "sortingLayer": "UI", "order": 7})",
        R"({"type": "TextRenderer"})",
        R"({"type": "SortingGroup", "sortingLayer": "FlyingSchool", "order": -4, "enabled": false})",
        R"({"type": "SortingGroup"})",
        R"({"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "enabled": false})",
        R"({"type": "BoxCollider2D"})",
        R"({"type": "Animator", "controller": "jump", "speed": 0.5, "update": "Real"})",
        std::string(R"({"type": "Animator", "controller": )") + kJumpController + "}",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        // Serves as the reference that both copies from the plan are measured against.
        GameObject* fromData = Build(c);
        ASSERT_NE(fromData, nullptr);
        const json probe = Probe(c);
        std::unique_ptr<PrefabPlan> plan = PrefabPlan::Compile(probe, "$root");
        ASSERT_NE(plan, nullptr);
        // The first copy, then one after the plan is known to build cleanly.
        for (int copy = 0; copy < 2; ++copy) {
            std::vector<std::string> errors;
            GameObject* fromPlan = BuildFromPlan(*plan, errors);
            ASSERT_NE(fromPlan, nullptr);
            // The message is evaluated only when the check fails, and then the list has at least
            // one entry, so front() is valid.
            EXPECT_TRUE(errors.empty()) << errors.front();
            // Compares the components' fields as a whole, so a value that the plan drops or
            // changes shows up without a check for each field.
            EXPECT_EQ(test::ComponentFields(*fromPlan), test::ComponentFields(*fromData)) << "copy " << copy;
            // Comes after copy 0 has passed, so copy 1 is built from a plan marked as checked.
            // Both must give equal fields, or marking a plan would change what it builds.
            plan->MarkChecked();
        }
    }
    // The log isn't cleared between cases, so this one check covers all of them.
    EXPECT_TRUE(logs.Lines().empty());
}

}  // namespace
}  // namespace pv
