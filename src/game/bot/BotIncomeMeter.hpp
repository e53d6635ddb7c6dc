#pragma once

#include <deque>

namespace pv {

// Coins a second the player has really earned over the last few minutes: every rise of the balance
// counts, purchases do not take from it. The policy measures its goals against this rather than
// against its own model, which cannot see every wait of the world. Fed every change of the balance,
// it also keeps the run's total of rises.
class BotIncomeMeter {
public:
    static constexpr double WindowSeconds = 180;
    // A shorter look than this says too little: no figure yet.
    static constexpr double MinSeconds = 90;

    // The balance as it stands now; a fall is a purchase and earns nothing.
    void Note(double now, double coins);
    // 0 while the look is still too short.
    double PerSecond(double now) const;
    // A new location: what was earned elsewhere says nothing about it.
    void Restart();
    // Every rise of the balance since the first note, a new location's first balance included.
    double Earned() const { return _total; }

private:
    struct Sample {
        double time;
        double earned;
    };
    std::deque<Sample> _samples;
    double _earned = 0;
    double _lastCoins = -1;
    double _total = 0;
    double _lastSeen = -1;  // the balance at the last note, across restarts
};

}  // namespace pv
