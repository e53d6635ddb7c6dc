/*
 * Prepares tests of the nest, reception and flying school math, whose balance tables are static
 * and so outlive a single test. The tables are emptied both before and after a test, so a test
 * fills in just the values it needs and leaves none behind.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/ICurrencyBalance.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/economy/UpgradableElementMath.hpp"

namespace pv::test {

class FakeCoins : public ICurrencyBalance {
public:
    // Reads the public field on each call, so a test can change the balance midway and the next
    // read sees it.
    double Current() const override { return balance; }
    double balance = 0;
};

// A fresh in-memory save, coins wired in, and the balance variables back at their empty values.
class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SaveModule::Reset();
        SaveModule::Configure(files, "/data");
        UpgradableElementMath::SetCoinsSource(&coins);
        ClearBalance();
    }
    void TearDown() override {
        // The source is a pointer to a member of this fixture, so it must be withdrawn before the
        // fixture is destroyed.
        UpgradableElementMath::SetCoinsSource(nullptr);
        ClearBalance();
        SaveModule::Reset();
    }

    // A static balance variable added to these classes has to be cleared here too, or its value
    // leaks into later tests.
    static void ClearBalance() {
        NestsMath::_nestsParams.clear();
        NestsMath::_nestsMaxLevel = 0;
        NestsMath::_baseHatchingTime = NestsMath::_minHatchingTime = 0;
        NestsMath::_baseGrowingUpTime = NestsMath::_minGrowingUpTime = 0;
        NestsMath::_baseLayingTime = NestsMath::_minLayingTime = 0;
        ReceptionMath::_receptionsParams.clear();
        ReceptionMath::_receptionMaxLevel = 0;
        ReceptionMath::birdProfitBonus = 0;
        ReceptionMath::_baseClientArrivalTime = ReceptionMath::_minClientArrivalTime = 0;
        ReceptionMath::_baseServiceTime = ReceptionMath::_minServiceTime = 0;
        FlyingSchoolMath::_balanceParams.clear();
        FlyingSchoolMath::_flyingSchoolMaxLevel = 0;
        FlyingSchoolMath::_baseBusSpeedPerUnit = FlyingSchoolMath::_maxBusSpeedPerUnit = 0;
        FlyingSchoolMath::_baseLearningTime = FlyingSchoolMath::_minLearningTime = 0;
    }

    MemoryFileSystem files;
    FakeCoins coins;
    LogCapture log;
};

}  // namespace pv::test
