/*
 * Renders the simulator's JSON report as a web page and as a plain-text milestone table. The
 * functions keep no state between calls: Html walks the runs of the report and calls LongestGaps
 * and PlaceShares for each, while Table uses the milestones alone. In both, the first run's
 * milestone list sets the rows and the other runs are matched to it by index, so the runs must
 * list their milestones in the same order. Keys read with [] must be present, because the JSON is
 * const and such a read cannot add them; keys read with value() fall back to a default.
 */
#include "app/SimulationPage.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace pv {
namespace {

using nlohmann::json;

// Works one character at a time in a single pass, so the & of an entity it has just written is not
// escaped again: "a<b" becomes "a&lt;b". Bytes of UTF-8 text beyond ASCII pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// snprintf cuts a number that is too long for the buffer to 47 characters instead of writing past
// it.
std::string Fixed(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// A milestone without a median holds something other than a number here, usually null, and shows
// as a dash.
std::string MinutesText(const json& m) {
    return m.is_number() ? Fixed(m.get<double>(), 1) : std::string("-");
}

// "12.3 (10.1 to 14.0)": the median over the seeds and their spread.
std::string Spread(const json& milestone) {
    // The key must exist, so Html tests for "median" before it calls this.
    const json& median = milestone["median"];
    if (!median.is_number()) return "not reached";
    // Start values beyond any real minute, so the first number found replaces both.
    double low = 1e300, high = -1e300;
    int reached = 0;
    // A seed that never got there has no number in the list. It is left out of the spread and does
    // not count as reached.
    for (const json& m : milestone["minutes"])
        if (m.is_number()) {
            low = std::min(low, m.get<double>());
            high = std::max(high, m.get<double>());
            ++reached;
        }
    std::string text = MinutesText(median);
    // The rounded texts are compared, not the values: 12.31 and 12.34 both print as 12.3, and
    // "(12.3 to 12.3)" would tell the reader nothing.
    if (reached > 1 && Fixed(low, 1) != Fixed(high, 1))
        text += " (" + Fixed(low, 1) + " to " + Fixed(high, 1) + ")";
    return text;
}

// The names returned are CSS classes defined in Html's style block, so the two must change
// together. "missed" counts wherever it stands in the status; other texts, such as the "-" of an
// absent milestone, come out as open.
const char* StatusClass(const std::string& status) {
    if (status == "ok") return "ok";
    if (status.rfind("missed", 0) == 0 || status.find("missed") != std::string::npos) return "bad";
    return "open";
}

// Describes the game by its last sample. The order of the test matters: a game without a record
// has no samples to look into.
std::string GameSummary(const json& record) {
    if (!record.is_object() || record["samples"].empty()) return "no record";
    const json& last = record["samples"].back();
    std::ostringstream out;
    // Locations are stored from 0 and shown from 1; ranks already start at 1 and are shown as they
    // are.
    out << "location " << last.value("location", 0) + 1 << ", rank " << last.value("rank", 1) << ", "
        << last.value("stages", 0) << " stages, " << record["purchases"].size() << " purchases";
    return out.str();
}

}  // namespace

const std::vector<std::string>& SimulationPage::PlotFiles() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> files = {"income.png", "ranks.png", "purchases.png", "gaps.png",
                                                   "bottleneck.png"};
    return files;
}

// Each purchase closes one gap and opens the next, and the end of the game closes the last. With
// purchases at minutes 2 and 10 in a game of 15 minutes the gaps are 0 to 2, 2 to 10 and 10 to 15,
// which sort to lengths 8, 5 and 2. The gaps of the run's games share one list, so one slow game
// can fill it. Purchases must be in time order.
std::vector<SimulationPage::Gap> SimulationPage::LongestGaps(const json& run, size_t count) {
    std::vector<Gap> gaps;
    for (const json& game : run.value("games", json::array())) {
        const json& record = game["record"];
        if (!record.is_object()) continue;
        double last = 0;
        for (const json& p : record["purchases"]) {
            const double at = p.value("minute", 0.0);
            std::string what = p.value("kind", std::string());
            const int target = p.value("target", -1);
            // Targets count from 0 and are shown from 1; a negative target means that the action
            // has none, so the kind stands alone.
            if (target >= 0) what.append(" ").append(std::to_string(target + 1));
            gaps.push_back({last, at, game.value("seed", uint64_t{0}), what});
            last = at;
        }
        // The empty name marks the gap that no purchase ended. A game without purchases gives this
        // one gap, from 0 to its end.
        gaps.push_back({last, record.value("minutes", last), game.value("seed", uint64_t{0}), ""});
    }
    std::sort(gaps.begin(), gaps.end(),
              [](const Gap& a, const Gap& b) { return a.to - a.from > b.to - b.from; });
    if (gaps.size() > count) gaps.resize(count);
    return gaps;
}

// Adds up the raw counts of the samples in the run's games and divides once at the end, so samples
// with many birds weigh more than quiet ones. Sums of 6, 3, 1 and 0 give 0.6, 0.3, 0.1 and 0.
std::vector<std::pair<std::string, double>> SimulationPage::PlaceShares(const json& run) {
    // Html prints four rows by index and takes their names from here, so a place added to this
    // list needs its loop changed too. The names are also the keys looked up in each sample.
    std::vector<std::pair<std::string, double>> shares = {
        {"desk", 0}, {"nests", 0}, {"bus", 0}, {"school", 0}};
    double total = 0;
    for (const json& game : run.value("games", json::array())) {
        const json& record = game["record"];
        if (!record.is_object()) continue;
        for (const json& s : record["samples"])
            for (auto& [place, share] : shares) {
                const double n = s["places"].value(place, 0.0);
                share += n;
                total += n;
            }
    }
    // Without a single bird seen the shares stay 0 instead of dividing by zero.
    for (auto& entry : shares) entry.second = total > 0 ? entry.second / total : 0;
    return shares;
}

std::string SimulationPage::Html(const json& report, const std::string& noPlots) {
    const json& runs = report["runs"];
    std::ostringstream h;
    h << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Plumvane balance "
         "simulation</title>\n"
         "<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto;color:#222}"
         "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #bbb;padding:4px "
         "8px;text-align:left}"
         "th{background:#eee}.ok{background:#d8f0d8}.bad{background:#f6d0d0}.open{background:#f3ecd2}"
         ".problems{background:#fbe3e3;border:1px solid #d88;padding:0.5em 1em}img{max-width:100%}"
         ".note{color:#555}</style></head><body>\n";
    h << "<h1>Balance simulation</h1>\n<p>" << report.value("player", "active") << " player, "
      << Fixed(report.value("hours", 0.0), 2) << " hours, seeds " << report["seeds"].dump() << ", step "
      << report.value("step", 0.0) << " s; " << Fixed(report.value("wallSeconds", 0.0), 1)
      << " s of wall time.</p>\n";
    for (const json& run : runs) {
        h << "<p><b>" << Escape(run.value("label", "")) << "</b>: " << Escape(run.value("balance", ""))
          << "</p>\n";
        // Problems stand above the tables, since they can explain odd figures further down.
        if (!run["problems"].empty()) {
            h << "<div class=\"problems\"><p>Problems with " << Escape(run.value("label", ""))
              << ":</p><ul>\n";
            for (const json& p : run["problems"]) h << "<li>" << Escape(p.get<std::string>()) << "</li>\n";
            h << "</ul></div>\n";
        }
    }

    h << "<h2>Pacing milestones</h2>\n<p class=\"note\">Minutes of play: the median over the seeds, with "
         "their "
         "spread. Targets must hold; intents are the feel the balance aims at (docs/balance.md).</p>\n";
    h << "<table><tr><th>milestone</th><th>kind</th><th>goal</th>";
    for (const json& run : runs) h << "<th>" << Escape(run.value("label", "")) << "</th><th>status</th>";
    h << "</tr>\n";
    // With no runs this is an empty list, so the table has a heading and no rows. The conditional
    // yields a temporary, which the const reference keeps alive to the end of the function.
    const json& first = runs.empty() ? json::array() : runs[0]["milestones"];
    for (size_t i = 0; i < first.size(); ++i) {
        h << "<tr><td>" << Escape(first[i].value("label", "")) << "</td><td>" << first[i].value("kind", "")
          << "</td><td>" << first[i].value("goal", "") << "</td>";
        for (const json& run : runs) {
            // A run with fewer milestones than the first gets an empty object here, which prints
            // as a dash in both of its cells.
            const json& m = run["milestones"].size() > i ? run["milestones"][i] : json::object();
            const std::string status = m.value("status", "-");
            h << "<td>" << (m.is_object() && m.contains("median") ? Spread(m) : "-") << "</td><td class=\""
              << StatusClass(status) << "\">" << Escape(status) << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n";

    h << "<h2>Plots</h2>\n";
    // The images are left out when there are no plots, so the page shows the reason and not broken
    // pictures.
    if (!noPlots.empty()) {
        h << "<p class=\"problems\">" << Escape(noPlots) << "</p>\n";
    } else {
        for (const std::string& file : PlotFiles())
            h << "<p><img src=\"" << file << "\" alt=\"" << file << "\"></p>\n";
    }

    h << "<h2>Where the birds are</h2>\n<p class=\"note\">Each place's share of the birds seen once a game "
         "minute "
         "(the current location): a place that holds a growing share is where the birds "
         "wait.</p>\n<table><tr><th>place</th>";
    for (const json& run : runs) h << "<th>" << Escape(run.value("label", "")) << "</th>";
    h << "</tr>\n";
    // Worked out once per run before the table is written, because the rows are places and the
    // columns are runs.
    std::vector<std::vector<std::pair<std::string, double>>> shares;
    for (const json& run : runs) shares.push_back(PlaceShares(run));
    for (size_t p = 0; p < 4; ++p) {
        h << "<tr><td>" << (shares.empty() ? "" : shares[0][p].first) << "</td>";
        for (const auto& s : shares) h << "<td>" << Fixed(s[p].second * 100, 1) << " %</td>";
        h << "</tr>\n";
    }
    h << "</table>\n";

    for (const json& run : runs) {
        h << "<h2>" << Escape(run.value("label", ""))
          << ": the longest stretches without a purchase</h2>\n"
             "<table><tr><th>seed</th><th>from minute</th><th>to minute</th><th>minutes</th><th>ended "
             "by</th></tr>\n";
        for (const Gap& g : LongestGaps(run, 8))
            h << "<tr><td>" << g.seed << "</td><td>" << Fixed(g.from, 1) << "</td><td>" << Fixed(g.to, 1)
              << "</td><td>" << Fixed(g.to - g.from, 1) << "</td><td>"
              << (g.next.empty() ? "the end of the run" : Escape(g.next)) << "</td></tr>\n";
        h << "</table>\n<h3>Games</h3>\n<table><tr><th>seed</th><th>status</th><th>wall seconds</th><th>at "
             "the end</th></tr>\n";
        for (const json& game : run["games"])
            h << "<tr><td>" << game.value("seed", uint64_t{0}) << "</td><td>" << game.value("status", -1)
              << "</td><td>" << Fixed(game.value("wallSeconds", 0.0), 1) << "</td><td>"
              << GameSummary(game["record"]) << "</td></tr>\n";
        h << "</table>\n";
    }
    h << "<p class=\"note\">The same figures as data: <a href=\"report.json\">report.json</a>; each game's "
         "record and "
         "log are in runs/. How to read this page: docs/simulator.md.</p>\n</body></html>\n";
    return h.str();
}

std::string SimulationPage::Table(const json& report) {
    const json& runs = report["runs"];
    // The empty string tells the caller that there is no table to print.
    if (runs.empty() || runs[0]["milestones"].empty()) return "";
    std::ostringstream out;
    char line[512];
    std::snprintf(line, sizeof line, "%-52s %-18s", "milestone (minutes of play, median)", "goal");
    out << line;
    for (const json& run : runs) {
        // Text is cut to the width it is padded to, here 26, so a long label cannot push the next
        // run's column out of line.
        std::snprintf(line, sizeof line, " %-26s", run.value("label", "").substr(0, 26).c_str());
        out << line;
    }
    out << "\n";
    const json& first = runs[0]["milestones"];
    for (size_t i = 0; i < first.size(); ++i) {
        std::snprintf(line, sizeof line, "%-52s %-18s", first[i].value("label", "").substr(0, 52).c_str(),
                      first[i].value("goal", "").c_str());
        out << line;
        for (const json& run : runs) {
            const json& m = run["milestones"].size() > i ? run["milestones"][i] : json::object();
            // An absent median becomes null and so a dash, followed by the status: "12.3 ok", for
            // example.
            const std::string cell = MinutesText(m.value("median", json())) + " " + m.value("status", "");
            std::snprintf(line, sizeof line, " %-26s", cell.substr(0, 26).c_str());
            out << line;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace pv
