#pragma once

#include <limits>
#include <vector>

namespace pv {

// What the built-in player knows about the game when it decides what to buy: plain numbers only, so
// the same policy can run on a model of the economy (the balance simulator) as well as on the game.
// A price the game cannot offer is infinite.

constexpr double kNoPrice = std::numeric_limits<double>::infinity();

// A value now and after the offered upgrade.
struct BotLevelled {
    int level = 1;
    bool maxed = true;
    double price = kNoPrice;  // of the offered upgrade
    int levels = 0;           // levels the offer adds
};

struct BotManagerFacts {
    bool hired = false;
    bool canHire = false;  // the rank allows it
    double hirePrice = kNoPrice;
    BotLevelled upgrade;
    float speed = 1, nextSpeed = 1;  // speed multiplier now and after the upgrade, no booster running
    float boostGain = 0;             // average speed a booster adds when started whenever it is ready
    bool canBoost = false;           // hired and the booster is ready
};

struct BotStageFacts {
    int index = 0;
    bool unlocked = false;
    bool canUnlock = false;  // the rank allows it and its face is on show
    double unlockPrice = kNoPrice;
    bool reachable = false;  // a finger reaches its desk

    int kinds = 0;  // bird kinds at the desk
    int maxKinds = 3;
    double kindPrice = kNoPrice;
    float kindBonus = 0.25f;  // profit share each kind beyond the first adds

    int nests = 1;  // owned, the free one included
    int maxNests = 1;
    double nestPrice = kNoPrice;
    BotLevelled nestsLevel;
    float cycle = 10, nextCycle = 10;  // laying + hatching + growing up, seconds at speed 1

    BotLevelled deskLevel;
    double profit = 0, nextProfit = 0;  // per served bird, with the kinds' bonus, before any booster
    float arrival = 4, nextArrival = 4;
    float service = 2, nextService = 2;

    BotManagerFacts manager;

    // The bus: only the birds standing at the stop board, so a trip takes at most busPlaces.
    int busPlaces = 0;   // 0: no bus stop, no bus limit
    float busStop = 0;   // how far the bus drives up from the school to this stop, units
    float boarding = 0;  // seconds the last bird walks to the bus at speed 1
};

struct BotSchoolFacts {
    bool present = false;
    BotLevelled level;
    double profit = 0, nextProfit = 0;  // per graduate, before any booster
    float learning = 3, nextLearning = 3;
    float departure = 0.4f;  // seconds between a hired pilot's departures at speed 1
    int waiting = 0;         // birds on the waiting list
    BotManagerFacts pilot;
    float busSpeed = 0, nextBusSpeed = 0;  // units a second now and after the upgrade; 0: no bus
    float busCooldown = 0;                 // rest after each delivery, seconds
};

struct BotLocationFacts {
    int index = 0;
    bool unlocked = false;
    bool loaded = false;
    double price = kNoPrice;
};

struct BotMissionFacts {
    bool present = false;  // the sequence has a mission now
    bool started = false;
    bool completed = false;  // started and its goal reached: the reward waits
};

struct BotBoosterFacts {
    bool present = false;
    float minutesLeft = 0;
    float portion = 0;         // minutes one advert adds
    float multiplier = 1;      // on the coins while it runs
    bool advertReady = false;  // its rewarded advert can be watched now
};

struct BotObservation {
    double coins = 0;
    int location = 0;
    int rank = 1;
    bool rankWaiting = false;  // a rank-up waits to be claimed
    bool mapUnlocked = false;
    std::vector<BotStageFacts> stages;
    BotSchoolFacts school;
    std::vector<BotLocationFacts> locations;
    BotMissionFacts mission;
    BotBoosterFacts booster;
    // Coins a second the player has really earned lately (rewards included); 0 when not known.
    double earnedPerSecond = 0;
};

}  // namespace pv
