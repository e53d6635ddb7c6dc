#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimulateOptions.hpp"
#include "game/bot/BotSummary.hpp"

namespace pv {
namespace {

std::string RunGame(const std::string& args, int& exitCode) {
    const std::string command = std::string(PLUMVANE_BINARY) + " " + args + " 2>&1";
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::vector<std::string> SummaryLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary:", 0) == 0) out.push_back(line);
    return out;
}

// The command line's bot ends its run with one summary line a script can read, and a second run
// carries on from the same save.
TEST(BotRun, EndsWithOneSummaryLineAndContinuesTheSave) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumvane-bot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::string args = "--headless --bot --seed 5 --step 0.1 --data-dir " + dir.string();

    int code = -1;
    const std::string first = RunGame(args + " --seconds 120", code);
    ASSERT_EQ(code, 0) << first;
    const std::vector<std::string> lines = SummaryLines(first);
    ASSERT_EQ(lines.size(), 1u) << first;
    const std::optional<BotSummary> summary = BotSummary::Parse(lines.front());
    ASSERT_TRUE(summary) << lines.front();
    EXPECT_EQ(summary->seconds, 120);
    EXPECT_EQ(summary->location, 0);
    EXPECT_GE(summary->stages, 1);
    EXPECT_GT(summary->served, 0);
    EXPECT_LT(first.find(lines.front()), first.find("run: session=1")) << "printed in the quit path";

    const std::string second = RunGame(args + " --seconds 30", code);
    ASSERT_EQ(code, 0) << second;
    const std::vector<std::string> again = SummaryLines(second);
    ASSERT_EQ(again.size(), 1u) << second;
    const std::optional<BotSummary> later = BotSummary::Parse(again.front());
    ASSERT_TRUE(later) << again.front();
    EXPECT_GE(later->stages, summary->stages) << "the second run starts from the first one's save";
    EXPECT_GE(later->rank, summary->rank);

    // Without --bot no summary is printed.
    EXPECT_TRUE(SummaryLines(RunGame("--headless --seconds 1 --data-dir " + dir.string(), code)).empty());
    std::filesystem::remove_all(dir);
}

// An hour of the bot's play leaves in events.jsonl every analytics event that hour can raise, each
// with the parameters its report names; the missions it claimed are in the summary too.
// A coarse headless step plays the game a 60 fps run plays: timers, tweens, countdowns and the player's
// looks carry their remainders, so twenty minutes end with as many birds served and graduated (the
// small spread is the runs' own: two fine steps drift apart as much) and about as many coins.
// One seed's game is chaotic: a tap a frame later sends it down another path, and ten minutes of one
// seed at the two steps differ by up to 10% in birds served. Summed over seeds the paths average out
// (six seeds: the same birds served to the bird), so a step that loses or gains time shows here.
TEST(BotRun, CoarseStepPlaysTheSameTenMinutesAsSixtyFramesASecondOverFourSeeds) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumvane_bot_step_" + std::to_string(getpid()));
    struct Sums {
        int64_t served = 0, graduates = 0, earned = 0, stages = 0;
    };
    auto play = [&](const std::string& step) {
        Sums sums;
        for (int seed = 1; seed <= 4; ++seed) {
            std::filesystem::remove_all(dir);
            int code = -1;
            const std::string output = RunGame("--headless --bot --scratch-data --seed " + std::to_string(seed) +
                                                   " --seconds 600 " + step + " --data-dir " + dir.string(),
                                               code);
            EXPECT_EQ(code, 0);
            const std::vector<std::string> lines = SummaryLines(output);
            EXPECT_EQ(lines.size(), 1u) << output.substr(0, 2000);
            const std::optional<BotSummary> summary =
                lines.empty() ? std::optional<BotSummary>() : BotSummary::Parse(lines.front());
            EXPECT_TRUE(summary) << "seed " << seed;
            if (!summary) continue;
            sums.served += summary->served;
            sums.graduates += summary->graduates;
            sums.earned += summary->earned;
            sums.stages += summary->stages;
        }
        return sums;
    };
    const Sums fine = play("");
    // The simulator's step.
    const Sums coarse = play("--step " + std::to_string(SimulateOptions::DefaultStep));
    std::filesystem::remove_all(dir);
    ASSERT_GT(fine.served, 4 * 250);
    auto near = [](int64_t value, int64_t reference, double share) {
        return std::abs(static_cast<double>(value - reference)) <= share * static_cast<double>(reference);
    };
    EXPECT_TRUE(near(coarse.served, fine.served, 0.02)) << coarse.served << " vs " << fine.served;
    EXPECT_TRUE(near(coarse.graduates, fine.graduates, 0.02)) << coarse.graduates << " vs " << fine.graduates;
    EXPECT_TRUE(near(coarse.earned, fine.earned, 0.1)) << coarse.earned << " vs " << fine.earned;
    EXPECT_LE(std::abs(coarse.stages - fine.stages), 1);
}

TEST(BotRun, AnHourOfPlayReportsItsEventsWithTheirParameters) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumvane-events-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    int code = -1;
    const std::string output =
        RunGame("--headless --bot --seed 5 --step 0.2 --seconds 3600 --data-dir " + dir.string(), code);
    ASSERT_EQ(code, 0) << output;
    const std::vector<std::string> lines = SummaryLines(output);
    ASSERT_EQ(lines.size(), 1u);
    const std::optional<BotSummary> summary = BotSummary::Parse(lines.front());
    ASSERT_TRUE(summary);
    EXPECT_GE(summary->missions, 3) << "the bot starts missions and claims their rewards";

    // Event name (or progression call) to the parameter names and whether each is a text.
    const std::map<std::string, std::map<std::string, bool>> expected = {
        {"birdPurchase", {{"location", false}, {"stage", false}, {"bird", false}}},
        {"nestPurchase", {{"location", false}, {"stageNumber", false}, {"nestNumber", false}}},
        {"stageUnlocked", {{"location", false}, {"stage", false}}},
        {"locRankUp", {{"location", false}, {"rank", false}}},
        {"boosterManagerActivate", {{"location", false}, {"placement", true}}},
        {"globalBoosterActivate", {}},
        {"gameMissionStarted", {{"type", true}}},
        {"gameMissionCompleted", {{"type", true}}},
        {"tutorialStep", {{"step", true}}},
        {"tutorialComplete", {}},
        {"rvImpression", {{"location", true}, {"adReady", false}, {"lastMissionID", false}}},
        {"rvClicked", {{"location", true}, {"adReady", false}, {"lastMissionID", false}}},
        {"rvWatched", {{"location", true}, {"lastMissionID", false}}},
        {"LevelUp", {}},
        {"MissionStarted", {{"CoinBalance", false}}},
        {"MissionComplete", {{"CoinBalance", false}}},
    };
    std::map<std::string, int> seen;
    std::ifstream in(dir / "events.jsonl");
    ASSERT_TRUE(in) << "no events.jsonl in " << dir;
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(line.is_object()) << text;
        const std::string name = line.contains("event") ? line["event"].get<std::string>()
                                                        : line.value("progression", std::string());
        ++seen[name];
        const auto want = expected.find(name);
        if (want == expected.end()) continue;
        const nlohmann::json& parameters = line["parameters"];
        EXPECT_EQ(parameters.size(), want->second.size()) << text;
        for (const auto& [parameter, isText] : want->second) {
            ASSERT_TRUE(parameters.contains(parameter)) << parameter << " in " << text;
            EXPECT_EQ(parameters[parameter].is_string(), isText) << text;
        }
        if (name == "gameMissionStarted" || name == "gameMissionCompleted") {
            const std::string type = parameters["type"];
            EXPECT_TRUE(type == "purchase_birds" || type == "rank_up" || type == "school_upgrades" ||
                        type == "stages_unlock")
                << text;
        }
        if (name == "boosterManagerActivate") {
            EXPECT_TRUE(parameters["placement"] == "Stage" || parameters["placement"] == "FlyingSchool")
                << text;
        }
        if (name == "LevelUp") {
            EXPECT_TRUE(line["level"].is_number_integer()) << text;
        }
        if (name == "birdPurchase") {
            EXPECT_EQ(parameters["bird"], 1) << "the first kind of a desk";
        }
    }
    for (const auto& [name, parameters] : expected) EXPECT_GT(seen[name], 0) << name << " was never reported";
    EXPECT_EQ(seen["gameMissionCompleted"], summary->missions);
    EXPECT_EQ(seen["tutorialComplete"], 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pv
