/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its printed
 * text and the files it leaves. Each test works in its own temporary folder, which holds its
 * scripts, saves and pictures and is removed afterwards. RunGame joins both output streams into
 * one string, and the tests search that string for log lines. Two tests open a window through
 * SDL's offscreen driver and skip themselves where no window can be opened.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pv {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when no pipe could be opened or the command did not exit normally, so it cannot be
    // mistaken for one of the game's own codes.
    int exitCode = -1;
    std::string output;
};

// `env` goes before the binary: "SDL_VIDEODRIVER=offscreen".
RunResult RunGame(const std::string& env, const std::string& args) {
    RunResult result;
    // The shell takes `env` as assignments for this one command and splits `args` at spaces, so
    // paths in them must hold none. 2>&1 sends the error messages down the same pipe.
    std::string command = env + " " + std::string(PLUMVANE_BINARY) + " " + args + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // The loop above ends only when the child's side of the pipe is closed, so the text is
    // complete here. pclose returns a wait status, not an exit code, which is why the macros take
    // it apart.
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A PNG's width and height, from its header; 0x0 when it is not one.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // A missing file or one shorter than 24 bytes fails the read and counts as no PNG.
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG stores numbers with the high byte first; the width starts at byte 16 and the height at
    // byte 20. The bytes 0, 0, 1, 104 give 256 + 104 = 360.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time apart. The
        // folder is still cleared first, since an id can come round again after a run that never
        // reached TearDown.
        dir = fs::temp_directory_path() /
              ("plumvane-scripted-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the game is started.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    fs::path dir;
};

TEST_F(ScriptedRunTest, HeadlessRunsTakeScreenshotsAndFollowTheScript) {
    const std::string script = Write("demo.txt",
                                     "# pause and resume once the game is ready\n"
                                     "at 0.5 tap 540 960\n"
                                     "at 2 pause\n"
                                     "at 2.5 resume\n");
    const std::string shot = (dir / "a.png").string(), late = (dir / "late.png").string();
    // Each --at belongs to the --screenshot before it. The second one, at 9 s, lies past the end
    // of a 3 s run: it must be reported as not taken, yet the exit code stays 0.
    RunResult r =
        RunGame("", "--headless --seconds 3 --seed 1 --screen 360x640 " + DataDir() + " --script " + script +
                        " --screenshot " + shot + " --at 1 --screenshot " + late + " --at 9");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(PngSize(shot), std::make_pair(360, 640)) << "the screen's size";
    EXPECT_NE(r.output.find("[Screenshot] " + shot + " at 1.00 s"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(late + " at 9.00 s was not taken: the run ended at 3.00 s"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(late));
    // The scripted pause leaves the game the way a phone's pause does: exit recorded, save written.
    size_t exits = 0;
    // Each search starts one character past the last hit, so every occurrence is counted once.
    for (size_t at = r.output.find("Exit date:"); at != std::string::npos;
         at = r.output.find("Exit date:", at + 1))
        ++exits;
    EXPECT_EQ(exits, 2u) << "once at the pause, once at the quit\n" << r.output;
}

TEST_F(ScriptedRunTest, ABadScriptRefusesToStart) {
    const std::string script = Write("bad.txt", "at 1 tap 10 10\nat 2 jump\nat x back\n");
    RunResult r = RunGame("", "--headless --seconds 1 " + DataDir() + " --script " + script);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2: unknown command 'jump'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 3: the time is a number"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[Game Core]"), std::string::npos) << "nothing started";
    // The save would be this file, so its absence shows that the script is checked before any save
    // is written.
    EXPECT_FALSE(fs::exists(dir / "data" / "plumvane"));

    RunResult missing =
        RunGame("", "--headless --seconds 1 " + DataDir() + " --script " + (dir / "none.txt").string());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
}

TEST_F(ScriptedRunTest, AWindowDrawsOffScreenWithTheOffscreenDriver) {
    const std::string shot = (dir / "window.png").string();
    RunResult r = RunGame("SDL_VIDEODRIVER=offscreen",
                          "--seconds 1.5 --seed 1 " + DataDir() + " --screenshot " + shot + " --at 1");
    // Exit code 1 alone is not enough to skip: without the window message it is a real failure and
    // the assertion below reports it.
    if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no video driver starts, not even offscreen: " << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[Render] First frame after "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("game_seconds=1.5"), std::string::npos) << "ends through the quit path\n"
                                                                    << r.output;
    EXPECT_NE(r.output.find("Exit date:"), std::string::npos) << r.output;
    // No --screen is passed, so this is the size the game takes by itself.
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

// Time away as a script acts it out: the bot plays the first minutes (which completes the step that
// unlocks the offer), then the app is paused, the device clock jumps and the app comes back. Each
// return checks the reward: hours away capped at 8, the whole threshold at the cap, nothing after the
// clock went back.
TEST_F(ScriptedRunTest, OfflineEarningsFollowTheHoursAwayThroughClockJumps) {
    // Each pause lasts 0.4 s of game time plus the clock's jump: 600.4 s is 0.17 hours. The jump
    // of 100000 s is almost 28 hours and runs into the cap of 8. The last one sets the clock back
    // an hour, so the time away is negative and earns nothing.
    const std::string script = Write("away.txt",
                                     "at 150 pause\nat 150.2 clock +600\nat 150.4 resume\n"
                                     "at 160 pause\nat 160.2 clock +7200\nat 160.4 resume\n"
                                     "at 170 pause\nat 170.2 clock +100000\nat 170.4 resume\n"
                                     "at 180 pause\nat 180.2 clock -3600\nat 180.4 resume\n");
    RunResult r = RunGame("", "--headless --bot --seed 5 --step 0.1 --seconds 185 " + DataDir() + " --script " + script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Each check: "Can claim", "Last visited", "Hours since last sessions", "Reward: short (Max possible:
    // short)", "Reward: plain"; an offer adds the window's own reading of the reward after them.
    std::vector<std::vector<std::string>> checks;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        // A "Can claim" line opens a new check and the bonus lines after it join that check; bonus
        // lines before the first one are dropped. 16 is the length of the prefix with its space.
        if (line.rfind("[Offline Bonus] Can claim: ", 0) == 0) checks.emplace_back();
        if (!checks.empty() && line.rfind("[Offline Bonus] ", 0) == 0) checks.back().push_back(line.substr(16));
    }
    ASSERT_GE(checks.size(), 4u) << r.output;
    // The scripted returns are the last four checks, in the script's order, so earlier ones are
    // cut off.
    checks.erase(checks.begin(), checks.end() - 4);
    const struct {
        const char* claim;
        const char* hours;
        double fraction;  // of the cap
    } expected[] = {{"True", "0.17 (2.08%)", 600.4 / 3600 / 8},
                    {"True", "2.00 (25.00%)", 7200.4 / 3600 / 8},
                    {"True", "8.00 (100.00%)", 1},
                    {"False", "-1.00 (-12.50%)", 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string>& c = checks[static_cast<size_t>(i)];
        ASSERT_GE(c.size(), 5u);
        EXPECT_EQ(c[0], std::string("Can claim: ") + expected[i].claim);
        EXPECT_EQ(c[2], std::string("Hours since last sessions: ") + expected[i].hours);
        // 15 is the length of "(Max possible: ". stod stops at the first character that cannot
        // belong to the number, so the closing bracket does no harm.
        const double max = std::stod(c[3].substr(c[3].find("(Max possible: ") + 15));
        const double reward = std::stod(c[4].substr(std::string("Reward: ").size()));
        EXPECT_GT(max, 1);
        // The maximum is read from the log's short form, so the reward only has to agree within a
        // thousandth of it. For 2.00 hours away that is a quarter of the maximum.
        EXPECT_NEAR(reward, max * expected[i].fraction, max * 0.001) << c[3];
        EXPECT_LE(reward, max);
    }
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(r.output.find("rror"), std::string::npos) << "nothing breaks";
}

// Sound in the window: SDL's disk driver writes what would be heard. A minute of the bot's play is
// not silent; with the sound switch off in the save it is.
TEST_F(ScriptedRunTest, AWindowPlaysTheGamesSoundUnlessTheSwitchIsOff) {
    // Returns how many samples were written and how many of them are not zero. A skip is passed
    // out through the flag, because GTEST_SKIP returns from the function it stands in and cannot
    // be used in a lambda with a result.
    auto audible = [this](bool enabled, bool& skipped) {
        // Each run has its own save folder and sound file, so the switch in one save cannot reach
        // the other run.
        const fs::path data = dir / (enabled ? "on" : "off");
        const fs::path audio = dir / (enabled ? "on.raw" : "off.raw");
        fs::create_directories(data);
        if (!enabled)
            std::ofstream(data / "plumvane")
                << R"({"version":1,"values":{"audio_enabled":{"type":"bool","value":false}}})";
        RunResult r = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio.string(),
                              "--bot --seconds 60 --seed 2 --step 0.05 --data-dir " + data.string());
        if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos) {
            skipped = true;
            return std::make_pair(0LL, 0LL);
        }
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("No sound device"), std::string::npos) << r.output;
        std::ifstream in(audio, std::ios::binary);
        long long samples = 0, loud = 0;
        int16_t sample = 0;
        // The raw file is read as 16-bit samples, and only an exact zero counts as silent. A last
        // odd byte fails the read and is left out.
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            ++samples;
            loud += sample != 0 ? 1 : 0;
        }
        return std::make_pair(samples, loud);
    };
    bool skipped = false;
    const auto on = audible(true, skipped);
    if (skipped) GTEST_SKIP() << "no video driver starts, not even offscreen";
    EXPECT_GT(on.first, 0) << "the disk driver wrote the mix";
    // Pauses between sounds are allowed: one sample in a hundred has to be above silence.
    EXPECT_GT(on.second, on.first / 100) << "music and effects are heard";
    const auto off = audible(false, skipped);
    EXPECT_EQ(off.second, 0) << "the switch off is silence (" << off.first << " samples written)";
}

TEST_F(ScriptedRunTest, NoDisplayExplainsWhatToDo) {
    // X11's failed connection leaves a little memory behind in the library; not ours to check.
    RunResult r =
        RunGame("DISPLAY=:31999 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0", "--seconds 1 " + DataDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace pv
