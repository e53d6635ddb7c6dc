#include <gtest/gtest.h>

#include "game/bot/BotIncomeMeter.hpp"

namespace pv {
namespace {

TEST(BotIncomeMeter, CountsTheBalancesRisesOverTheLastMinutes) {
    BotIncomeMeter meter;
    double coins = 100;
    for (int t = 0; t <= 60; ++t) meter.Note(t, coins += 10);
    EXPECT_EQ(meter.PerSecond(60), 0) << "a minute says too little";

    for (int t = 61; t <= 120; ++t) {
        meter.Note(t, coins += 10);
        if (t == 100) meter.Note(t + 0.5, coins -= 500);  // a purchase takes nothing from the income
    }
    EXPECT_NEAR(meter.PerSecond(120), 10, 1e-9);

    // The window slides: a richer stretch replaces the older one.
    for (int t = 121; t <= 400; ++t) meter.Note(t, coins += 30);
    EXPECT_NEAR(meter.PerSecond(400), 30, 1e-9);

    // A new location: nothing is known about it yet, and its first balance is no rise.
    meter.Restart();
    meter.Note(401, 1e9);
    EXPECT_EQ(meter.PerSecond(401), 0);
    for (int t = 402; t <= 600; ++t) meter.Note(t, 1e9 + 2.0 * (t - 401));
    EXPECT_NEAR(meter.PerSecond(600), 2, 0.05);

    // The run's total counts every rise, the new location's first balance too, and no purchase.
    EXPECT_DOUBLE_EQ(meter.Earned(), 10.0 * 120 + 30.0 * 280 + (1e9 - coins) + 2.0 * 199);
}

}  // namespace
}  // namespace pv
