#pragma once

#include <string>
#include <vector>

namespace pv {

// A first look at a balance file before any game plays it: what would be refused or would make the
// economy stall, by key and place, so a designer sees which value to mend.
struct BalanceCheck {
    bool readable = false;  // the file is a JSON object the game can read
    std::vector<std::string> problems;

    // `shipped` is the shipped balance's text, for the keys the game knows.
    static BalanceCheck Of(const std::string& file, const std::string& text, const std::string& shipped);
};

}  // namespace pv
