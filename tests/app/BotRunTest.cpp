#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
        std::filesystem::temp_directory_path() /
        ("plumvane-bot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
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

}  // namespace
}  // namespace pv
