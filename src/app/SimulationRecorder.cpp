/*
 * Keeps the record of one simulated game and explains why its economy stalled, if it did. Events
 * come in through callbacks: a log sink collects errors and watched videos, the bot's action
 * listener collects purchases, and a subscription follows the rank. AfterFrame, called after each
 * frame, waits for the world to be ready, starts the count through Begin and then takes one sample
 * per minute of game time. Each sample is handed to CheckStall, and Json writes out what was
 * gathered. The engine and the bot are held by reference and must outlive the recorder.
 */
#include "app/SimulationRecorder.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "game/bot/Bot.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/world/Bird.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Stage.hpp"

namespace pv {
namespace {

// The balance key a purchase's price comes from, so a stall names the value to look at.
const char* PriceKey(BotActionKind kind, int target) {
    // The texts name keys of the balance file, so they must follow a rename there. For managers a
    // negative target means the one of the school. Kinds without a price of their own give an
    // empty string, and CheckStall then leaves the hint out.
    switch (kind) {
        case BotActionKind::UnlockStage:
            return "stages_params (coinsPrice)";
        case BotActionKind::DrawKind:
            return "receptions_params (birdsPrices)";
        case BotActionKind::BuyNest:
            return "nests_params (nestsPrices)";
        case BotActionKind::UpgradeNests:
            return "nests_params (baseUpgradePrice, upgradesGrowthRate)";
        case BotActionKind::UpgradeDesk:
            return "receptions_params (baseUpgradePrice, upgradesGrowthRate)";
        case BotActionKind::UpgradeSchool:
            return "flying_school_params (baseUpgradePrice, upgradesGrowthRate)";
        case BotActionKind::HireManager:
        case BotActionKind::UpgradeManager:
            return target < 0 ? "school_manager_params" : "stage_managers_params";
        case BotActionKind::BuyLocation:
            return "locations_prices";
        default:
            return "";
    }
}

// Four significant digits keep the messages short: 12.5 stays "12.5", while 12340 becomes
// "1.234e+04".
std::string Number(double v) {
    if (std::isinf(v)) return "infinity";
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// Thousandths of a minute: enough for a report, and short in JSON.
double Round(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

SimulationRecorder::SimulationRecorder(Engine& engine, Bot& bot, Settings settings)
    : _engine(engine), _bot(bot), _settings(std::move(settings)) {
    // Set before the callbacks are added, since they call ClockMinute, which measures from this
    // moment.
    _clockStart = _engine.Clock().Now();
    // Refused balance values and other errors are what a designer must hear about.
    _sink = Log::AddSink([this](const LogLine& line) {
        // The cap keeps an error that repeats frame after frame from swelling the record.
        if (line.level == LogLevel::Error && _problems.size() < 50) _problems.push_back(line.text);
        // A rewarded video watched: the offline bonus, the airship, the booster as the player takes them.
        static const std::string watched = "#### SDKManager:: ShowRewardVideo:  location: ";
        static const std::string success = " success: True";
        const std::string& t = line.text;
        // The line must be longer than the start and the end together, so the two cannot overlap
        // and the name between them is not empty. A line that ends in "location: abc success:
        // True" is stored as "abc".
        if (t.size() > watched.size() + success.size() && t.compare(0, watched.size(), watched) == 0 &&
            t.compare(t.size() - success.size(), success.size(), success) == 0)
            _rewards.push_back({Minute(), ClockMinute(),
                                t.substr(watched.size(), t.size() - watched.size() - success.size())});
    });
    _bot.SetActionListener([this](const BotAction& a) {
        // A location bought is a move there, where ranks start again from 1.
        if (a.kind == BotActionKind::BuyLocation) {
            // Moving _location and _rank here means that rank changes in the new location are
            // measured from rank 1 and not from the rank reached in the old one.
            _location = a.target;
            _rank = 1;
        }
        // Claims, missions and boosters cost nothing: counted, but not purchases.
        if (!(a.price > 0) || !std::isfinite(a.price)) {
            ++_free[BotActionName(a.kind)];
            return;
        }
        _purchases.push_back({Minute(), ClockMinute(), BotActionName(a.kind), a.target, a.price,
                              SaveModule::CurrentLocationId()});
    });
}

// Both callbacks hold `this`, so they must be taken away before the members they write to are
// gone.
SimulationRecorder::~SimulationRecorder() {
    _bot.SetActionListener({});
    Log::RemoveSink(_sink);
}

// Minutes of play. This and ClockMinute drift apart when the device clock jumps, as it does
// between the sessions of a casual player, so events store both.
double SimulationRecorder::Minute() const { return _engine.GetTime().GameTime() / 60.0; }

double SimulationRecorder::ClockMinute() const {
    return _engine.Clock().Now().SecondsSince(_clockStart) / 60.0;
}

void SimulationRecorder::Begin() {
    // Set once, so the starting values below are not taken again and the rank is not subscribed to
    // twice.
    _begun = true;
    // The bot's meter counts every rise of the balance; the record counts from here.
    _earnedAtBegin = _bot.Earned();
    ExperienceModule* ranks = _bot.World().Ranks();
    // The starting rank and location are stored before subscribing, so the first change has
    // something to compare with.
    _rank = ranks->Rank();
    _location = SaveModule::CurrentLocationId();
    _rankWatch = ranks->OnRankChange.Subscribe([this, ranks] {
        const int rank = ranks->Rank(), location = SaveModule::CurrentLocationId();
        // A rank-up is a rise within one location; a change that comes with a move just updates
        // the stored values. A jump from 2 to 4 in one change is recorded as a single rank-up, to
        // 4.
        if (location == _location && rank > _rank)
            _rankUps.push_back({Minute(), ClockMinute(), location, rank});
        _rank = rank;
        _location = location;
    });
}

void SimulationRecorder::AfterFrame() {
    if (!_begun) {
        // Nothing is sampled until the world is ready, since Begin and TakeSample read its ranks
        // and coins.
        if (!_bot.World().Ready()) return;
        Begin();
    }
    // The tiny allowance takes in the rounding error of many added steps: a time of 59.9999999999
    // counts as 60 and is not put off by a frame.
    if (_engine.GetTime().GameTime() + 1e-9 < _nextSample) return;
    // Advances from the planned time and not from the current one, so a late frame does not shift
    // the samples that follow.
    _nextSample += 60;
    TakeSample();
}

void SimulationRecorder::TakeSample() {
    BotWorld& world = _bot.World();
    Sample s;
    s.minute = Round(Minute());
    s.clockMinute = Round(ClockMinute());
    s.coins = world.Coins()->Current();
    // Counted from Begin, so coins that the meter saw earlier are left out.
    s.earned = _bot.Earned() - _earnedAtBegin;
    // What was earned since the last sample. As samples are a minute apart, this reads as coins
    // per minute, and CheckStall uses it that way.
    s.income = s.earned - _earnedAtSample;
    _earnedAtSample = s.earned;
    // Experience is the coins earned by the desks and the school, rewards left out: while it grows, or
    // can no longer grow (the highest rank, a rank-up waiting), the economy itself is earning.
    const ExperienceModule* ranks = world.Ranks();
    const double experience = ranks->Experience();
    // The rank is compared too, so a rank change counts as income even if the experience happens
    // to read the same as before.
    if (experience != _experience || ranks->Rank() != _experienceRank || ranks->IsMaxRank() ||
        ranks->IsWaitingForClaim())
        _lastIncomeMinute = s.minute;
    _experience = experience;
    _experienceRank = ranks->Rank();
    s.rank = world.Ranks()->Rank();
    s.location = SaveModule::CurrentLocationId();
    for (const Stage* stage : world.Stages()) s.stages += stage->IsUnlocked() ? 1 : 0;
    for (const Bird* bird : world.FindAll<Bird>()) {
        if (bird->IsDestroyed()) continue;
        switch (bird->Place()) {
            // The bird's places are folded into the four that the report shows: desk, nests, bus
            // and school. Places not named here are not counted.
            case BirdPlace::Arriving:
            case BirdPlace::Queued:
                ++s.desk;
                break;
            case BirdPlace::ToNest:
            case BirdPlace::InNest:
                ++s.nests;
                break;
            case BirdPlace::ToBusStop:
            case BirdPlace::AtBusStop:
            case BirdPlace::OnBus:
                ++s.bus;
                break;
            case BirdPlace::Trainee:
                ++s.school;
                break;
            default:
                break;
        }
    }
    for (const Bus* bus : world.FindAll<Bus>())
        if (!bus->IsDestroyed()) s.bus += static_cast<int>(bus->OnBoard().size());
    // The school can be absent, in which case its queue adds nothing.
    if (const FlyingSchool* school = world.School())
        s.school += static_cast<int>(school->BirdsQueue().size());
    _samples.push_back(s);
    // Comes last, because the check reads the income and the last earning minute set above.
    CheckStall(s);
}

// Looks for two kinds of stall, no income first and no purchases second, since a game that earns
// nothing soon buys nothing either and the first is the better explanation. It compares minutes of
// play with the limits in the settings.
void SimulationRecorder::CheckStall(const Sample& s) {
    // The first stall is kept and later ones are not looked for, so the message describes the
    // moment when things stopped.
    if (!_stall.empty()) return;
    const double quiet = s.minute - _lastIncomeMinute;
    // Without a purchase the wait is counted from the start of the game. With a limit of 60 and a
    // last purchase at minute 45, the stall is reported at the sample of minute 105.
    const double lastBuy = _purchases.empty() ? 0 : _purchases.back().minute;
    std::string why;
    if (quiet >= _settings.noIncomeMinutes) {
        why = "no coin earned by a desk or the school for " + Number(quiet) + " minutes";
        // Which stage pays nothing: the desk's profit per bird comes from the balance.
        const BotObservation o = _bot.World().Observe();
        // Just the first open stage without a profit is named, to keep the message to one line.
        for (const BotStageFacts& stage : o.stages)
            if (stage.unlocked && !(stage.profit > 0)) {
                why += "; stage " + std::to_string(stage.index + 1) + " pays " + Number(stage.profit) +
                       " a bird (receptions_params baseServiceProfit)";
                break;
            }
        if (o.school.present && !(o.school.profit > 0))
            why += "; the school pays " + Number(o.school.profit) +
                   " a graduate (flying_school_params baseSchoolProfit)";
        // Where the player stands: a location with nothing open earns nothing whatever the balance says.
        int open = 0;
        // Points into o.stages, so it must not be used after `o` goes out of scope.
        const BotStageFacts* locked = nullptr;
        for (const BotStageFacts& stage : o.stages) {
            open += stage.unlocked ? 1 : 0;
            // Keeps the first locked stage in the list and ignores the ones after it.
            if (!stage.unlocked && locked == nullptr) locked = &stage;
        }
        why += "; in location " + std::to_string(o.location + 1) + " with " + std::to_string(open) +
               " stages open and " + Number(o.coins) + " coins";
        if (locked != nullptr)
            why += "; stage " + std::to_string(locked->index + 1) + " costs " + Number(locked->unlockPrice) +
                   (locked->canUnlock ? " and is on offer" : " and is not on offer (rank or tutorial)");
        const BotAction next = _bot.Policy().Choose(o);
        why +=
            next ? "; the player would buy " + next.Describe() : "; the player has nothing it wants to buy";
    } else if (s.minute - lastBuy >= _settings.noPurchaseMinutes) {
        why = "nothing bought for " + Number(s.minute - lastBuy) + " minutes";
        // The cheapest thing on offer, and how long the income of the last minute takes to pay it.
        const BotObservation o = _bot.World().Observe();
        BotAction cheapest;
        // Starts from the price that stands for no offer. The `|| !cheapest` below lets the first
        // candidate in even when its price is not lower than that, so an offer is named whenever
        // the policy has one.
        cheapest.price = kNoPrice;
        for (const BotAction& a : _bot.Policy().Candidates(o))
            if (a.price < cheapest.price || !cheapest) cheapest = a;
        if (cheapest) {
            why += "; the cheapest offer, " + cheapest.Describe() + ", costs " + Number(cheapest.price);
            // The missing coins divided by coins per minute give minutes, and 60 turns them into
            // hours: 7000 to pay with 1000 in hand at 50 a minute is 120 minutes, shown as 2
            // hours. The test for income above 0 also guards the division.
            if (s.income > 0 && std::isfinite(cheapest.price))
                why += " (" + Number((cheapest.price - s.coins) / s.income / 60) + " hours of income)";
            const std::string key = PriceKey(cheapest.kind, cheapest.target);
            if (!key.empty()) why += "; its price comes from " + key;
        }
    }
    if (why.empty()) return;
    _stall = "the economy stalled at minute " + Number(s.minute) + ": " + why;
    // Logged as a warning, so the sink above, which collects errors, does not add it to the
    // problems as well; the record carries it under "stall".
    Log::Warning("[Simulate] " + _stall);
}

// The key names are a contract with SimulationPage, which looks up "samples", "places",
// "purchases" and "minutes" by these names. It can be called at any time and describes the game up
// to that moment.
std::string SimulationRecorder::Json() const {
    using nlohmann::json;
    json samples = json::array();
    // Sample times were rounded when taken; the times of the other lists are kept exact and
    // rounded as they are written.
    for (const Sample& s : _samples)
        samples.push_back(
            {{"minute", s.minute},
             {"clock", s.clockMinute},
             {"coins", s.coins},
             {"earned", s.earned},
             {"income", s.income},
             {"rank", s.rank},
             {"location", s.location},
             {"stages", s.stages},
             {"places", {{"desk", s.desk}, {"nests", s.nests}, {"bus", s.bus}, {"school", s.school}}}});
    json purchases = json::array();
    for (const Purchase& p : _purchases)
        purchases.push_back({{"minute", Round(p.minute)},
                             {"clock", Round(p.clockMinute)},
                             {"kind", p.kind},
                             {"target", p.target},
                             {"price", p.price},
                             {"location", p.location}});
    json ranks = json::array();
    for (const RankUp& r : _rankUps)
        ranks.push_back({{"minute", Round(r.minute)},
                         {"clock", Round(r.clockMinute)},
                         {"location", r.location},
                         {"rank", r.rank}});
    json rewards = json::array();
    for (const Reward& r : _rewards)
        rewards.push_back(
            {{"minute", Round(r.minute)}, {"clock", Round(r.clockMinute)}, {"placement", r.placement}});
    // "minutes" is the end of play, which closes the last gap in the page's list of long waits.
    // "stall" is null when the economy kept going, so a reader can tell that from a message.
    json doc = {{"player", _settings.player},
                {"minutes", Round(Minute())},
                {"clockMinutes", Round(ClockMinute())},
                {"samples", samples},
                {"purchases", purchases},
                {"rankUps", ranks},
                {"freeActions", _free},
                {"rewardedVideos", rewards},
                {"problems", _problems},
                {"stall", _stall.empty() ? json(nullptr) : json(_stall)}};
    return doc.dump();
}

}  // namespace pv
