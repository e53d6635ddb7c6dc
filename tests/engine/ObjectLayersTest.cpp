/*
 * Checks the table that ties object layer numbers to names: filling it from JSON, naming single
 * layers, building bit masks, and setting a layer on a whole tree of objects. The table is shared
 * by the tests, so the fixture resets it after each one, and it captures the log because bad
 * entries are reported there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

class ObjectLayersTest : public ::testing::Test {
protected:
    void TearDown() override { ObjectLayers::ResetToDefaults(); }
    LogCapture log;
};

TEST_F(ObjectLayersTest, NamesFromAnArrayOrAnObject) {
    // The array position is the layer number, so "Ftux" is 3. The bad entry at 4 is logged, but
    // the call still succeeds.
    ASSERT_TRUE(
        ObjectLayers::ConfigureFromJson(nlohmann::json::parse(R"(["Default", null, "", "Ftux", 7])")));
    EXPECT_EQ(ObjectLayers::NameToLayer("Ftux"), 3);
    EXPECT_EQ(ObjectLayers::LayerToName(3), "Ftux");
    EXPECT_EQ(ObjectLayers::LayerToName(1), "");
    EXPECT_TRUE(log.Contains("Object layer 4 name 7 is not a string"));

    // An object replaces the table rather than adding to it.
    ASSERT_TRUE(ObjectLayers::ConfigureFromJson(
        nlohmann::json::parse(R"({"Scrollable": 8, "Stage": 40, "Field": "9"})")));
    EXPECT_EQ(ObjectLayers::NameToLayer("Ftux"), -1);
    EXPECT_EQ(ObjectLayers::NameToLayer("Scrollable"), 8);
    EXPECT_EQ(ObjectLayers::NameToLayer("Stage"), -1);
    EXPECT_TRUE(log.Contains("Object layer 40 out of range"));
    EXPECT_TRUE(log.Contains("'Field' has no whole layer number"));
    // Layer 0 keeps its name although the object does not list it.
    EXPECT_EQ(ObjectLayers::NameToLayer("Default"), 0);

    EXPECT_FALSE(ObjectLayers::ConfigureFromJson(nlohmann::json("Default")));
    EXPECT_EQ(ObjectLayers::NameToLayer("Scrollable"), 8);  // kept
}

TEST_F(ObjectLayersTest, MasksAndNamesAreChecked) {
    ASSERT_TRUE(ObjectLayers::SetName(5, "UI"));
    EXPECT_FALSE(ObjectLayers::SetName(6, "UI"));
    EXPECT_FALSE(ObjectLayers::SetName(32, "Far"));
    // Bits 0 and 5; the unknown name adds no bit.
    EXPECT_EQ(ObjectLayers::GetMask({"Default", "UI", "Nope"}), 0b100001u);
    EXPECT_TRUE(log.Contains("Unknown object layer 'Nope'"));
    EXPECT_EQ(ObjectLayers::MaskOf(31), 0x80000000u);
    EXPECT_EQ(ObjectLayers::MaskOf(-1), 0u);
    // Layers run from 0 to 31, so 32 is outside even the full mask.
    EXPECT_FALSE(ObjectLayers::InMask(32, ObjectLayers::kEverything));
}

TEST_F(ObjectLayersTest, SetLayerRecursivelyReachesHiddenParts) {
    World world;
    GameObject& bird = world.CreateObject("bird");
    GameObject& body = world.CreateObject("body", &bird);
    GameObject& hat = world.CreateObject("hat", &body);
    hat.SetActive(false);
    ObjectLayers::SetLayerRecursively(bird, 9);
    EXPECT_EQ(bird.Layer(), 9);
    EXPECT_EQ(hat.Layer(), 9);
    ObjectLayers::SetLayerRecursively(bird, 40);
    EXPECT_EQ(hat.Layer(), 9);
    // One message for three objects: the number is refused once, not at each object.
    EXPECT_EQ(log.Count("out of range"), 1);
}

}  // namespace
}  // namespace pv
