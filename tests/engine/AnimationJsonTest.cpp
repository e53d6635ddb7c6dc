/*
 * Checks how animation clips and animator controllers are read from JSON, both when the data is
 * good and when it is refused. Good data is parsed, then sampled or played through an
 * AnimatorSystem, so the tests cover the meaning of the fields as well as their storage. Bad data
 * goes through tables that pair a JSON text with part of the expected message. FromJson reports
 * through its error argument: an empty string means success, and on failure the returned object is
 * empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/AnimatorSystem.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

using nlohmann::json;

TEST(AnimationJsonTest, ClipReadsTracksKeysAndEvents) {
    const json j = json::parse(R"({
        "name": "jump", "loop": false,
        "tracks": [
            {"path": "Body", "property": "position",
             "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.4, "value": [1, 2], "ease": "InQuad"}]},
            {"path": "Body/Wing", "property": "scale", "keys": [{"time": 0, "value": 2}, {"time": 1, "value": [1, 3]}]},
            {"property": "rotation", "keys": [{"time": 0.2, "value": 45}]},
            {"path": "Face", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
            {"path": "Shadow", "property": "position", "keys": [{"time": 0, "value": [0, 0, 1]}]}
        ],
        "events": [{"time": 1.2, "name": "late"}, {"time": 0.6, "name": "MoveToBusStop"}]
    })");
    // Starts non-empty to show that a successful read clears the error left by an earlier one.
    std::string error = "stale";
    AnimationClip clip = AnimationClip::FromJson(j, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(clip.Name(), "jump");
    EXPECT_FALSE(clip.Loop());
    // Without a length the clip lasts to its last key or event.
    EXPECT_FLOAT_EQ(clip.Length(), 1.2f);
    ASSERT_EQ(clip.Tracks().size(), 5u);
    const auto& move = clip.Tracks()[0];
    EXPECT_EQ(move.path, "Body");
    EXPECT_FALSE(move.writesZ);
    // Halfway between the keys at 0 and 0.4, InQuad gives 0.5 * 0.5 = 0.25, so the value is a
    // quarter of (1, 2). The ease is written on the later key and shapes the stretch leading up to
    // it.
    EXPECT_EQ(AnimationClip::Sample(move, Time::ToNanos(0.2)), Vector3(0.25f, 0.5f, 0));
    // Past the last key a track holds that key's value.
    EXPECT_EQ(AnimationClip::Sample(move, Time::ToNanos(3.0)), Vector3(1, 2, 0));
    // A single number for scale sets both x and y.
    EXPECT_EQ(clip.Tracks()[1].keys[0].value, Vector3(2, 2, 0));
    // A track without a path gets the empty one, which addresses the animator's own object.
    EXPECT_EQ(clip.Tracks()[2].path, "");
    // An active track is not blended: it stays at 1 until the next key's time is reached, then
    // drops to 0.
    EXPECT_EQ(AnimationClip::Sample(clip.Tracks()[3], Time::ToNanos(0.49)).x, 1.0f);
    EXPECT_EQ(AnimationClip::Sample(clip.Tracks()[3], Time::ToNanos(0.5)).x, 0.0f);
    // The third number in the position value is what makes a track write depth; the first track,
    // with two numbers, leaves z alone.
    EXPECT_TRUE(clip.Tracks()[4].writesZ);
    ASSERT_EQ(clip.Events().size(), 2u);
    // The JSON lists "late" at 1.2 before this event at 0.6, so reading must sort events by time.
    EXPECT_EQ(clip.Events()[0].name, "MoveToBusStop");
    EXPECT_EQ(clip.Events()[1].name, "late");
}

TEST(AnimationJsonTest, BadClipsAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text is valid JSON, so parsing succeeds and the refusal comes from FromJson. The
    // message names the place by index, as in tracks[0].keys[1] for the second key of the first
    // track.
    const Case cases[] = {
        {R"([])", "clip must be an object"},
        {R"({"length": 1})", "clip name must be a non-empty string"},
        {R"({"name": "a", "length": -1})", "clip 'a': length must be a number of seconds"},
        {R"({"name": "a", "loop": "yes"})", "clip 'a': loop must be true or false"},
        {R"({"name": "a", "tracks": {}})", "clip 'a': tracks must be an array"},
        {R"({"name": "a", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
         "clip 'a': tracks[0].property must be one of"},
        {R"({"name": "a", "tracks": [{"path": 3, "property": "rotation", "keys": []}]})",
         "tracks[0].path must be a string"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": []}]})",
         "tracks[0].keys must be a non-empty"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"value": 1}]}]})",
         "tracks[0].keys[0].time is missing"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"time": "soon", "value": 1}]}]})",
         "tracks[0].keys[0].time must be a number"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}]})",
         "tracks[0].keys[1].time goes back in time"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"time": 0}]}]})",
         "tracks[0].keys[0].value is missing"},
        {R"({"name": "a", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [1]}]}]})",
         "tracks[0].keys[0].value must be an array of 2 or 3 numbers"},
        {R"({"name": "a", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [1, 2]}, {"time": 1, "value": [1, 2, 3]}]}]})",
         "tracks[0].keys[1].value must have as many numbers"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, "2"]}]}]})",
         "value must be a number or an array of 2 numbers"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [1]}]}]})",
         "value must be a number of degrees"},
        {R"({"name": "a", "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].keys[0].value must be true or false"},
        {R"({"name": "a", "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 1, "ease": "Wobbly"}]}]})",
         "tracks[0].keys[0].ease must be the name of an ease"},
        {R"({"name": "a", "events": [{"time": 0.5}]})",
         "clip 'a': events[0].name must be a non-empty string"},
        {R"({"name": "a", "events": [{"time": -2, "name": "x"}]})",
         "clip 'a': events[0].time must be a number"},
        {R"({"name": "a", "length": 1, "events": [{"time": 2, "name": "x"}]})", "lies past the length"},
        {R"({"name": "a", "loop": true})", "clip 'a': a looping clip needs a length above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        AnimationClip clip = AnimationClip::FromJson(json::parse(c.json), error);
        // Looks for a substring, so a case may leave out the start of the message or its end.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused clip comes back without its name or tracks, even when the fault lies in a
        // later field such as events.
        EXPECT_EQ(clip.Name(), "");
        EXPECT_TRUE(clip.Tracks().empty());
    }
}

// A looping default, a one-shot jump with an event halfway through, and a one-shot land that moves
// nothing. Only jump names a follower; the test below relies on these lengths and links.
const char* kBirdController = R"({
    "default": "idle",
    "clips": [
        {"name": "idle", "length": 1, "loop": true,
         "tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 1]}]}]},
        {"name": "jump", "length": 0.5,
         "tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 3]}]}],
         "events": [{"time": 0.25, "name": "MoveToBusStop"}]},
        {"name": "land", "length": 0.5}
    ],
    "triggers": {"isIdling": "idle", "IsJumping": "jump"},
    "next": {"jump": "land"}
})";

TEST(AnimationJsonTest, ControllerFromJsonDrivesAnAnimator) {
    std::string error;
    auto controller = std::make_shared<AnimatorController>(
        AnimatorController::FromJson(json::parse(kBirdController), error));
    ASSERT_EQ(error, "");
    EXPECT_EQ(controller->ClipCount(), 3);
    EXPECT_EQ(controller->DefaultClip(), controller->FindClip("idle"));
    EXPECT_EQ(controller->NextClip(controller->FindClip("jump")), controller->FindClip("land"));
    // "land" has no entry under "next", so it falls back to the default clip.
    EXPECT_EQ(controller->NextClip(controller->FindClip("land")), controller->FindClip("idle"));
    // An unbound trigger gives -1, which is no clip index.
    EXPECT_EQ(controller->ClipForTrigger("isWalking"), -1);

    World world;
    AnimatorSystem system(world);
    Time time;
    GameObject& bird = world.CreateObject("Bird");
    // The name has to match the "Body" path in the clips, since tracks find their parts by name
    // below the animator's object.
    GameObject& body = world.CreateObject("Body", &bird);
    Animator& animator = bird.AddComponent<Animator>(controller);
    int moves = 0;
    animator.AddEventHandler("MoveToBusStop", {}, [&] { ++moves; });
    animator.SetTrigger("IsJumping");
    // From 0 to 0.4 the jump passes its event at 0.25 once, and the body has risen 0.4 / 0.5 of 3,
    // which is 2.4.
    time.BeginFrame(0.4);
    system.Tick(time);
    EXPECT_EQ(moves, 1);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 2.4f, 1e-5f);
    // The total is now 0.8. Jump ended at 0.5, so the remaining 0.3 carries over into land, which
    // lasts 0.5.
    time.BeginFrame(0.4);
    system.Tick(time);
    EXPECT_EQ(animator.CurrentClip(), "land");
    // Land needs 0.2 more to finish, so this frame completes it and goes 0.2 into idle.
    time.BeginFrame(0.4);
    system.Tick(time);
    EXPECT_EQ(animator.CurrentClip(), "idle");
}

TEST(AnimationJsonTest, BadControllersAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A fault inside a clip keeps the clip's own message and gains the controller's prefix, as in
    // "clips[1]: clip 'jump': ...". The other cases cover links between parts: duplicate clip
    // names, and a default, trigger or next entry that names a clip the controller does not have.
    const Case cases[] = {
        {R"("idle")", "animator controller must be an object"},
        {R"({"default": "idle"})", "animator controller: clips must be a non-empty array"},
        {R"({"clips": [{"name": "idle"}, {"name": "jump", "loop": 1}]})",
         "animator controller: clips[1]: clip 'jump': loop must be true or false"},
        {R"({"clips": [{"name": "idle"}, {"name": "idle"}]})", "clips[1]: a second clip named 'idle'"},
        {R"({"clips": [{"name": "idle"}], "default": "sleep"})", "default names no clip: 'sleep'"},
        {R"({"clips": [{"name": "idle"}], "default": 0})", "default must be the name of a clip"},
        {R"({"clips": [{"name": "idle"}], "triggers": ["idle"]})", "triggers must be an object"},
        {R"({"clips": [{"name": "idle"}], "triggers": {"isWalking": "walk"}})",
         "triggers.isWalking names no clip: 'walk'"},
        {R"({"clips": [{"name": "idle"}], "next": {"jump": "idle"}})", "next names no clip: 'jump'"},
        {R"({"clips": [{"name": "idle"}], "next": {"idle": null}})", "next.idle must be the name of a clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        AnimatorController controller = AnimatorController::FromJson(json::parse(c.json), error);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Clips that were read before the fault are dropped too: in the "triggers" and "next"
        // cases "idle" itself is valid, yet the count is 0.
        EXPECT_EQ(controller.ClipCount(), 0);
    }
}

}  // namespace
}  // namespace pv
