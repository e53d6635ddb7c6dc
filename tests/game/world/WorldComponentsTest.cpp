/*
 * Checks that level data turns into working stage components: broken descriptions must give errors
 * that name the object and the field, a correct stage must come out with its references resolved,
 * and the shipped level must run. The first two tests build through the prefab library, objects
 * first and fix-ups second. The last one goes through LevelLoader, points the components' static
 * bird catalogue at the level's own, and only then starts the game and unlocks a stage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "WorldFixture.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

using json = nlohmann::json;

class WorldComponentsTest : public WorldFixture {
protected:
    // The problems of building one description, as one text.
    std::string Problems(const json& description) {
        // Uses its own context instead of the fixture's Build, because Build turns each error into
        // a test failure while here the errors are the result.
        BuildContext ctx(engine->GetWorld(), library.get());
        library->Build(description, nullptr, ctx);
        // The errors are read only after the fix-ups, so that whatever these report is in the text
        // too.
        ctx.RunFixUps();
        std::string all;
        for (const auto& e : ctx.Errors()) all += e + "\n";
        return all;
    }
};

TEST_F(WorldComponentsTest, BadFieldsNameTheObjectAndTheField) {
    struct Case {
        json description;
        const char* fragment;
    };
    // The misspelled lokced is deliberate: an unknown key must be reported, while the case after
    // it spells the field correctly but points at an object that does not exist. The last case
    // lists Q twice to give the two places that the case before it lacks.
    const Case cases[] = {
        {{{"name", "N"}, {"components", {{{"type", "Nest"}, {"index", 1}, {"position", "Middle"}}}}},
         "N, field position: must be \"Left\" or \"Right\", not \"Middle\""},
        {{{"name", "N"}, {"components", {{{"type", "Nest"}, {"position", "Left"}}}}}, "N, field index"},
        {{{"name", "N"},
          {"components", {{{"type", "Nest"}, {"index", 1}, {"position", "Left"}, {"lokced", "X"}}}}},
         "N, field lokced"},
        {{{"name", "N"},
          {"components", {{{"type", "Nest"}, {"index", 1}, {"position", "Left"}, {"locked", "X"}}}}},
         "N, field locked: no object at \"X\""},
        {{{"name", "S"},
          {"components",
           {{{"type", "Stage"},
             {"index", 0},
             {"reception", "Desk"},
             {"manager", "Desk"},
             {"busStopPositions", json::array()},
             {"nests", json::array()}}}},
          {"children", {{{"name", "Desk"}}}}},
         "S, field reception: \"Desk\" has no component of the kind this field needs"},
        {{{"name", "R"},
          {"components",
           {{{"type", "Reception"},
             {"queuePositions", {"Q"}},
             {"spawner", ""},
             {"sprites", {{"one", "a.svg"}}}}}},
          {"children", {{{"name", "Q"}, {"components", {{{"type", "QueuePosition"}}}}}}}},
         "R, field queuePositions: needs at least two places"},
        {{{"name", "R"},
          {"components",
           {{{"type", "Reception"}, {"queuePositions", {"Q", "Q"}}, {"spawner", ""}, {"sprites", 3}}}},
          {"children", {{{"name", "Q"}, {"components", {{{"type", "QueuePosition"}}}}}}}},
         "R, field sprites: must be an object from level to image name"},
    };
    for (const Case& c : cases) {
        // Only the fragment has to occur, so further errors from the same description do no harm.
        // The streamed message is evaluated on failure only, so a passing case is built once.
        EXPECT_NE(Problems(c.description).find(c.fragment), std::string::npos)
            << "wanted: " << c.fragment << "\ngot:\n"
            << Problems(c.description);
    }
}

TEST_F(WorldComponentsTest, TheStageDescriptionResolvesEveryPart) {
    Stage& built = BuildStage(0);
    EXPECT_EQ(built.nests.size(), 4u);
    EXPECT_EQ(built.busStopPositions.size(), 3u);
    // StageJson puts nests 0 and 1 on the left, so nest 2 is the first on the right.
    EXPECT_EQ(nest(2).position, NestPosition::Right);
    EXPECT_EQ(reception().queuePositions.size(), 4u);
    // The description has the text key "3"; the component holds it as the number 3.
    EXPECT_EQ(reception().sprites.at(3), "desk_3.svg");
    EXPECT_EQ(spawner().reception.Get(), &reception());
    EXPECT_EQ(manager().GetStage(), &built);
    EXPECT_EQ(built.managerBirdPrefab, "robin");
}

// A file that cannot be opened gives an empty string, with no failure raised here.
std::string ReadFile(const char* name) {
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped level made by the game's builders: its first stage takes its first bird.
TEST_F(WorldComponentsTest, TheShippedLevelBuildsAndItsFirstStageWorks) {
    LevelLoader::Result result =
        LevelLoader::LoadFromText(engine->GetWorld(), ReadFile("level.json"), ReadFile("rcDefault.json"));
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    std::unique_ptr<BirdsModule> catalogue = BirdsModule::FromLevel();
    catalogue->Initialize();
    EXPECT_EQ(catalogue->Kinds().size(), LevelLoader::BirdKinds().size());
    Stage::_birdsModule = Nest::_birdsModule = Reception::_birdsModule = BirdsSpawner::_birdsModule =
        catalogue.get();

    // The loader does not fill the fixture's stage list, so stage() cannot be used and the stage
    // is looked up in the world.
    std::vector<Stage*> placed = engine->GetWorld().FindAllObjectsOfType<Stage>();
    ASSERT_FALSE(placed.empty());
    Stage& first = *placed.front();
    StartGame();
    // The nurse must exist once the hooks have run, while the stage has not been unlocked yet.
    ASSERT_NE(first.Nurse(), nullptr);
    first.Unlock();
    first.reception->UnlockBird(catalogue->Kinds().front());
    Run(15);
    const QueuePosition* front = first.reception->queuePositions.front().Get();
    ASSERT_NE(front->AssignedBird(), nullptr);
    EXPECT_TRUE(front->Arrived());
    EXPECT_TRUE(first.reception->CanStart());
    // A single log line with this tag fails the test, even if the parent arrived as it should.
    EXPECT_FALSE(log.Contains("[Bird]"));
    LevelLoader::Reset();
}

}  // namespace
}  // namespace pv::test
