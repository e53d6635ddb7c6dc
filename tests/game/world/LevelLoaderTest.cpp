/*
 * Tests the level loader on the project's own level and balance files: the world they build, the
 * log line that a damaged copy earns, and the objects made from templates during play. The fixture
 * parses both files into JSON members; tests change them, or copies of them through LoadEdited,
 * and hand them to LevelLoader as text or parsed. Outcomes are read from the returned Result, the
 * fixture's world and the captured log. The loader, layers and resources are reached through
 * static calls, so TearDown resets them before the next test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/ComponentFields.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Prefab.hpp"
#include "engine/Resources.hpp"
#include "engine/SortingLayers.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/World.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv {
namespace {

using nlohmann::json;

// The root directory comes from a macro set at build time. A file that can't be opened gives an
// empty string rather than an error; json::parse in SetUp then throws on it.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest makes a new fixture object for each test, so a test may change level or balance in
// place without affecting the others.
class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level data names components by type, as in "type": "Nest", so the game's types are
        // registered before anything is loaded.
        RegisterGameComponents();
        level = json::parse(ReadSource("data/level.json"));
        balance = json::parse(ReadSource("data/rcDefault.json"));
    }
    // Runs before the members are destroyed, so the engine and its world still exist while the
    // static state is cleared.
    void TearDown() override {
        ResetComponentStatics();
        LevelLoader::Reset();
        SortingLayers::ResetToDefaults();
        ObjectLayers::ResetToDefaults();
        Resources::Reset();
    }

    // Edits copies, so one case can't leak into the next, and passes them through text, which
    // covers parsing too. An edit may replace the whole root: l = "{" makes a JSON string, which
    // dumps as a quoted brace and so parses, but is not an object.
    LevelLoader::Result LoadEdited(const std::function<void(json&, json&)>& edit) {
        json l = level, b = balance;
        edit(l, b);
        return LevelLoader::LoadFromText(world, l.dump(), b.dump());
    }

    // Whatever is not Info counts, so a warning makes this true as well.
    bool AnyErrorLine() const {
        for (const auto& line : logs.Lines())
            if (line.level != LogLevel::Info) return true;
        return false;
    }

    // The world's behaviours reach the running engine (its scheduler, its tasks).
    Engine engine;
    // Binds to the engine's world, so engine must stay declared above it: members are initialised
    // in declaration order.
    World& world = engine.GetWorld();
    json level;
    json balance;
    LogCapture logs;
};

TEST_F(LevelLoaderTest, TheShippedLevelBuildsTheWorldWithTheBalancesCounts) {
    // The real files are served from memory under /shipped, so this test goes through Load and
    // Resources, where most others hand text straight to LoadFromText.
    MemoryFileSystem fs;
    fs.Put("/shipped/level.json", ReadSource("data/level.json"));
    fs.Put("/shipped/rcDefault.json", ReadSource("data/rcDefault.json"));
    Resources::Configure(fs, "/shipped");

    LevelLoader::Result result = LevelLoader::Load(world);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    // The message is evaluated only when the check fails, and then at least one line exists for
    // front() to return.
    EXPECT_FALSE(AnyErrorLine()) << logs.Lines().front().text;
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.root->Name(), "World");

    // The counts the balance prices: 3 locations of 8 stages with 4 nests, 12 bird kinds.
    ASSERT_EQ(LevelLoader::Locations().size(), 3u);
    const auto stages = world.FindAllObjectsOfType<Stage>();
    // Eight in all, not 24: the three locations share the same stage objects.
    ASSERT_EQ(stages.size(), 8u);
    for (const auto& location : LevelLoader::Locations()) {
        EXPECT_EQ(location.stages, 8);
        EXPECT_EQ(location.nestsPerStage, 4);
    }
    EXPECT_EQ(world.FindAllObjectsOfType<Nest>().size(), 32u);
    // 64 places: two groups of four on each of the eight stages.
    EXPECT_EQ(world.FindAllObjectsOfType<QueuePosition>().size(), 8u * (4 + 4));
    EXPECT_EQ(LevelLoader::BirdKinds(), level["birdKinds"].get<std::vector<std::string>>());
    EXPECT_EQ(LevelLoader::BirdKinds().size(), 12u);

    // The references other code reads, stages in stage order.
    const auto referenced = LevelLoader::References("stages");
    ASSERT_EQ(referenced.size(), 8u);
    for (size_t i = 0; i < referenced.size(); ++i)
        EXPECT_EQ(referenced[i]->Name(), "Stage " + std::to_string(i));
    for (const char* camera : {"mainCamera", "scrollCamera", "mainFtuxCamera", "scrollFtuxCamera"}) {
        ASSERT_NE(LevelLoader::Reference(camera), nullptr) << camera;
        EXPECT_NE(LevelLoader::Reference(camera)->GetComponent<Camera>(), nullptr) << camera;
    }
    EXPECT_EQ(LevelLoader::Reference("flyingSchool"), world.FindObject("World/FlyingSchool"));

    // Paths inside a template use start at that use: stage 5's reception and spawner are its own, and
    // a nest's parts are that nest's.
    GameObject* stage5 = world.FindObject("World/Stages/Stage 5");
    ASSERT_NE(stage5, nullptr);
    Stage* stage = stage5->GetComponent<Stage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->index, 5);
    // Each stage has a child called Reception, so comparing with the one found below stage 5 shows
    // that the path was not resolved against another stage.
    EXPECT_EQ(stage->reception.Get(), stage5->FindChild("Reception")->GetComponent<Reception>());
    EXPECT_EQ(stage->manager.Get(), stage5->FindChild("Manager")->GetComponent<StageManager>());
    ASSERT_EQ(stage->nests.size(), 4u);
    GameObject* nest2 = stage5->FindChild("Nests/Nest 2");
    ASSERT_NE(nest2, nullptr);
    EXPECT_EQ(stage->nests[2].Get(), nest2->GetComponent<Nest>());
    EXPECT_EQ(nest2->GetComponent<Nest>()->index, 2);
    EXPECT_EQ(nest2->GetComponent<Nest>()->locked.Get(), nest2->FindChild("Locked"));
    BirdsSpawner* spawner = stage5->FindChild("Reception/Spawner")->GetComponent<BirdsSpawner>();
    EXPECT_EQ(spawner->birdsSpawn.Get(), stage5->FindChild("Reception/Queue/Spawn"));

    // Object layers are passed down: the stages' parts are all on the scroll camera's layer.
    const int scrollable = ObjectLayers::NameToLayer("Scrollable");
    ASSERT_GE(scrollable, 0);
    EXPECT_EQ(nest2->FindChild("Unlocked/Front")->Layer(), scrollable);
    // The school stands outside the stages and stays on layer 0, so the scroll layer has not
    // spread to the whole world.
    EXPECT_EQ(world.FindObject("World/FlyingSchool")->Layer(), 0);
    EXPECT_GE(SortingLayers::Find("FlyingSchool"), 0);

    // Every bird kind can be made during play, named after its kind, on the stage layer, with the
    // triggers the game fires and the jump's call at the moment it leaves the nest.
    for (const std::string& kind : LevelLoader::BirdKinds()) {
        SCOPED_TRACE(kind);
        GameObject* bird = LevelLoader::Instantiate(world, kind, stage5->FindChild("Reception/Queue"));
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->Name(), kind);
        EXPECT_EQ(bird->FindChild("Main/Body/Face Happy")->Layer(), scrollable);
        // The kind fills the sprite path: a robin's body shows birds/robin/adult.svg.
        EXPECT_EQ(bird->FindChild("Main/Body")->GetComponent<SpriteRenderer>()->Sprite(),
                  "birds/" + kind + "/adult.svg");
        // The triggers below mix two spellings, "isWalking" beside "IsJumping", and the controller
        // must know them just as they are written.
        const AnimatorController* adult = bird->FindChild("Main")->GetComponent<Animator>()->Controller();
        ASSERT_NE(adult, nullptr);
        for (const char* trigger :
             {"isWalking", "isFlying", "isSitting", "isIdling", "IsWaitingForJump", "IsJumping"})
            EXPECT_GE(adult->ClipForTrigger(trigger), 0) << trigger;
        // ClipForTrigger gives an index into the controller's clips, checked as not negative in
        // the loop above before it is used here. The size check below in turn protects the access
        // to the first event.
        const auto& jumpEvents = adult->Clip(adult->ClipForTrigger("IsJumping")).Events();
        ASSERT_EQ(jumpEvents.size(), 1u);
        EXPECT_EQ(jumpEvents[0].name, "MoveToBusStop");
        EXPECT_NE(bird->FindChild("Egg")->GetComponent<Animator>()->Controller(), nullptr);
        ASSERT_NE(bird->GetComponent<Bird>(), nullptr);
        EXPECT_EQ(bird->GetComponent<Bird>()->animator.Get(),
                  bird->FindChild("Main")->GetComponent<Animator>());
        EXPECT_EQ(bird->GetComponent<Bird>()->birdName.empty(), false);
    }
    // The nurse is made from a template too, but is not one of the bird kinds looped over above.
    EXPECT_NE(LevelLoader::Instantiate(world, "nurse_bird"), nullptr);
    // An unknown name gives null and a log line, not an exception, so callers have to check the
    // pointer.
    EXPECT_EQ(LevelLoader::Instantiate(world, "dodo"), nullptr);
    EXPECT_TRUE(logs.Contains("[Level] No template \"dodo\""));
}

// Compares two sets in both directions: what the level names against the list items of the
// document. An image added to or dropped from one side alone fails here under its file name.
TEST_F(LevelLoaderTest, EveryImageTheLevelNamesIsListedInTheFormatDocumentAndNoOther) {
    ASSERT_TRUE(LevelLoader::LoadFromText(world, level.dump(), balance.dump()).ok);
    const std::string doc = ReadSource("docs/level-format.md");
    std::set<std::string> listed;
    std::istringstream lines(doc);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string prefix = "- assets/";
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t end = line.find(".svg");
        // Cuts from behind the 9-character prefix to the end of ".svg" and ignores the rest of the
        // line. In "- assets/effects/a.svg" the extension starts at 18, so 18 + 4 - 9 = 13
        // characters remain: "effects/a.svg".
        if (end != std::string::npos) listed.insert(line.substr(prefix.size(), end + 4 - prefix.size()));
    }
    std::set<std::string> named(LevelLoader::ArtFiles().begin(), LevelLoader::ArtFiles().end());
    // Keeps the comparison from passing because both sets are empty.
    EXPECT_GT(named.size(), 100u);
    for (const auto& file : named)
        EXPECT_TRUE(listed.count(file)) << file << " is not in docs/level-format.md";
    for (const auto& file : listed)
        EXPECT_TRUE(named.count(file)) << file << " is listed but the level does not name it";
}

// Each case breaks one thing in a fresh copy and must yield one error, the expected log text, the
// refusal line, an unloaded loader and no world object left over.
TEST_F(LevelLoaderTest, ADamagedLevelGetsOneClearLineAndIsRefusedWhole) {
    // Returns a reference into the edited copy; without the explicit json& the lambda would return
    // a copy and the edit would be lost. A name that isn't found throws, so a renamed child stops
    // the test instead of leaving the level undamaged.
    auto child = [](json& object, const std::string& name) -> json& {
        for (auto& c : object["children"])
            if (c.value("name", "") == name) return c;
        throw std::runtime_error(name);
    };
    // The stage's own components, and the reception's on its child.
    auto stageComponent = [&](json& l, const std::string& type) -> json& {
        // The Reception component sits on the stage's child of that name; other types are looked
        // up on the stage template itself.
        json& stage = l["templates"]["stage"];
        json& holder = type == "Reception" ? child(stage, "Reception") : stage;
        for (auto& c : holder["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error(type);
    };
    // The edit receives the level first and the balance second. The line is the text that the log
    // must contain afterwards.
    struct Case {
        const char* what;
        std::function<void(json&, json&)> edit;
        const char* line;
    };
    // Expected lines point to where the data is written, not to the objects it ends up in. A fault
    // inside a template is reported under templates/..., one on a placed object under World/...,
    // and a fault in the shared bird gives one line although it shows in 13 templates.
    const std::vector<Case> cases = {
        {"not JSON", [](json& l, json&) { l = "{"; }, "[Level] level: must be a JSON object"},
        {"a top-level part missing", [](json& l, json&) { l.erase("templates"); },
         "[Level] level, field templates: missing"},
        {"a required field missing", [&](json& l, json&) { stageComponent(l, "Reception").erase("spawner"); },
         "[Level] templates/stage/Reception, field spawner: missing"},
        {"a field of the shared bird missing",
         [](json& l, json&) { l["templates"]["bird"]["components"][2].erase("birdName"); },
         "[Level] templates/bird, field birdName: missing (found in the 13 templates made from it)"},
        {"a whole number given as text",
         [&](json& l, json&) {
             // The bad value is passed by this use of the nest template, so the line names the
             // use, Nest 2, rather than the template.
             child(child(l["templates"]["stage"], "Nests"), "Nest 2")["params"]["index"] = "two";
         },
         "[Level] templates/stage/Nests/Nest 2, field index: must be a whole number"},
        {"a side that does not exist",
         [&](json& l, json&) {
             // The parameter is called side, but the component field it fills is position, and the
             // line names the field.
             child(child(l["templates"]["stage"], "Nests"), "Nest 1")["params"]["side"] = "Middle";
         },
         "[Level] templates/stage/Nests/Nest 1, field position: must be one of Left/Right"},
        {"an engine field of the wrong type",
         [&](json& l, json&) {
             // This value stands in the nest template itself, so the path starts at templates/nest
             // and not at one of the nests made from it.
             child(child(l["templates"]["nest"], "Unlocked"), "Front")["components"][0]["order"] = "front";
         },
         "[Level] templates/nest/Unlocked/Front, field order: must be a whole number"},
        {"an unknown sorting layer",
         [](json& l, json&) { l["templates"]["bird"]["components"][0]["sortingLayer"] = "Stages"; },
         "[Level] templates/bird, field sortingLayer: unknown sorting layer \"Stages\""},
        {"a misspelt field", [&](json& l, json&) { stageComponent(l, "Stage")["nest"] = json::array(); },
         "[Level] templates/stage, field nest: is not a field of Stage"},
        {"a path to nothing",
         [&](json& l, json&) { stageComponent(l, "Reception")["spawner"] = "Reception/Spawnr"; },
         "[Level] templates/stage/Reception, field spawner: no object at \"Reception/Spawnr\""},
        {"a path to the wrong kind of object",
         [&](json& l, json&) { stageComponent(l, "Stage")["reception"] = "Nests"; },
         "[Level] templates/stage, field reception: \"Nests\" has no Reception"},
        {"an unknown template placed",
         [](json& l, json&) { l["world"]["children"][1]["children"][3]["template"] = "stagee"; },
         "[Level] World/Stages/Stage 3: unknown template \"stagee\""},
        {"an abstract template placed",
         [](json& l, json&) { l["world"]["children"][1]["children"][3]["template"] = "bird"; },
         "[Level] World/Stages/Stage 3: template \"bird\" is abstract"},
        {"an unknown template named by a field",
         [&](json& l, json&) { stageComponent(l, "Stage")["managerBirdPrefab"] = "nurse"; },
         "[Level] templates/stage, field managerBirdPrefab: unknown template \"nurse\""},
        {"a bird kind without a template", [](json& l, json&) { l["birdKinds"].push_back("dodo"); },
         "[Level] birdKinds[12]: no template can be built for \"dodo\""},
        {"a placeholder without a value",
         [](json& l, json&) {
             // Nothing supplies a value for style, so the placeholder can't be filled. The line
             // names the template as a whole, without the path of the child that holds the sprite.
             l["templates"]["coin_burst"]["children"][0]["components"][0]["sprite"] = "effects/${style}.svg";
         },
         "[Level] templates/coin_burst: unknown parameter \"${style}\""},
        {"an unknown object layer", [](json& l, json&) { l["templates"]["stage"]["layer"] = "Scrolable"; },
         "[Level] templates/stage, field layer: unknown object layer \"Scrolable\""},
        {"a stage without nests",
         [&](json& l, json&) { stageComponent(l, "Stage")["nests"] = json::array(); },
         "[Level] templates/stage, field nests: a stage needs at least one nest"},
        {"nests out of index order",
         [&](json& l, json&) {
             // A nest's place in the list must equal its index. Here place 0 holds the nest with
             // index 1, and the loader reports that first mismatch alone, although place 1 is
             // wrong as well.
             stageComponent(l, "Stage")["nests"] = {"Nests/Nest 1", "Nests/Nest 0", "Nests/Nest 2",
                                                    "Nests/Nest 3"};
         },
         "[Level] templates/stage, field nests[0]: the nest there has index 1"},
        {"a reception with one queue place",
         [&](json& l, json&) { stageComponent(l, "Reception")["queuePositions"] = {"Reception/Queue/0"}; },
         "[Level] templates/stage/Reception, field queuePositions: a reception needs at least 2 queue "
         "places"},
        {"two stages with one index",
         [](json& l, json&) { l["world"]["children"][1]["children"][4]["params"]["index"] = 3; },
         "[Level] World/Stages/Stage 4, field index: 3 is used by World/Stages/Stage 3 too"},
        {"a reference to nothing", [](json& l, json&) { l["references"]["flyingSchool"] = "/World/School"; },
         "[Level] references, field flyingSchool: no object at \"/World/School\""},
        {"more stages than the world places", [](json& l, json&) { l["locations"][0]["stages"] = 9; },
         "[Level] locations[0], field stages: 9, but the world places 8 stages"},
        {"a location the balance lacks stages for",
         [](json&, json& b) {
             // The balance stores its tables as JSON inside a string, so the table is parsed,
             // changed and written back as text. Removing the last entry leaves location 1 with 7
             // stages against the level's 8.
             json s = json::parse(b["stages_params"].get<std::string>());
             s[1].erase(s[1].size() - 1);
             b["stages_params"] = s.dump();
         },
         "[Level] locations[1], field stages: 8, but the balance stages_params[1] has 7"},
        {"nests the balance does not price",
         [](json&, json& b) {
             // Drops the entry at position 2 from the prices of stage 2 in location 0, which
             // leaves the two that the line reports.
             json n = json::parse(b["nests_params"].get<std::string>());
             n[0][2]["nestsPrices"].erase(2);
             b["nests_params"] = n.dump();
         },
         "[Level] locations[0], field nestsPerStage: 4, but the balance nests_params[0][2].nestsPrices "
         "prices 2 nests"},
        {"a location the balance does not know",
         [](json& l, json&) { l["locations"].push_back(l["locations"][0]); },
         "[Level] locations: the level has 4 locations, the balance has 3 in stages_params, nests_params, "
         "receptions_params, stage_managers_params, locations_prices"},
        {"too few bird kinds for the draw",
         [](json& l, json&) {
             l["birdKinds"] = {"robin", "wren"};
         },
         "[Level] birdKinds: 2 kinds, but the balance receptions_params[0][0] draws 3 kinds"},
        {"a broken animator controller",
         [](json& l, json&) { l["animatorControllers"]["bird_adult"]["triggers"]["isWalking"] = "stroll"; },
         "[Level] animatorControllers, field bird_adult: animator controller: triggers.isWalking names no "
         "clip"},
        {"a balance without the counts", [](json&, json& b) { b.erase("nests_params"); },
         "[Level] rcDefault, field nests_params: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line logged by an earlier case could satisfy the Contains checks of this
        // one.
        logs.Clear();
        LevelLoader::Result result = LoadEdited(c.edit);
        EXPECT_FALSE(result.ok);
        // One line for the one fault, however many places it shows in.
        EXPECT_EQ(result.errors.size(), 1u)
            << result.errors.size() << " lines, the last: " << result.errors.back();
        EXPECT_TRUE(logs.Contains(c.line)) << (logs.Lines().empty() ? "no line" : logs.Lines().front().text);
        EXPECT_TRUE(logs.Contains("[Level] The level was refused"));
        EXPECT_FALSE(LevelLoader::IsLoaded());
        // Destruction is deferred until the flush, so objects of a refused level could still be
        // found before it.
        world.FlushDestroyed();
        EXPECT_EQ(world.FindObject("World"), nullptr);
    }
}

// Any value anywhere may be of the wrong kind: the loader must answer with lines, never throw.
TEST_F(LevelLoaderTest, AValueOfTheWrongKindAnywhereIsReportedNotThrown) {
    // Holds the location of each value in the level, containers included, gathered once while the
    // level is still whole.
    std::vector<json::json_pointer> paths;
    // A std::function rather than auto, because the lambda calls itself. A value's own path is
    // stored before those of its children, so paths[0] is the root, which the loop below skips by
    // starting at 1.
    std::function<void(const json&, const json::json_pointer&)> collect = [&](const json& v,
                                                                              const json::json_pointer& at) {
        paths.push_back(at);
        if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it) collect(it.value(), at / it.key());
        else if (v.is_array())
            for (size_t i = 0; i < v.size(); ++i) collect(v[i], at / i);
    };
    collect(level, json::json_pointer());
    // Guards the coverage of the loop below: with a stride of 97 from index 1, more than 1000
    // paths mean at least 11 places, namely 1, 98, 195 and so on up to 971.
    ASSERT_GT(paths.size(), 1000u);
    // A fixed spread of places across the whole file, each given three wrong kinds of value. The level
    // is damaged in place and mended after each place, and handed over parsed: the loads are the work.
    for (size_t i = 1; i < paths.size(); i += 97) {
        // A reference into level, so assigning to it damages the document in place. The paths
        // collected earlier remain usable because the original goes back before the next place is
        // visited.
        json& target = level[paths[i]];
        const json original = target;
        for (const json& wrong : {json(3), json("x"), json::array(), json::object()}) {
            // Compares JSON types, and the library keeps signed and unsigned numbers apart: a
            // parsed 5 is unsigned while json(3) is signed, so a whole number in the level is also
            // tried with 3.
            if (original.type() == wrong.type()) continue;
            target = wrong;
            SCOPED_TRACE(paths[i].to_string() + " = " + wrong.dump());
            // Turns an exception into a recorded failure, so the remaining places are still tried.
            try {
                LevelLoader::Result result = LevelLoader::LoadParsed(world, level, balance);
                // A replacement may happen to be acceptable, so success is allowed; a refusal
                // without any error line is not.
                EXPECT_TRUE(result.ok || !result.errors.empty());
                // All these loads share one world, so a level that was accepted after all has to
                // be removed before the next one is built.
                if (result.root != nullptr) world.Destroy(*result.root);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "threw: " << e.what();
            }
            world.FlushDestroyed();
            ResetComponentStatics();
        }
        // Mending must come before the next place: later paths may lead through this value, and
        // the next load should contain a single damaged spot.
        target = original;
    }
}

// After a failed load the static queries must answer as if nothing had been loaded, so a caller
// can't go on making birds from the previous level.
TEST_F(LevelLoaderTest, ARefusalForgetsTheLevelLoadedBefore) {
    ASSERT_TRUE(LevelLoader::LoadFromText(world, level.dump(), balance.dump()).ok);
    EXPECT_TRUE(LevelLoader::Library().Has("robin"));
    logs.Clear();
    // The text breaks off inside an array, so parsing itself fails; this is a different line from
    // the one for valid JSON that isn't an object.
    LevelLoader::Result bad = LevelLoader::LoadFromText(world, "{\"locations\": [", balance.dump());
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(logs.Contains("[Level] level: is not valid JSON"));
    EXPECT_FALSE(LevelLoader::IsLoaded());
    EXPECT_FALSE(LevelLoader::Library().Has("robin"));
    EXPECT_TRUE(LevelLoader::BirdKinds().empty());
    EXPECT_EQ(LevelLoader::Instantiate(world, "robin"), nullptr);

    // The second half covers files that are absent: the file system is empty, so Load fails at
    // reading, before there is any text to parse.
    MemoryFileSystem fs;
    Resources::Configure(fs, "/nothing");
    logs.Clear();
    EXPECT_FALSE(LevelLoader::Load(world).ok);
    EXPECT_TRUE(logs.Contains("level.json: cannot be read"));
}

// Template features the shipped level leans on, in templates added to it and made during play.
// Path of `part` below `root`, "-" for none: where a bird's handles point inside it.
std::string PathBelow(const GameObject* root, const GameObject* part) {
    if (part == nullptr) return "-";
    std::string path;
    // Walks up from the part and puts each name in front: Body gives "/Body", then its parent
    // makes it "/Main/Body", until root is reached.
    for (const GameObject* o = part; o != root; o = o->Parent()) {
        // Running past the topmost object without meeting root means that the handle points into
        // some other object, which would show as a difference between copies.
        if (o == nullptr) return "outside";
        path = "/" + o->Name() + path;
    }
    // An empty path means that part is root itself, since the loop never ran.
    return path.empty() ? "." : path;
}

// Flattens a bird into lines that can be compared as a whole. Handles are written as paths because
// two equal copies have different addresses but the same inner paths. An object without a Bird
// component gets just the lines of its tree.
std::vector<std::string> DescribeBird(GameObject& object) {
    std::vector<std::string> out;
    test::DescribeTree(object, out);
    const Bird* b = object.GetComponent<Bird>();
    if (b == nullptr) return out;
    out.push_back("bird " + b->icon + " " + b->birdName);
    for (const Handle<GameObject>* h : {&b->main, &b->baby, &b->egg, &b->happyFace, &b->neutralFace, &b->hat,
                                        &b->backpack, &b->eggGrowingUpEffect, &b->babyGrowingUpEffect})
        out.push_back(PathBelow(&object, h->Get()));
    // Animator handles point to components, so they are reduced to the object that carries them;
    // an unset one passes null on and becomes "-".
    for (const Handle<Animator>* h : {&b->animator, &b->eggAnimator, &b->babyAnimator})
        out.push_back(PathBelow(&object, h->Get() != nullptr ? &h->Get()->GetGameObject() : nullptr));
    return out;
}

// Birds are made all game long from plans read once and, after the first clean copy, built without the
// field-name checks; every copy must still be the bird its data builds.
TEST_F(LevelLoaderTest, EveryBirdFromItsPlanIsTheBirdItsDataBuilds) {
    ASSERT_TRUE(LevelLoader::LoadFromText(world, level.dump(), balance.dump()).ok);
    std::vector<std::string> kinds = LevelLoader::BirdKinds();
    kinds.push_back("nurse_bird");
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        // The library builds this one straight from the template data, which makes it the
        // yardstick for the copies that LevelLoader::Instantiate builds below.
        GameObject* fromData = LevelLoader::Library().Instantiate(world, kind);
        ASSERT_NE(fromData, nullptr);
        const std::vector<std::string> expected = DescribeBird(*fromData);
        // Three copies, so that both the first build with its checks and the later ones without
        // them are compared.
        for (int copy = 0; copy < 3; ++copy) {
            GameObject* fromPlan = LevelLoader::Instantiate(world, kind);
            ASSERT_NE(fromPlan, nullptr);
            EXPECT_EQ(DescribeBird(*fromPlan), expected) << "copy " << copy;
        }
    }
    EXPECT_FALSE(AnyErrorLine());
}

TEST_F(LevelLoaderTest, TemplateUsesTakeParamsOverridesLayersAndTheirOwnRoots) {
    // The holder passes its own k into the first part's n, so First gets 5 and keeps the default
    // side, while Second sets 7 and Right. The base uses ${look} without giving it a value; that
    // is accepted because base is abstract and fancy, made from it, supplies "gold".
    json extra = json::parse(R"({
      "part": {"name": "Part", "params": {"n": 0, "side": "Left"},
               "components": [{"type": "Nest", "index": "${n}", "position": "${side}", "progressBar": "Bar",
                               "locked": "", "unlocked": "/World/Stages/Stage 1", "tapReminder": "Bar",
                               "purchaseButton": "Bar"},
                              {"type": "SpriteRenderer", "sprite": "parts/p${n}.svg", "order": "${n}"}],
               "children": [{"name": "Bar"}]},
      "holder": {"name": "Holder", "layer": "UI", "params": {"k": 5}, "children": [
                  {"name": "Bar"},
                  {"template": "part", "name": "First", "params": {"n": "${k}"}},
                  {"template": "part", "name": "Second", "position": [2, 3], "params": {"n": 7, "side": "Right"},
                   "override": {"active": false}, "children": [{"name": "Extra", "layer": "Default"}]}]},
      "base": {"name": "Base", "abstract": true,
               "children": [{"name": "Inner", "components": [{"type": "SpriteRenderer", "sprite": "${look}.svg"}]}]},
      "fancy": {"template": "base", "name": "fancy", "params": {"look": "gold"}}
    })");
    for (auto it = extra.begin(); it != extra.end(); ++it) level["templates"][it.key()] = it.value();
    LevelLoader::Result result = LevelLoader::LoadFromText(world, level.dump(), balance.dump());
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());

    GameObject* holder = LevelLoader::Instantiate(world, "holder");
    ASSERT_NE(holder, nullptr);
    // The names First and Second come from the uses and replace the template's own name, Part.
    GameObject* first = holder->FindChild("First");
    GameObject* second = holder->FindChild("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A use's paths start at the use, not at the template that holds it.
    Nest* nest = first->GetComponent<Nest>();
    ASSERT_NE(nest, nullptr);
    // The holder and both uses have a child called Bar, so this fails if the path starts at the
    // wrong object.
    EXPECT_EQ(nest->tapReminder.Get(), first->FindChild("Bar"));
    // An empty path stands for the object that carries the component.
    EXPECT_EQ(nest->locked.Get(), first);
    // A leading slash starts the path at the top of the world instead of at the use.
    EXPECT_EQ(nest->unlocked.Get(), world.FindObject("World/Stages/Stage 1"));
    // Params: passed on from the holder's own, defaults where the use gives none, typed when whole.
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->Sprite(), "parts/p5.svg");
    // A string that is nothing but a placeholder takes the parameter's type, so "${n}" arrives as
    // the number 5; within longer text, as in the sprite name above, it is written out.
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->SortingOrder(), 5);
    EXPECT_EQ(second->GetComponent<SpriteRenderer>()->SortingOrder(), 7);
    // Placement, override and extra children on top of the template.
    EXPECT_EQ(second->GetTransform().LocalPosition(), Vector3(2, 3, 0));
    EXPECT_FALSE(second->ActiveSelf());
    // Children listed by a use are added to the template's, so Bar and Extra are both present.
    EXPECT_NE(second->FindChild("Bar"), nullptr);
    ASSERT_NE(second->FindChild("Extra"), nullptr);
    // Layers pass down until a part names its own.
    const int ui = ObjectLayers::NameToLayer("UI");
    EXPECT_EQ(holder->Layer(), ui);
    // The layer named on the holder reaches Bar two levels down, through First, which names none
    // itself.
    EXPECT_EQ(first->FindChild("Bar")->Layer(), ui);
    EXPECT_EQ(second->FindChild("Extra")->Layer(), 0);
    // An abstract base is only reachable through what is made from it.
    EXPECT_FALSE(LevelLoader::Library().Has("base"));
    GameObject* fancy = LevelLoader::Instantiate(world, "fancy");
    ASSERT_NE(fancy, nullptr);
    EXPECT_EQ(fancy->Name(), "fancy");
    EXPECT_EQ(fancy->FindChild("Inner")->GetComponent<SpriteRenderer>()->Sprite(), "gold.svg");
}

}  // namespace
}  // namespace pv
