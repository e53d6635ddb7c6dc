/*
 * Checks that balances live in the save rather than in the currency objects, and that a change is
 * announced balance first, display second. The fixture points the global SaveModule at an
 * in-memory file system and then initializes a wallet, so a test starts from the default amounts.
 * Some tests write to the save behind the wallet's back to prove that reads go through to it;
 * others change a currency directly and record what its listeners see. Refusals and misuse are
 * judged by counting captured log lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv {
namespace {

class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveModule::Reset();
        // The store has to be configured before the wallet is initialized, because a currency
        // takes its starting display amount from the stored balance.
        SaveModule::Configure(files, "/data");
        wallet = std::make_unique<CurrencyModule>();
        wallet->Initialize();
    }
    void TearDown() override {
        // Destroying the wallet also withdraws its coins from the upgrade math, so no later test
        // can reach them through that global pointer.
        wallet.reset();
        SaveModule::Reset();
    }

    MemoryFileSystem files;
    LogCapture log;
    std::unique_ptr<CurrencyModule> wallet;
};

// %g keeps six significant digits and drops trailing zeros, so 15.0 becomes "15" and the expected
// event strings stay short. Its longest output for a double is far below the 32 characters
// reserved.
std::string Amount(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST_F(CurrencyTest, FreshInstallHoldsTenOfEachInTheirOwnGlobalKeys) {
    const std::vector<std::string> names = {"coins", "diamonds", "bolts"};
    ASSERT_EQ(wallet->Currencies().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // The order is part of the expectation: entry i has to carry names[i], so reordering the
        // wallet's currencies breaks this loop.
        const auto& [name, currency] = wallet->Currencies()[i];
        EXPECT_EQ(name, names[i]);
        EXPECT_EQ(currency->SaveKey(), "current_" + names[i]);
        EXPECT_EQ(currency->Current(), 10);
        EXPECT_EQ(currency->Displayed(), 10);
        EXPECT_EQ(wallet->Find(names[i]), currency);
    }
    EXPECT_EQ(&wallet->Coins(), wallet->Find("coins"));
    EXPECT_EQ(&wallet->Diamonds(), wallet->Find("diamonds"));
    EXPECT_EQ(&wallet->Bolts(), wallet->Find("bolts"));

    // Spending one currency leaves the others alone.
    EXPECT_TRUE(wallet->Diamonds().Spend(3));
    // 10 - 3 = 7 must be in the save itself. The fallback of 0 differs from both 7 and the
    // starting 10, so a missing key cannot pass.
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_diamonds", 0), 7);
    EXPECT_EQ(wallet->Coins().Current(), 10);
    EXPECT_EQ(wallet->Bolts().Current(), 10);
}

TEST_F(CurrencyTest, UnknownNameIsAConfigurationErrorNotACrash) {
    EXPECT_EQ(wallet->Find("gems"), nullptr);
    EXPECT_EQ(log.Count("No currency named \"gems\""), 1);
}

TEST_F(CurrencyTest, BalanceIsReadFromTheSaveEveryTime) {
    // This write bypasses the Currency object, so the balance moves to 42 while the display keeps
    // the 10 it took at initialization.
    SaveModule::SaveGlobalValue<double>("current_coins", 42);
    EXPECT_EQ(wallet->Coins().Current(), 42) << "nothing is cached in the currency";
    EXPECT_EQ(wallet->Coins().Displayed(), 10) << "the displayed amount is separate";

    // A currency made later starts its display at the stored balance.
    Currency again("coins");
    EXPECT_EQ(again.Displayed(), 42);
    again.Add(8, true);
    // 42 + 8 = 50 shows up in the wallet's own coins because both objects work on the same key,
    // current_coins.
    EXPECT_EQ(wallet->Coins().Current(), 50);

    // Written straight to the save, of another type, or in a store opened anew (a restart): each read
    // sees what the save holds now.
    const struct {
        const char* what;
        std::function<void()> write;
        double read;
    } cases[] = {
        {"a write to the save", [] { SaveModule::SaveGlobalValue<double>("current_coins", 64); }, 64},
        {"an entry of another type", [] { SaveModule::SaveGlobalValue<int>("current_coins", 3); }, 10},
        {"a double again", [] { SaveModule::SaveGlobalValue<double>("current_coins", 5); }, 5},
        {"a new store",
         [this] {
             // The wallet stays alive while the store beneath it is replaced, so a currency must
             // not hold on to anything from the old store.
             SaveModule::Reset();
             SaveModule::Configure(files, "/elsewhere");
             SaveModule::SaveGlobalValue<double>("current_coins", 7);
         },
         7},
    };
    // The cases share one save and depend on their order. The int entry 3 is not converted but
    // reads as the default 10, and the double 5 after it must replace that entry. The second read
    // proves that reading does not alter the result.
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(wallet->Coins().Current(), c.read) << c.what;
        EXPECT_EQ(wallet->Coins().Current(), c.read) << c.what << ", read twice";
    }
}

// Every change, whatever its result, in the order the events arrive and with what a listener reads.
TEST_F(CurrencyTest, ChangesRaiseBalanceThenDisplayAndListenersReadTheNewBalance) {
    // Being constexpr lets the lambdas below use these values without a capture.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<bool(Currency&)> change;  // false when the change reports a refusal
        bool result;
        std::vector<std::string> events;
        double current;
        double displayed;
        int errors;
    };
    // Add reports no refusal, so its lambdas use the comma operator to return true, and a rejected
    // amount shows only in the missing events and the error count. Spending 10.01 of 10 is refused
    // without an error line, while NaN and infinity log one. "add booked" raises the balance to 15
    // but leaves the display at 10.
    const Case cases[] = {
        {"spend part",
         [](Currency& c) { return c.Spend(4); },
         true,
         {"current 6 shown 10", "displayed 6"},
         6,
         6,
         0},
        {"spend all",
         [](Currency& c) { return c.Spend(10); },
         true,
         {"current 0 shown 10", "displayed 0"},
         0,
         0,
         0},
        {"spend too much", [](Currency& c) { return c.Spend(10.01); }, false, {}, 10, 10, 0},
        {"spend nothing", [](Currency& c) { return c.Spend(0); }, false, {}, 10, 10, 0},
        {"spend negative", [](Currency& c) { return c.Spend(-5); }, false, {}, 10, 10, 0},
        {"spend NaN", [](Currency& c) { return c.Spend(nan); }, false, {}, 10, 10, 1},
        {"add shown",
         [](Currency& c) { return c.Add(5, true), true; },
         true,
         {"current 15 shown 10", "displayed 15"},
         15,
         15,
         0},
        {"add booked",
         [](Currency& c) { return c.Add(5, false), true; },
         true,
         {"current 15 shown 10"},
         15,
         10,
         0},
        {"add nothing", [](Currency& c) { return c.Add(0, true), true; }, true, {}, 10, 10, 0},
        {"add negative", [](Currency& c) { return c.Add(-5, true), true; }, true, {}, 10, 10, 0},
        {"add NaN", [](Currency& c) { return c.Add(nan, true), true; }, true, {}, 10, 10, 1},
        {"add infinity", [](Currency& c) { return c.Add(inf, true), true; }, true, {}, 10, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases expect to start from 10, so the balance the previous one left must be dropped
        // before the new currency is constructed and takes its display amount.
        SaveModule::Reset();
        SaveModule::Configure(files, "/data");
        log.Clear();
        Currency coins("coins");
        std::vector<std::string> seen;
        // For Spend(4) this listener runs after the balance is stored but before the display
        // moves, hence "current 6 shown 10". Both tokens are declared after coins and seen, so
        // they are destroyed before the objects their callbacks use.
        auto a = coins.OnCurrentAmountChange.Subscribe([&] {
            seen.push_back("current " + Amount(coins.Current()) + " shown " + Amount(coins.Displayed()));
        });
        auto b = coins.OnDisplayedAmountChange.Subscribe(
            [&] { seen.push_back("displayed " + Amount(coins.Displayed())); });

        EXPECT_EQ(c.change(coins), c.result);
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(coins.Current(), c.current);
        EXPECT_EQ(coins.Displayed(), c.displayed);
        EXPECT_EQ(static_cast<int>(log.Matching("[Currency]").size()), c.errors);
    }
}

TEST_F(CurrencyTest, BalanceStopsAtTheLargestDouble) {
    const double largest = std::numeric_limits<double>::max();
    Currency& coins = wallet->Coins();
    coins.SetCurrent(largest);
    coins.SetDisplayed(largest);
    // The plain sum of the two would be infinity, from which no later spend could return. The
    // balance has to stop at the largest double, so that spending that amount lands exactly on 0.
    coins.Add(largest, true);
    EXPECT_EQ(coins.Current(), largest);
    EXPECT_EQ(coins.Displayed(), largest);
    EXPECT_TRUE(coins.Spend(largest));
    EXPECT_EQ(coins.Current(), 0);
}

TEST_F(CurrencyTest, CoinsPayForTheUpgradeMathWhileTheWalletLives) {
    EXPECT_EQ(UpgradableElementMath::CoinsSource(), &wallet->Coins());
    wallet->Coins().Add(5, true);
    EXPECT_EQ(UpgradableElementMath::CoinsSource()->Current(), 15);
    wallet.reset();
    EXPECT_EQ(UpgradableElementMath::CoinsSource(), nullptr) << "no pointer to freed coins may remain";
}

TEST_F(CurrencyTest, WalletUsedBeforeInitializeIsCreatedOnceWithAnErrorLine) {
    CurrencyModule early;
    // The first access creates the currencies and logs one line. Initialize must then keep those
    // objects, which is why the addresses are compared and not the balances.
    Currency& coins = early.Coins();
    EXPECT_EQ(coins.Current(), 10);
    EXPECT_EQ(log.Count("used before CurrencyModule.Initialize"), 1);
    early.Initialize();
    EXPECT_EQ(&early.Coins(), &coins) << "a second Initialize must not replace currencies listeners hold";
}

}  // namespace
}  // namespace pv
