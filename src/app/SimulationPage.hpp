#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pv {

// The simulator's report as a page and as text for the terminal, from report.json's document.
class SimulationPage {
public:
    // Plot files the page shows, drawn by scripts/simulator-plots.py.
    static const std::vector<std::string>& PlotFiles();
    // `noPlots`: empty when the plots were drawn, else the one line that says why there are none.
    static std::string Html(const nlohmann::json& report, const std::string& noPlots);
    // The milestone table, aligned for a terminal.
    static std::string Table(const nlohmann::json& report);

    struct Gap {
        double from = 0, to = 0;  // minutes of play
        uint64_t seed = 0;
        std::string next;  // what ended it; empty: the end of the run
    };
    // The longest stretches without a purchase in one balance's games, longest first.
    static std::vector<Gap> LongestGaps(const nlohmann::json& run, size_t count);
    // Each place's share of the birds seen in the samples: desk, nests, bus, school.
    static std::vector<std::pair<std::string, double>> PlaceShares(const nlohmann::json& run);
};

}  // namespace pv
