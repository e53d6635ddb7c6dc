#pragma once

#include <cstdint>

namespace pv {

// When the built-in player may act, in game time: like a person, it looks at the game a few times a
// second, taps at most once a look, and looks at the shop about once a second. The looks fall on a
// fixed grid of game time (multiples of the look interval), whether a look taps or not, so the player
// sees and does the same at the same moments at any frame rate, and a run is the same for the same seed.
// A host that steps coarser frames than the look interval ends a frame at each NextLook.
class BotClock {
public:
    struct Settings {
        double tapInterval = 0.3;  // between looks; so at most one tap in this time
        double shopInterval = 1.0;
    };

    BotClock() : BotClock(Settings{}) {}
    explicit BotClock(Settings settings);

    bool LookDue(int64_t nowNanos) const { return nowNanos >= _nextLook; }
    // The next look is the next point of the grid after `nowNanos`.
    void Looked(int64_t nowNanos);
    int64_t NextLook() const { return _nextLook; }

    bool ShopDue(double now) const { return now >= _nextShop; }
    // Each look at the shop, with or without a purchase, waits for the next one.
    void Shopped(double now) { _nextShop = now + _settings.shopInterval; }

    const Settings& GetSettings() const { return _settings; }

private:
    Settings _settings;
    int64_t _lookNanos = 0;
    int64_t _nextLook = 0;
    double _nextShop = 0;
};

}  // namespace pv
