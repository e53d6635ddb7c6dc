#pragma once

namespace pv {

// When the built-in player may act, in game seconds: like a person, it looks at the shop now and
// then and taps a few times a second, never more than once a frame. Game time only, so a run is the
// same for the same seed and step.
class BotClock {
public:
    struct Settings {
        double tapInterval = 0.3;
        double shopInterval = 1.0;
    };

    BotClock() : BotClock(Settings{}) {}
    explicit BotClock(Settings settings) : _settings(settings) {}

    bool ShopDue(double now) const { return now >= _nextShop; }
    bool TapDue(double now) const { return now >= _nextTap; }
    // Each look at the shop, with or without a purchase, waits for the next one.
    void Shopped(double now) { _nextShop = now + _settings.shopInterval; }
    void Tapped(double now) { _nextTap = now + _settings.tapInterval; }

    const Settings& GetSettings() const { return _settings; }

private:
    Settings _settings;
    double _nextShop = 0;
    double _nextTap = 0;
};

}  // namespace pv
