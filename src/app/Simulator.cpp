/*
 * Turns simulate options into a report by running the game's own executable as child processes.
 * `Run` makes the folders, checks the balances, lists one game per balance and seed, and then
 * calls `PlayAll`, `Collect` and `DrawPlots` in that order, since each step reads what the one
 * before left. The link between the steps is `_balances` and `_games`: a game refers to its
 * balance by index, and trouble gathers in the balance's `problems`, which end up in the report
 * and the exit code. A child process hands back its exit status and a JSON record file, which
 * `Collect` parses. Scratch folders live under `_work` and are deleted at the end.
 */
#include "app/Simulator.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/App.hpp"
#include "app/BalanceCheck.hpp"
#include "app/HeadlessRun.hpp"
#include "app/PacingMilestones.hpp"
#include "app/SimulationPage.hpp"
#include "backends/posix/ChildProcess.hpp"
#include "backends/posix/QuitSignals.hpp"

namespace pv {
namespace fs = std::filesystem;
using nlohmann::json;

// One balance under test. `PrepareBalance` fills `dataFolder` and `problems`, and its result
// becomes `playable`. A playable balance can still have problems, and those alone are enough for
// exit code 1.
struct Simulator::Balance {
    std::string label;
    std::string file;  // as given; empty: the shipped one
    std::string dataFolder;
    bool playable = false;
    std::vector<std::string> problems;
};

// One seed played on one balance. `balance` is an index into `_balances`, so both vectors must
// keep their order once the games are listed.
struct Simulator::Game {
    size_t balance = 0;
    uint64_t seed = 0;
    std::string record, log, dataDir;
    int pid = -1;
    // Stays -1 until `PlayAll` has collected the process's exit, so a game that was not started
    // shows -1 in the report.
    int status = -1;
    double wallSeconds = 0;
    std::chrono::steady_clock::time_point started;
    json result;  // the record, once read
};

namespace {

// `why` is set on failure and left untouched on success, so callers may pass a string that already
// holds something.
std::optional<std::string> ReadText(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        why = fs::exists(path, ec) ? "it cannot be opened" : "there is no such file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers its output, so a full disk may show up no earlier than the flush. Testing
    // the stream after it also catches a failed open or write.
    return static_cast<bool>(out.flush());
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// The interpreter for the plots: $PLUMVANE_PYTHON, else Debian's (the one with matplotlib), else PATH's.
std::string Python() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PLUMVANE_PYTHON"); env != nullptr && env[0] != '\0') return env;
    if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return "python3";
}

}  // namespace

Simulator::Simulator(SimulateOptions options, std::string shippedData, std::string executable)
    : _options(std::move(options)),
      _shippedData(std::move(shippedData)),
      _executable(std::move(executable)) {}

// The games' folders go on every way out, so none is left in memory.
Simulator::~Simulator() {
    // `_work` is empty when `Run` gave up before choosing a scratch folder. The error code keeps a
    // failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!_work.empty()) fs::remove_all(_work, ec);
}

bool Simulator::PrepareFolder() {
    std::error_code ec;
    // runs/ is the simulator's own: the games of an earlier report go with it.
    fs::remove_all(fs::path(_options.out) / "runs", ec);
    fs::create_directories(fs::path(_options.out) / "runs", ec);
    // `create_directories` is content with a folder that already exists, even one that cannot be
    // written to, so a small file is written to find out now and not after hours of play.
    const std::string probe = (fs::path(_options.out) / ".write-check").string();
    if (ec || !WriteText(probe, "")) {
        std::cerr << "plumvane simulate: cannot write the report folder " << _options.out << ": "
                  << (ec ? ec.message() : std::string("a file cannot be written there")) << "\n";
        return false;
    }
    fs::remove(probe, ec);
    // A report folder used before: nothing of the last report may pass for this one's.
    for (const std::string& file : SimulationPage::PlotFiles()) fs::remove(fs::path(_options.out) / file, ec);
    for (const char* file : {"report.json", "report.html"}) fs::remove(fs::path(_options.out) / file, ec);
    // The games' own folders live in memory where the system offers it: their saves are thrown away,
    // and waiting for a disk costs a simulated day more than its play.
    _work = MemoryFolder();
    // Without a memory folder the games go into the report folder, where `.games` may be left over
    // from an earlier run and is emptied first.
    if (_work.empty()) {
        _work = (fs::path(_options.out) / ".games").string();
        fs::remove_all(_work, ec);
        fs::create_directories(_work, ec);
    }
    // `fs::remove` does not report an error for a file that isn't there, so a first run with no
    // old report passes here.
    return !ec;
}

std::string Simulator::MemoryFolder() {
    std::error_code ec;
    if (!fs::is_directory("/dev/shm", ec) || access("/dev/shm", W_OK) != 0) return {};
    // `mkdtemp` replaces the six X's in place and creates the folder, so simulations running side
    // by side each get their own.
    std::string pattern = "/dev/shm/plumvane-simulate-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A data folder like the shipped one with this balance's rcDefault.json: the shipped file stays as it is.
bool Simulator::PrepareBalance(Balance& b, const std::string& shippedText) {
    std::string text = shippedText;
    if (!b.file.empty()) {
        std::string why;
        std::optional<std::string> read = ReadText(b.file, why);
        if (!read) {
            b.problems.push_back("cannot read the balance " + b.file + ": " + why);
            return false;
        }
        text = *read;
    }
    const BalanceCheck check =
        BalanceCheck::Of(b.file.empty() ? "data/rcDefault.json" : b.file, text, shippedText);
    // Taken over before the check on `readable`: a balance that can be read but has doubtful
    // values is still played, with its problems listed.
    b.problems.insert(b.problems.end(), check.problems.begin(), check.problems.end());
    if (!check.readable) return false;
    std::error_code ec;
    // The folder's number is the element's position, found by pointer arithmetic: the second
    // balance gets `data-1`. So `b` must be an element of `_balances`, not a copy.
    b.dataFolder = (fs::path(_work) / ("data-" + std::to_string(&b - _balances.data()))).string();
    fs::create_directories(b.dataFolder, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(_shippedData, ec)) {
        // Were this file linked like the rest, the write below would follow the link and overwrite
        // the shipped balance.
        if (entry.path().filename() == "rcDefault.json") continue;
        // A link's relative target is resolved from the link's own folder, so the target has to be
        // made absolute.
        fs::create_symlink(fs::absolute(entry.path()), fs::path(b.dataFolder) / entry.path().filename(), ec);
    }
    if (ec || !WriteText((fs::path(b.dataFolder) / "rcDefault.json").string(), text)) {
        b.problems.push_back("cannot prepare a data folder for the balance in " + b.dataFolder + ": " +
                             ec.message());
        return false;
    }
    return true;
}

// Keeps up to `jobs` child processes going until the queue is used up. With three games and two
// jobs, two start, the loop waits for either to exit, and the third takes the free place.
void Simulator::PlayAll() {
    const double seconds =
        _options.player == "casual" ? CasualSessions::PlaySeconds(_options.hours) : _options.hours * 3600;
    const std::string assets = FindAssets(_shippedData);
    std::vector<size_t> queue;
    for (size_t i = 0; i < _games.size(); ++i)
        if (_balances[_games[i].balance].playable) queue.push_back(i);
    // `hardware_concurrency` may return 0 when the count is unknown; the `max` below then still
    // gives one job.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int jobs = std::max(1, _options.jobs > 0 ? _options.jobs : cores);
    std::map<int, size_t> running;
    size_t next = 0;
    bool stopping = false;
    char step[32], secs[32];
    // Seventeen significant digits bring a double back exactly when it is parsed, so the child
    // steps with the same value as given here.
    std::snprintf(step, sizeof step, "%.17g", _options.step);
    std::snprintf(secs, sizeof secs, "%.17g", seconds);
    while (next < queue.size() || !running.empty()) {
        // Asked to quit: the games end through their quit path and the report shows what they played.
        if (QuitSignalReceived() && !stopping) {
            stopping = true;
            // Nothing more is started, but the loop goes on until the running games have exited,
            // so that their status is known and their records can be read.
            next = queue.size();
            for (const auto& [pid, game] : running) ChildProcess::Stop(pid);
        }
        while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
            Game& g = _games[queue[next++]];
            const Balance& b = _balances[g.balance];
            const std::vector<std::string> argv = {
                _executable, "--headless", "--bot",  "--seed",   std::to_string(g.seed),
                "--seconds", secs,         "--step", step,       "--data-dir",
                g.dataDir,   "--record",   g.record, "--player", _options.player,
                "--ads",     _options.ads, "--scratch-data"};
            std::string why;
            g.started = std::chrono::steady_clock::now();
            g.pid = ChildProcess::Start(argv, {{"PLUMVANE_DATA", b.dataFolder}, {"PLUMVANE_ASSETS", assets}},
                                        g.log, why);
            // The game leaves the queue without entering `running`; `Collect` then reports its
            // missing record as a problem of the balance.
            if (g.pid < 0) {
                std::cerr << "plumvane simulate: cannot start a game (" << _executable << "): " << why
                          << "\n";
                continue;
            }
            // The pid leads back to the game when its exit arrives. `_games` does not change size
            // during play, so the index and the reference hold.
            running[g.pid] = static_cast<size_t>(&g - _games.data());
        }
        // Reached with nothing running when the last starts failed; there would be no child to
        // wait for.
        if (running.empty()) break;
        const ChildProcess::Exit exit = ChildProcess::WaitAny();
        // Back to the top of the loop, where a quit signal that broke the wait is acted on.
        if (exit.interrupted) continue;
        auto it = running.find(exit.pid);
        if (it == running.end()) {
            if (exit.pid < 0) break;
            continue;
        }
        Game& g = _games[it->second];
        running.erase(it);
        g.status = exit.status;
        g.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g.started).count();
        std::cout << "simulate: " << _balances[g.balance].label << " seed " << g.seed << " done in "
                  << Seconds(g.wallSeconds) << " s"
                  << (g.status != 0 ? " (status " + std::to_string(g.status) + ")" : "") << "\n";
    }
}

// Reads the record of each game on a playable balance and moves its complaints to the balance. A
// game whose record is missing or doesn't parse keeps a null `result`, which `Run` leaves out of
// the milestones.
void Simulator::Collect() {
    for (Game& g : _games) {
        Balance& b = _balances[g.balance];
        if (!b.playable) continue;
        std::string why;
        std::optional<std::string> text = ReadText(g.record, why);
        const std::string seed = "seed " + std::to_string(g.seed);
        if (!text) {
            b.problems.push_back(seed + ": the game wrote no record (status " + std::to_string(g.status) +
                                 "); its log is " + g.log);
            continue;
        }
        try {
            g.result = json::parse(*text);
        } catch (const json::exception&) {
            b.problems.push_back(seed + ": its record " + g.record + " cannot be read");
            continue;
        }
        // The seeds of a balance tend to repeat the same lines, so equal ones are kept once. A
        // stall carries its seed: one refused value seen by three seeds gives one line, three
        // stalls give three.
        for (const json& line : g.result.value("problems", json::array()))
            if (line.is_string() &&
                std::find(b.problems.begin(), b.problems.end(), line.get<std::string>()) == b.problems.end())
                b.problems.push_back(line.get<std::string>());
        if (g.result.contains("stall") && g.result["stall"].is_string())
            b.problems.push_back(seed + ": " + g.result["stall"].get<std::string>());
    }
}

bool Simulator::DrawPlots(std::string& why) {
    fs::path script = fs::path(_shippedData) / ".." / "scripts" / "simulator-plots.py";
    std::error_code ec;
    if (!fs::exists(script, ec)) {
        why = "no plots: the plotting script " + script.lexically_normal().string() + " is missing";
        return false;
    }
    const std::string output = (fs::path(_options.out) / "runs" / "plots.log").string();
    const ChildProcess::Exit exit =
        ChildProcess::Run({Python(), script.lexically_normal().string(),
                           (fs::path(_options.out) / "report.json").string(), _options.out},
                          output, why);
    if (exit.pid < 0) {
        why = "no plots: Python cannot be started (" + why + "); apt-get install python3-matplotlib";
        return false;
    }
    if (exit.status == 0) return true;
    // Takes the reason if the log can't be read, so `why` isn't overwritten by it.
    std::string log;
    if (std::optional<std::string> text = ReadText(output, log)) {
        // The script's own last line says why.
        std::string last = *text;
        while (!last.empty() && last.back() == '\n') last.pop_back();
        const size_t nl = last.find_last_of('\n');
        // With the trailing newlines gone, a log of "a\nb\n\n" gives "b".
        why = nl == std::string::npos ? last : last.substr(nl + 1);
    }
    // `rfind` from position 0 tests the beginning alone. A line that already starts with "no
    // plots" is passed on as it is; another is wrapped and points to the log.
    if (why.rfind("no plots", 0) != 0)
        why = "no plots: the plotting step failed (" + why + "); see " + output;
    return false;
}

int Simulator::Run() {
    if (!PrepareFolder()) return 2;
    std::string why;
    const std::string shippedFile = (fs::path(_shippedData) / "rcDefault.json").lexically_normal().string();
    std::optional<std::string> shipped = ReadText(shippedFile, why);
    if (!shipped) {
        std::cerr << "plumvane simulate: cannot read the shipped balance " << shippedFile << ": " << why
                  << "\n";
        return 2;
    }
    const std::vector<std::string> files = _options.Balances();
    for (size_t i = 0; i < files.size(); ++i) {
        Balance b;
        b.file = files[i];
        b.label = files[i].empty() ? "shipped" : fs::path(files[i]).filename().string();
        // Letters tell the balances apart when there are several, even with equal file names: "A:
        // x.json", "B: x.json". The games' files below use the same letter in lower case, as in
        // `b-seed-7`.
        if (files.size() > 1) b.label = std::string(1, static_cast<char>('A' + i)) + ": " + b.label;
        _balances.push_back(b);
    }
    // A separate pass, because `PrepareBalance` needs each element at its final place in the
    // vector.
    for (Balance& b : _balances) b.playable = PrepareBalance(b, *shipped);
    // Games of an unplayable balance are listed too; they appear in the report with status -1 and
    // a null record.
    for (size_t i = 0; i < _balances.size(); ++i)
        for (uint64_t seed : _options.seeds) {
            Game g;
            g.balance = i;
            g.seed = seed;
            const std::string name =
                (_balances.size() > 1 ? std::string(1, static_cast<char>('a' + i)) + "-" : "") + "seed-" +
                std::to_string(seed);
            g.record = (fs::path(_options.out) / "runs" / (name + ".json")).string();
            g.log = (fs::path(_options.out) / "runs" / (name + ".log")).string();
            g.dataDir = (fs::path(_work) / name).string();
            std::error_code ec;
            fs::remove(g.record, ec);
            _games.push_back(g);
        }
    const auto started = std::chrono::steady_clock::now();
    PlayAll();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Collect();
    // Added to each balance, so a stopped run ends with exit code 1 although its report is
    // complete in form.
    if (QuitSignalReceived())
        for (Balance& b : _balances)
            b.problems.push_back("stopped by a signal: the games played only part of the " +
                                 Seconds(_options.hours) + " hours");

    // Stays an empty object when the pacing file is missing or doesn't parse; the run carries on
    // either way.
    json pacing = json::object();
    const std::string pacingFile = (fs::path(_shippedData) / "pacing.json").string();
    if (std::optional<std::string> text = ReadText(pacingFile, why)) {
        try {
            pacing = json::parse(*text);
        } catch (const json::exception& e) {
            std::cerr << "plumvane simulate: " << pacingFile << " cannot be read (" << e.what()
                      << "); the report has no milestone table\n";
        }
    }
    json report = {{"hours", _options.hours}, {"step", _options.step}, {"player", _options.player},
                   {"seeds", _options.seeds}, {"wallSeconds", wall},   {"runs", json::array()}};
    bool trouble = false;
    for (size_t i = 0; i < _balances.size(); ++i) {
        const Balance& b = _balances[i];
        std::vector<json> records;
        json games = json::array();
        for (const Game& g : _games) {
            if (g.balance != i) continue;
            games.push_back({{"seed", g.seed},
                             {"status", g.status},
                             {"wallSeconds", g.wallSeconds},
                             {"record", g.result}});
            if (!g.result.is_null()) records.push_back(g.result);
        }
        const auto milestones = PacingMilestones::Evaluate(pacing, records);
        report["runs"].push_back({{"label", b.label},
                                  {"balance", b.file.empty() ? shippedFile : b.file},
                                  {"problems", b.problems},
                                  {"milestones", PacingMilestones::ToJson(milestones)},
                                  {"games", games}});
        // The page's derived figures, as data too.
        json& run = report["runs"].back();
        run["placeShares"] = json::object();
        for (const auto& [place, share] : SimulationPage::PlaceShares(run)) run["placeShares"][place] = share;
        run["longestGaps"] = json::array();
        for (const SimulationPage::Gap& gap : SimulationPage::LongestGaps(run, 10))
            run["longestGaps"].push_back(
                {{"seed", gap.seed}, {"from", gap.from}, {"to", gap.to}, {"endedBy", gap.next}});
        trouble = trouble || !b.problems.empty() || !b.playable;
        for (const std::string& p : b.problems)
            std::cerr << "plumvane simulate: " << b.label << ": " << p << "\n";
    }
    const std::string reportJson = (fs::path(_options.out) / "report.json").string();
    // Must be on disk before `DrawPlots`, which hands the script this file's path.
    if (!WriteText(reportJson, report.dump(1))) {
        std::cerr << "plumvane simulate: cannot write " << reportJson << "\n";
        return 2;
    }
    std::string plotsWhy;
    const bool plots = DrawPlots(plotsWhy);
    // Missing plots are mentioned here and on the page, but don't change the exit code.
    if (!plots) std::cout << "simulate: " << plotsWhy << "\n";
    const std::string page = (fs::path(_options.out) / "report.html").string();
    if (!WriteText(page, SimulationPage::Html(report, plots ? "" : plotsWhy))) {
        std::cerr << "plumvane simulate: cannot write " << page << "\n";
        return 2;
    }
    std::cout << SimulationPage::Table(report);
    std::cout << "simulate: " << _games.size() << " games in " << Seconds(wall) << " s; the report is "
              << page << "\n";
    std::error_code ec;
    // The destructor removes the folder as well, which covers the early returns above.
    fs::remove_all(_work, ec);
    return trouble ? 1 : 0;
}

int RunSimulate(const std::vector<std::string>& args, const std::string& executable) {
    SimulateParse parsed = ParseSimulateCommandLine(args);
    if (!parsed.Ok()) {
        std::cerr << "plumvane simulate: " << parsed.error << "\n\n" << SimulateUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << SimulateUsage();
        return 0;
    }
    std::string self = ChildProcess::SelfPath();
    if (self.empty()) self = executable;
    // The temporary `Simulator` is destroyed at the end of this statement, once the exit code is
    // known, and its scratch folder goes with it.
    return Simulator(parsed.options, FindShippedData(self), self).Run();
}

}  // namespace pv
