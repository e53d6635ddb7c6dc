#pragma once

#include <string>

#include "app/SimulateOptions.hpp"

namespace pv {

// `plumvane simulate`: plays the seeds of each balance as separate games, one process each and as many
// at once as there are cores (the game keeps state in statics, so a process is the unit that is safe),
// then gathers their records into a report folder: report.json, report.html and the plots.
class Simulator {
public:
    Simulator(SimulateOptions options, std::string shippedData, std::string executable);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    // Returns the exit code: 0 when every game ran and nothing was wrong with the balance, 1 when a
    // balance was refused, stalled or a game failed (the report is written all the same), 2 for a
    // command-line or folder problem that leaves nothing to report.
    int Run();

private:
    struct Game;
    struct Balance;
    bool PrepareFolder();
    static std::string MemoryFolder();
    bool PrepareBalance(Balance& balance, const std::string& shippedText);
    void PlayAll();
    void Collect();
    bool DrawPlots(std::string& why);

    SimulateOptions _options;
    std::string _shippedData;
    std::string _executable;
    std::string _work;
    std::vector<Balance> _balances;
    std::vector<Game> _games;
};

int RunSimulate(const std::vector<std::string>& args, const std::string& executable);

}  // namespace pv
