/*
 * Checks the static table of sorting layer names and the sprite renderers that take their order
 * from it. The table is shared by the whole process, so the fixture restores the defaults after a
 * test has replaced it. The log is captured from the fixture's construction on, which lets a test
 * check the warnings next to the resulting order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

class SortingLayersTest : public ::testing::Test {
protected:
    void TearDown() override { SortingLayers::ResetToDefaults(); }
    LogCapture log;
};

TEST_F(SortingLayersTest, ConfigureDropsBadNamesAndKeepsDefault) {
    // Five names go in and four come out: the empty one and the second 'Back' are dropped, and the
    // missing 'Default' is put in front, which leaves 'Front' at index 3.
    SortingLayers::Configure({"Back", "", "Stage", "Back", "Front"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Back", "Stage", "Front"}));
    EXPECT_TRUE(log.Contains("Empty sorting layer"));
    EXPECT_TRUE(log.Contains("'Back' listed twice"));
    EXPECT_TRUE(log.Contains("lack 'Default'"));
    EXPECT_EQ(SortingLayers::Find("Front"), 3);
    EXPECT_EQ(SortingLayers::Find("Overlay"), -1);
}

TEST_F(SortingLayersTest, JsonOtherThanAnArrayOfNamesKeepsTheTable) {
    const auto before = SortingLayers::Names();
    EXPECT_FALSE(SortingLayers::ConfigureFromJson(nlohmann::json::parse(R"({"Stage": 1})")));
    // One entry that is not a string rejects the whole array.
    EXPECT_FALSE(SortingLayers::ConfigureFromJson(nlohmann::json::parse(R"(["Default", 3])")));
    EXPECT_EQ(SortingLayers::Names(), before);
    EXPECT_EQ(log.Count("keeping the current table"), 2);
    EXPECT_TRUE(SortingLayers::ConfigureFromJson(nlohmann::json::parse(R"(["Default", "Stage"])")));
    EXPECT_EQ(SortingLayers::Find("Stage"), 1);
}

TEST_F(SortingLayersTest, RenderersFollowTheTableAndSortUnknownNamesAsDefault) {
    World world;
    auto& stage = world.CreateObject("stage").AddComponent<SpriteRenderer>();
    auto& odd = world.CreateObject("odd").AddComponent<SpriteRenderer>();
    stage.SetSortingLayerName("Stage");
    odd.SetSortingLayerName("Later");
    EXPECT_TRUE(log.Contains("Unknown sorting layer 'Later' on 'odd'"));
    EXPECT_EQ(stage.SortingLayerOrder(), SortingLayers::Find("Stage"));
    EXPECT_EQ(odd.SortingLayerOrder(), SortingLayers::Find("Default"));
    // Loading the table after the renderers were made moves them to their places.
    SortingLayers::Configure({"Stage", "Default", "Later"});
    EXPECT_EQ(stage.SortingLayerOrder(), 0);
    // The renderer kept the name 'Later' while it was unknown, so it moves to index 2 without
    // being set again.
    EXPECT_EQ(odd.SortingLayerOrder(), 2);
    EXPECT_EQ(odd.SortingLayerName(), "Later");
}

}  // namespace
}  // namespace pv
