#include "game/bot/BotPolicy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv {
namespace {

const BotStageFacts* StageAt(const BotObservation& o, int index) {
    for (const BotStageFacts& s : o.stages)
        if (s.index == index) return &s;
    return nullptr;
}

BotStageFacts* StageAt(BotObservation& o, int index) {
    for (BotStageFacts& s : o.stages)
        if (s.index == index) return &s;
    return nullptr;
}

double KindFactor(const BotStageFacts& s, int kinds) {
    return 1.0 + static_cast<double>(s.kindBonus) * std::max(0, kinds - 1);
}

// A hired manager's booster is started whenever it is ready, so it counts at its average.
double Speed(const BotManagerFacts& m) {
    return std::max(0.01, static_cast<double>(m.speed) + (m.hired ? m.boostGain : 0.0f));
}

}  // namespace

double BotPolicy::IncomePerSecond(const BotObservation& o) const {
    struct Flow {
        const BotStageFacts* stage;
        double speed;
        double rate;  // birds a second
    };
    // Kept between calls: the player weighs every choice with this, many times a look.
    static std::vector<Flow> flows;
    flows.clear();
    for (const BotStageFacts& s : o.stages) {
        if (!s.unlocked || s.kinds <= 0) continue;
        const bool hired = s.manager.hired;
        // Without a manager nothing there moves unless a finger reaches it.
        if (!hired && !s.reachable) continue;
        const double speed = Speed(s.manager);
        const double tap = hired ? 0.0 : _settings.tapDelay;
        const double arrival = speed / std::max(0.01f, s.arrival);
        const double service = 1.0 / (std::max(0.01f, s.service) + tap);
        const double nests = s.nests / (s.cycle / speed + _settings.nestOverhead + tap);
        flows.push_back({&s, speed, std::min({arrival, service, nests})});
    }
    // One bus fetches every stage's birds: a trip drives up to the highest stop and back, waits at
    // each stop while its birds walk in (in the stage's time) and rests; a stop sends at most its
    // places a trip.
    if (o.school.present && o.school.busSpeed > 0) {
        double top = 0, boarding = 0;
        for (const Flow& f : flows) {
            if (f.stage->busPlaces <= 0) continue;
            top = std::max(top, static_cast<double>(f.stage->busStop));
            boarding += f.stage->boarding / f.speed;
        }
        const double trip = 2 * top / o.school.busSpeed + boarding + o.school.busCooldown;
        if (trip > 0)
            for (Flow& f : flows)
                if (f.stage->busPlaces > 0) f.rate = std::min(f.rate, f.stage->busPlaces / trip);
    }
    double income = 0;
    double birds = 0;
    for (const Flow& f : flows) {
        income += f.rate * f.stage->profit;
        birds += f.rate;
    }
    if (o.school.present) {
        // Coins come at the departures: birds the school cannot train yet wait on the list and pay
        // nothing, and a long list keeps it busy even when the stages send fewer.
        const double sent =
            o.school.waiting >= _settings.backlogBirds ? std::numeric_limits<double>::infinity() : birds;
        income += std::min(sent, SchoolCapacity(o)) * o.school.profit;
    }
    // The global booster multiplies every coin while it runs.
    if (o.booster.present && o.booster.minutesLeft > 0) income *= std::max(1.0f, o.booster.multiplier);
    return income;
}

double BotPolicy::ReachIncome(const BotObservation& o) const {
    const double model = IncomePerSecond(o);
    return o.earnedPerSecond > 0 ? std::min(model, o.earnedPerSecond) : model;
}

double BotPolicy::SchoolCapacity(const BotObservation& o) const {
    if (!o.school.present) return 0;
    const BotManagerFacts& pilot = o.school.pilot;
    const double speed = Speed(pilot);
    const double training = speed / std::max(0.01f, o.school.learning);
    const double departures = pilot.hired ? speed / std::max(0.01f, o.school.departure)
                                          : static_cast<double>(_settings.traineeTaps);
    return std::min(training, departures);
}

BotObservation BotPolicy::Apply(const BotObservation& o, const BotAction& a) {
    BotObservation after = o;
    after.coins -= a.price;
    BotStageFacts* s = StageAt(after, a.target);
    BotManagerFacts* manager = a.target < 0 ? &after.school.pilot : s != nullptr ? &s->manager : nullptr;
    switch (a.kind) {
        case BotActionKind::UnlockStage:
            if (s == nullptr) break;
            s->unlocked = true;
            s->reachable = true;               // its button was on screen, so its desk is
            s->kinds = std::max(s->kinds, 1);  // the first kind comes with it for a coin
            break;
        case BotActionKind::DrawKind:
            if (s == nullptr) break;
            if (s->kinds >= 1) {
                const double gain = KindFactor(*s, s->kinds + 1) / KindFactor(*s, s->kinds);
                s->profit *= gain;
                s->nextProfit *= gain;
            }
            s->kinds += 1;
            break;
        case BotActionKind::BuyNest:
            if (s != nullptr) s->nests += 1;
            break;
        case BotActionKind::UpgradeNests:
            if (s != nullptr) s->cycle = s->nextCycle;
            break;
        case BotActionKind::UpgradeDesk:
            if (s == nullptr) break;
            s->profit = s->nextProfit;
            s->arrival = s->nextArrival;
            s->service = s->nextService;
            break;
        case BotActionKind::UpgradeSchool:
            after.school.profit = after.school.nextProfit;
            after.school.learning = after.school.nextLearning;
            after.school.busSpeed = after.school.nextBusSpeed;
            break;
        case BotActionKind::HireManager:
            if (manager != nullptr) manager->hired = true;
            break;
        case BotActionKind::UpgradeManager:
            if (manager != nullptr) manager->speed = manager->nextSpeed;
            break;
        default:
            break;
    }
    return after;
}

double BotPolicy::Value(const BotObservation& o, const BotAction& a) const {
    if (!(a.price > 0) || !std::isfinite(a.price)) return 0;
    const double before = IncomePerSecond(o);
    const BotObservation after = Apply(o, a);
    double value = (IncomePerSecond(after) - before) / a.price;
    if (a.kind == BotActionKind::HireManager) {
        const BotStageFacts* s = StageAt(after, a.target);
        const BotManagerFacts* m = a.target < 0 ? &after.school.pilot : s != nullptr ? &s->manager : nullptr;
        if (m != nullptr && !m->upgrade.maxed && std::isfinite(m->upgrade.price) && m->upgrade.price > 0) {
            const BotAction upgrade{BotActionKind::UpgradeManager, a.target, m->upgrade.price};
            const double both = (IncomePerSecond(Apply(after, upgrade)) - before) / (a.price + upgrade.price);
            value = std::max(value, both);
        }
    }
    return value > 0 ? value : 0;
}

std::vector<BotAction> BotPolicy::Candidates(const BotObservation& o) const {
    std::vector<BotAction> out;
    auto offer = [&out](BotActionKind kind, int target, double price) {
        if (std::isfinite(price) && price > 0) out.push_back({kind, target, price});
    };
    for (const BotStageFacts& s : o.stages) {
        if (!s.unlocked) {
            if (s.canUnlock) offer(BotActionKind::UnlockStage, s.index, s.unlockPrice);
            continue;
        }
        if (s.kinds < s.maxKinds) offer(BotActionKind::DrawKind, s.index, s.kindPrice);
        if (s.nests < s.maxNests) offer(BotActionKind::BuyNest, s.index, s.nestPrice);
        if (!s.nestsLevel.maxed) offer(BotActionKind::UpgradeNests, s.index, s.nestsLevel.price);
        if (!s.deskLevel.maxed) offer(BotActionKind::UpgradeDesk, s.index, s.deskLevel.price);
        if (!s.manager.hired && s.manager.canHire)
            offer(BotActionKind::HireManager, s.index, s.manager.hirePrice);
        if (s.manager.hired && !s.manager.upgrade.maxed)
            offer(BotActionKind::UpgradeManager, s.index, s.manager.upgrade.price);
    }
    if (o.school.present) {
        if (!o.school.level.maxed) offer(BotActionKind::UpgradeSchool, -1, o.school.level.price);
        const BotManagerFacts& pilot = o.school.pilot;
        if (!pilot.hired && pilot.canHire) offer(BotActionKind::HireManager, -1, pilot.hirePrice);
        if (pilot.hired && !pilot.upgrade.maxed)
            offer(BotActionKind::UpgradeManager, -1, pilot.upgrade.price);
    }
    return out;
}

BotAction BotPolicy::NextInOrder(const BotObservation& o) {
    const BotStageFacts* first = StageAt(o, 0);
    if (first == nullptr) return {};
    const BotStageFacts* second = StageAt(o, 1);
    struct Step {
        bool done;
        bool open;
        BotAction action;
    };
    const Step steps[] = {
        {first->unlocked, first->canUnlock, {BotActionKind::UnlockStage, 0, first->unlockPrice}},
        {first->kinds >= 1, first->unlocked, {BotActionKind::DrawKind, 0, first->kindPrice}},
        {first->deskLevel.level >= 2,
         !first->deskLevel.maxed,
         {BotActionKind::UpgradeDesk, 0, first->deskLevel.price}},
        {first->nestsLevel.level >= 2,
         !first->nestsLevel.maxed,
         {BotActionKind::UpgradeNests, 0, first->nestsLevel.price}},
        {!o.school.present || o.school.level.level >= 2,
         !o.school.level.maxed,
         {BotActionKind::UpgradeSchool, -1, o.school.level.price}},
        {first->nests >= 2 || first->maxNests < 2, true, {BotActionKind::BuyNest, 0, first->nestPrice}},
        {first->kinds >= 2 || first->maxKinds < 2, true, {BotActionKind::DrawKind, 0, first->kindPrice}},
        {first->manager.hired,
         first->manager.canHire,
         {BotActionKind::HireManager, 0, first->manager.hirePrice}},
        {second == nullptr || second->unlocked,
         second != nullptr && second->canUnlock,
         {BotActionKind::UnlockStage, 1, second != nullptr ? second->unlockPrice : kNoPrice}},
    };
    for (const Step& step : steps) {
        if (step.done) continue;
        if (!step.open || !std::isfinite(step.action.price)) return {};
        return step.action;
    }
    return {};
}

bool BotPolicy::WorthAnother(const BotObservation& o, const BotAction& done) const {
    BotAction again;
    for (const BotAction& a : Candidates(o))
        if (a == done) again = a;
    if (!again || !std::isfinite(again.price) || o.coins < again.price) return false;
    const BotAction best = Choose(o);
    if (best == again) return true;
    // Saving for something, or something that comes first (a claim, a booster, a stage): out.
    const bool upgrade = best.kind == BotActionKind::UpgradeNests ||
                         best.kind == BotActionKind::UpgradeDesk ||
                         best.kind == BotActionKind::UpgradeSchool ||
                         best.kind == BotActionKind::UpgradeManager || best.kind == BotActionKind::BuyNest;
    if (!best || !upgrade) return false;
    return Value(o, again) >= _settings.windowLoyalty * Value(o, best);
}

BotAction BotPolicy::Choose(const BotObservation& o) const {
    if (o.rankWaiting) return {BotActionKind::ClaimRank, -1, 0};
    // Missions and the booster cost nothing but a tap (and an advert): taken whenever offered.
    if (o.mission.present && o.mission.completed) return {BotActionKind::ClaimMission, -1, 0};
    if (o.mission.present && !o.mission.started) return {BotActionKind::StartMission, -1, 0};
    // Started again when it has run out, as a player sees its button light up; with no advert to
    // watch it waits, and the shop goes on.
    if (o.booster.present && o.booster.advertReady && o.booster.portion > 0 && o.booster.minutesLeft <= 0)
        return {BotActionKind::GlobalBooster, -1, 0};
    for (const BotStageFacts& s : o.stages)
        if (s.unlocked && s.manager.hired && s.manager.canBoost)
            return {BotActionKind::ActivateBooster, s.index, 0};
    if (o.school.present && o.school.pilot.hired && o.school.pilot.canBoost)
        return {BotActionKind::ActivateBooster, -1, 0};

    auto buyOrSave = [&o](const BotAction& a) -> BotAction { return o.coins >= a.price ? a : BotAction{}; };

    // A stage without a bird earns nothing: its first kind comes before anything else.
    for (const BotStageFacts& s : o.stages)
        if (s.unlocked && s.kinds == 0 && std::isfinite(s.kindPrice))
            return buyOrSave({BotActionKind::DrawKind, s.index, s.kindPrice});

    // Goals are weighed against the income the player really has, not the model's hopes.
    const double income = ReachIncome(o);
    BotAction goal;
    // A stage out of a finger's reach runs only with its manager: hired as soon as the rank allows.
    for (const BotStageFacts& s : o.stages)
        if (s.unlocked && s.kinds > 0 && !s.reachable && !s.manager.hired && s.manager.canHire &&
            std::isfinite(s.manager.hirePrice)) {
            goal = {BotActionKind::HireManager, s.index, s.manager.hirePrice};
            break;
        }

    if (BotAction next = NextInOrder(o); next && !goal) return buyOrSave(next);

    // The next location once this one's school is full: leaving earlier skips what its ranks open.
    const bool allOpen =
        std::all_of(o.stages.begin(), o.stages.end(), [](const BotStageFacts& s) { return s.unlocked; });
    if (!goal && allOpen && o.mapUnlocked)
        for (const BotLocationFacts& l : o.locations) {
            if (l.unlocked || !std::isfinite(l.price)) continue;
            if (o.coins >= l.price || l.price <= income * _settings.locationSeconds)
                goal = {BotActionKind::BuyLocation, l.index, l.price};
            break;  // only the next location is a goal
        }
    if (!goal)
        for (const BotStageFacts& s : o.stages) {
            if (s.unlocked) continue;
            if (s.canUnlock && std::isfinite(s.unlockPrice) &&
                (o.coins >= s.unlockPrice || s.unlockPrice <= income * _settings.stageSeconds))
                goal = {BotActionKind::UnlockStage, s.index, s.unlockPrice};
            break;  // stages open in order
        }
    if (goal && o.coins >= goal.price) return goal;

    BotAction best;
    double bestValue = 0;
    const double reach = o.coins + income * _settings.saveSeconds;
    for (const BotAction& a : Candidates(o)) {
        if (a.price > reach || a == goal) continue;
        const double value = Value(o, a);
        if (value > bestValue) {
            bestValue = value;
            best = a;
        }
    }
    if (!best || o.coins < best.price) return {};
    // While saving, a buy is made only when it pays for itself before the goal would be reached
    // without it: then it brings the goal nearer, not further.
    if (goal && !(income > 0 && 1.0 / bestValue < (goal.price - o.coins) / income)) return {};
    return best;
}

}  // namespace pv
