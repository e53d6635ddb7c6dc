#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {
namespace {

// A booster on a simulated clock and an in-memory save, 30 minutes a portion.
class BoosterModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalSdk::ResetForTests();
        engine.Clock().Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        Reopen();
        BoosterModule::minutesToAdd = 30;
        added = booster.OnTimeAdd.Subscribe([this] { ++timeAdds; });
    }
    void TearDown() override {
        BoosterModule::minutesToAdd = 0;
        SaveModule::Reset();
        LocalSdk::ResetForTests();
    }

    // A new run reading the save file as the last sync left it.
    void Reopen() {
        SaveModule::Reset();
        SaveModule::Configure(files, "/data", [this] { return engine.Clock().Now(); });
    }
    void Advance(double minutes) { engine.Clock().Set(engine.Clock().Now().AddSeconds(minutes * 60)); }
    double MinutesLeft() const { return booster.TimeLeft().TotalMinutes(); }
    int Reports() const {
        int n = 0;
        for (const SdkCall& call : LocalSdk::Calls())
            n += call.detail.find("\"globalBoosterActivate\"") != std::string::npos ? 1 : 0;
        return n;
    }

    LogCapture logs;
    Engine engine{3};
    MemoryFileSystem files;
    BoosterModule booster;
    Subscription added;
    int timeAdds = 0;
};

// Each activation adds a portion, never beyond five portions from now; every one is reported.
TEST_F(BoosterModuleTest, PortionsAddUpToFiveAndNoFurther) {
    const struct {
        double wait;  // minutes before the activation
        double left;  // minutes left after it
    } steps[] = {{0, 30}, {0, 60}, {0, 90}, {0, 120}, {0, 150}, {0, 150}, {20, 150}, {0, 150}, {100, 80}};
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++n);
        Advance(s.wait);
        booster.AddTime();
        EXPECT_NEAR(MinutesLeft(), s.left, 1e-6);
        EXPECT_EQ(timeAdds, n);
        EXPECT_EQ(Reports(), n);
    }
    EXPECT_FLOAT_EQ(booster.MaxMinutes(), 150);
    EXPECT_NEAR(booster.Progress(), 80.0 / 150, 1e-5);
    EXPECT_NEAR(booster.PossibleProgress(), 110.0 / 150, 1e-5);
    EXPECT_TRUE(logs.Contains("<color=green>[EVENT]</color> GlobalBoosterActivate"));
}

// Triple coins until the saved moment, not a tick longer; a new activation after it starts from now.
TEST_F(BoosterModuleTest, RunsUntilItsEndOnTheDeviceClockAcrossARestart) {
    EXPECT_FALSE(booster.IsActive()) << "no saved date";
    EXPECT_FLOAT_EQ(booster.CurrentMultiplier(), 1);
    EXPECT_FLOAT_EQ(booster.Progress(), 0);
    EXPECT_FLOAT_EQ(booster.PossibleProgress(), 0.2f);

    booster.AddTime();
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    Reopen();
    EXPECT_TRUE(booster.IsActive()) << "read back from the save";
    EXPECT_FLOAT_EQ(booster.CurrentMultiplier(), 3);

    // The clock moves on while the game is closed: a jump of 20 minutes leaves 10.
    Advance(20);
    Reopen();
    EXPECT_NEAR(MinutesLeft(), 10, 1e-6);
    EXPECT_FLOAT_EQ(booster.CurrentMultiplier(), 3);
    engine.Clock().Set(engine.Clock().Now().AddSeconds(10 * 60 - 0.001));
    EXPECT_TRUE(booster.IsActive());
    engine.Clock().Set(engine.Clock().Now().AddSeconds(0.001));
    EXPECT_FALSE(booster.IsActive()) << "exactly at its end it is over";
    EXPECT_FLOAT_EQ(booster.CurrentMultiplier(), 1);

    Advance(45);
    booster.AddTime();
    EXPECT_NEAR(MinutesLeft(), 30, 1e-6) << "from now, not from the old end";
}

// A damaged save or balance never buys more than five portions, and says what it did once.
TEST_F(BoosterModuleTest, BadDatesAndPortionsFallBackSafely) {
    const DateTime now = engine.Clock().Now();
    const struct {
        const char* what;
        std::function<void()> damage;
        double left;       // minutes left after the damage
        double afterAdd;   // after one activation
        const char* line;  // logged once
    } cases[] = {
        {"a date in the far future",
         [&] { SaveModule::SaveGlobalValue<DateTime>("global_booster_date", now.AddSeconds(86400.0 * 365)); },
         150, 150, "[Booster] The saved end"},
        {"a date that is not a date",
         [] { SaveModule::SaveGlobalValue<std::string>("global_booster_date", "soon"); }, 0, 30,
         "holds string but was read as datetime"},
        {"a negative portion", [] { BoosterModule::minutesToAdd = -30; }, 0, 0,
         "[Booster] booster_minutes is -30"},
        {"no portion", [] { BoosterModule::minutesToAdd = 0; }, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem caseFiles;
        SaveModule::Reset();
        SaveModule::Configure(caseFiles, "/data", [this] { return engine.Clock().Now(); });
        BoosterModule fresh;
        BoosterModule::minutesToAdd = 30;
        logs.Clear();
        c.damage();
        // As a damaged file would bring it in: written, synced and read back by a new run.
        ASSERT_TRUE(SaveModule::SyncMemoryFile());
        SaveModule::Reset();
        SaveModule::Configure(caseFiles, "/data", [this] { return engine.Clock().Now(); });
        EXPECT_NEAR(fresh.TimeLeft().TotalMinutes(), c.left, 1e-6);
        const int before = Reports();
        fresh.AddTime();
        EXPECT_NEAR(fresh.TimeLeft().TotalMinutes(), c.afterAdd, 1e-6);
        EXPECT_EQ(Reports(), before + 1) << "the activation is reported even when it adds nothing";
        if (c.line != nullptr) {
            EXPECT_TRUE(logs.Contains(c.line));
            EXPECT_LE(logs.Count(c.line), 1);
        }
    }
}

}  // namespace
}  // namespace pv
