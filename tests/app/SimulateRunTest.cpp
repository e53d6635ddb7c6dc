// plumvane simulate end to end: the games it plays, the report folder it writes, and what it says
// about bad command lines, folders and balance files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "support/GameProcess.hpp"

namespace pv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as an empty string, so the searches for expected text in it
// fail instead of crashing.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// True only when the import succeeds, so the plots are demanded just where they can be drawn.
bool MatplotlibThere() { return std::system("/usr/bin/python3 -c 'import matplotlib' 2>/dev/null") == 0; }

class SimulateRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id is enough here: the tests of one process run one after another, and each
        // clears the folder first.
        root = fs::temp_directory_path() / ("plumvane-simulate-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        out = (root / "report").string();
    }
    void TearDown() override { fs::remove_all(root); }
    int Simulate(std::vector<std::string> args) {
        // Callers pass only the options. The exit code is returned and the printed text is left in
        // `output`, which the assertions print when they fail.
        args.insert(args.begin(), "simulate");
        return GameProcess::Run(args, output, 300);
    }
    // The shipped balance with every match of `pattern` replaced.
    std::string Changed(const std::string& name, const std::string& pattern, const std::string& with) {
        // The pattern runs over the raw file, where the balance values are JSON text inside JSON
        // strings. Their quotes are therefore written \" and a pattern has to match the backslash
        // too. A pattern that matches nothing gives an unchanged copy and no error.
        const std::string shipped = Read(fs::path(PLUMVANE_SOURCE_DIR) / "data" / "rcDefault.json");
        const fs::path file = root / name;
        Write(file, std::regex_replace(shipped, std::regex(pattern), with));
        return file.string();
    }
    // With no report on disk the text is empty and the parse throws, which fails the test.
    json Report() { return json::parse(Read(fs::path(out) / "report.json")); }

    fs::path root;
    std::string out;
    std::string output;
};

TEST_F(SimulateRun, ComparesTwoBalancesSeedBySeedInOneReport) {
    // Stage 2 at twice its price: the second balance reaches it later.
    const std::string dearer = Changed("dearer.json", R"(\\"coinsPrice\\": 240,)", R"(\"coinsPrice\": 480,)");
    const std::string shipped = (fs::path(PLUMVANE_SOURCE_DIR) / "data" / "rcDefault.json").string();
    ASSERT_EQ(Simulate({"--hours", "0.1", "--seeds", "2", "--compare", shipped, dearer, "--out", out}), 0)
        << output;
    EXPECT_NE(output.find("First rank-up"), std::string::npos) << output;
    const json report = Report();
    ASSERT_EQ(report["runs"].size(), 2u);
    // The minute at which each balance first buys stage 2; zero means not found yet.
    double stage2[2] = {0, 0};
    for (int r = 0; r < 2; ++r) {
        const json& run = report["runs"][r];
        EXPECT_TRUE(run["problems"].empty()) << run["problems"].dump();
        ASSERT_EQ(run["games"].size(), 2u);
        for (const json& game : run["games"]) {
            const json& record = game["record"];
            EXPECT_EQ(game["status"], 0);
            // 0.1 hours are six game minutes.
            EXPECT_EQ(record["samples"].size(), 6u);  // once a game minute
            EXPECT_GT(record["samples"].back()["earned"].get<double>(), 100);
            // Targets count from zero, so 1 is stage 2. The zero test keeps the first purchase
            // found, taken from the first game that made one.
            for (const json& p : record["purchases"])
                if (p["kind"] == "unlock_stage" && p["target"] == 1 && stage2[r] == 0) {
                    stage2[r] = p["minute"].get<double>();
                    EXPECT_EQ(p["price"].get<double>(), r == 0 ? 240 : 480);
                }
        }
        // Every bird is somewhere: the shares add up to one.
        double shares = 0;
        for (const auto& share : run["placeShares"].items()) shares += share.value().get<double>();
        EXPECT_NEAR(shares, 1, 1e-9);
        EXPECT_FALSE(run["longestGaps"].empty());
        EXPECT_EQ(run["milestones"][0]["id"], "first_rank_up");
        EXPECT_TRUE(run["milestones"][0]["median"].is_number());
        // The hire the tutorial's hand leads to, at about three minutes, is a purchase like any other.
        EXPECT_EQ(run["milestones"][1]["id"], "first_manager");
        EXPECT_TRUE(run["milestones"][1]["median"].is_number()) << run["milestones"][1].dump();
    }
    // Zero would mean the purchase was never seen, and the comparison below would then pass for
    // any later time.
    EXPECT_GT(stage2[0], 0);
    EXPECT_GT(stage2[1], stage2[0]);
    // The shipped file was not touched; the page shows both columns and, with matplotlib, the plots.
    EXPECT_EQ(Read(shipped).find("\\\"coinsPrice\\\": 480,"), std::string::npos);
    const std::string page = Read(fs::path(out) / "report.html");
    EXPECT_NE(page.find("A: rcDefault.json"), std::string::npos);
    EXPECT_NE(page.find("B: dearer.json"), std::string::npos);
    if (MatplotlibThere())
        for (const char* plot : {"income.png", "ranks.png", "purchases.png", "gaps.png", "bottleneck.png"}) {
            EXPECT_TRUE(fs::exists(fs::path(out) / plot)) << plot << "\n" << output;
            EXPECT_NE(page.find(plot), std::string::npos);
        }
}

TEST_F(SimulateRun, ACasualPlayerComesBackAfterHoursAndMeetsTheOfflineBonus) {
    // Sessions at 0 and 3 hours of the device's clock: 5 minutes, then 6 seconds.
    ASSERT_EQ(Simulate({"--player", "casual", "--hours", "3.0017", "--seeds", "1", "--out", out}), 0)
        << output;
    // 3.0017 hours are 10806 s, so the session that starts at 10800 s has 6 s left. That makes 5.1
    // minutes of play on a clock that moved 180.1 minutes.
    const json record = Report()["runs"][0]["games"][0]["record"];
    EXPECT_EQ(record["player"], "casual");
    EXPECT_NEAR(record["minutes"].get<double>(), 5.1, 0.01);
    EXPECT_NEAR(record["clockMinutes"].get<double>(), 180.1, 0.01);
    const json& last = record["samples"].back();
    // The 6 s of the second session do not reach another full minute, so the last sample is still
    // the first session's.
    EXPECT_EQ(last["minute"], 5);
    EXPECT_NEAR(last["clock"].get<double>(), 5, 0.01);  // sampled just before the phone went away
    const std::string log = Read(fs::path(out) / "runs" / "seed-1.log");
    // From minute 5 to minute 180 are 175 minutes, or 2.92 hours.
    EXPECT_NE(log.find("[Offline Bonus] Hours since last sessions: 2.92"), std::string::npos);
}

TEST_F(SimulateRun, BadCommandLinesAndFoldersGetOneClearMessage) {
    // A plain file where the report's parent folder should be: no folder can be made beneath it,
    // whatever the user's rights.
    Write(root / "a-file", "");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--hours", "0"}, "--hours 0 plays nothing"},
        {{"--seeds", "0"}, "--seeds 0 runs nothing"},
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"--hours", "0.01", "--out", (root / "a-file" / "report").string()},
         "cannot write the report folder"},
    };
    for (const Case& c : cases) {
        // A refused command line or folder ends with 2; a balance that cannot play, in the next
        // test, ends with 1.
        EXPECT_EQ(Simulate(c.args), 2) << output;
        EXPECT_NE(output.find("plumvane simulate: " + c.message), std::string::npos) << output;
    }
}

TEST_F(SimulateRun, ABalanceThatCannotPlayIsNamedAndTheReportStillWritten) {
    struct Case {
        std::string balance;
        std::vector<std::string> said;
    };
    // The closing brace stands where a value belongs, at column 26 of the second line.
    Write(root / "broken.json", "{\"nests_max_level\": 50,\n  \"reception_max_level\": }\n");
    // The first text of each case must also appear among the report's problems, the others only in
    // the output. In the last case $1 puts Service or School back into the name, so both profits
    // become 0.
    const Case cases[] = {
        {(root / "broken.json").string(), {"broken.json is not valid JSON at line 2, column 26"}},
        {(root / "missing.json").string(), {"cannot read the balance", "there is no such file"}},
        // Nobody pays anything: the run stops where it stalled and says which value to look at.
        {Changed("unpaid.json", R"(\\"base(Service|School)Profit\\": [0-9.]+)", R"(\"base$1Profit\": 0)"),
         {"a profit of 0 earns nothing", "the economy stalled at minute 1",
          "receptions_params baseServiceProfit"}},
    };
    for (const Case& c : cases) {
        // A report left by the case before would hide a run that wrote none.
        fs::remove_all(out);
        EXPECT_EQ(Simulate({"--hours", "0.4", "--seeds", "1", "--balance", c.balance, "--out", out}), 1)
            << output;
        for (const std::string& said : c.said)
            EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
        const json report = Report();
        // dump() escapes quotes, so a first text that contained one would not be found here.
        const std::string problems = report["runs"][0]["problems"].dump();
        EXPECT_NE(problems.find(c.said[0]), std::string::npos) << problems;
        EXPECT_NE(Read(fs::path(out) / "report.html").find("Problems with"), std::string::npos);
    }
    // The stalled game ended early, with what it had played in its record.
    const json stalled = Report()["runs"][0]["games"][0]["record"];
    // The report on disk is that of the last case, so the unpaid balance has to stay last in the
    // list.
    EXPECT_TRUE(stalled["stall"].is_string());
    // The 0.4 hours asked for are 24 minutes; fewer means the game stopped by itself.
    EXPECT_LT(stalled["minutes"].get<double>(), 24);
    EXPECT_GE(stalled["samples"].size(), 10u);
}

TEST_F(SimulateRun, WithoutMatplotlibTheTablesAreWrittenAndOneLineSaysWhy) {
    // Debian's Python without its site packages: the same interpreter, no matplotlib.
    const fs::path python = root / "python-without-site";
    // -S leaves the site packages out, and "$@" hands every argument on unchanged. The file is
    // written without the right to execute, which the chmod adds.
    Write(python, "#!/bin/sh\nexec /usr/bin/python3 -S \"$@\"\n");
    ::chmod(python.c_str(), 0755);
    ::setenv("PLUMVANE_PYTHON", python.c_str(), 1);
    // The code is kept and checked only after the variable is unset again, so a failed check
    // cannot leave it set for later tests.
    const int code = Simulate({"--hours", "0.02", "--seeds", "1", "--out", out});
    ::unsetenv("PLUMVANE_PYTHON");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("simulate: no plots: matplotlib is not installed"), std::string::npos) << output;
    const std::string page = Read(fs::path(out) / "report.html");
    EXPECT_NE(page.find("no plots: matplotlib is not installed"), std::string::npos);
    EXPECT_NE(page.find("Pacing milestones"), std::string::npos);
    // The page must not point at pictures that were never drawn.
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(out) / "income.png"));
    EXPECT_TRUE(Report()["runs"][0]["games"][0]["record"].is_object());
}

}  // namespace
}  // namespace pv
