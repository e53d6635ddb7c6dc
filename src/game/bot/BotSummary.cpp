/*
 * Writes a run's totals as one line of name=value words and reads such a line back. Parse is
 * strict where the order of words does not matter: an unknown, repeated, empty or absent field
 * makes the whole line invalid.
 */
#include "game/bot/BotSummary.hpp"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace pv {
namespace {

// Ties a field's name to its place in the summary; one of the two pointers is set and the other
// null, according to the width of the number.
struct Field {
    const char* name;
    int64_t* wide;
    int* narrow;
};

}  // namespace

std::string BotSummary::Line() const {
    std::ostringstream out;
    out << "summary: seconds=" << seconds << " coins=" << coins << " rank=" << rank
        << " location=" << location << " stages=" << stages << " served=" << served
        << " graduates=" << graduates << " on_road=" << onRoad << " missions=" << missions
        << " earned=" << earned;
    return out.str();
}

std::optional<BotSummary> BotSummary::Parse(const std::string& line) {
    static const std::string prefix = "summary:";
    // A line shorter than the prefix compares as unequal, so it is refused as well.
    if (line.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    BotSummary s;
    const Field fields[] = {{"seconds", &s.seconds, nullptr},     {"coins", &s.coins, nullptr},
                            {"rank", nullptr, &s.rank},           {"location", nullptr, &s.location},
                            {"stages", nullptr, &s.stages},       {"served", &s.served, nullptr},
                            {"graduates", &s.graduates, nullptr}, {"on_road", &s.onRoad, nullptr},
                            {"missions", nullptr, &s.missions},   {"earned", &s.earned, nullptr}};
    std::vector<bool> seen(std::size(fields), false);
    std::istringstream in(line.substr(prefix.size()));
    std::string word;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string name = word.substr(0, eq), text = word.substr(eq + 1);
        std::size_t i = 0;
        while (i < std::size(fields) && name != fields[i].name) ++i;
        // An index equal to the table's size means that no name matched.
        if (i == std::size(fields) || seen[i] || text.empty()) return std::nullopt;
        char* end = nullptr;
        // Cleared first because strtoll sets errno on overflow but does not reset it on success.
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // The end pointer must reach the end of the text: "9x" stops at the x and is refused.
        if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
        if (fields[i].wide != nullptr)
            *fields[i].wide = value;
        else
            *fields[i].narrow = static_cast<int>(value);
        seen[i] = true;
    }
    // Catches a field that never came up, which the loop above cannot notice.
    for (bool b : seen)
        if (!b) return std::nullopt;
    return s;
}

}  // namespace pv
