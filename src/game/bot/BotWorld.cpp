/*
 * Reads the running game for the built-in player: it gathers the numbers to decide on and finds
 * the objects to tap. The lookups near the top fetch modules and scene objects afresh on each call
 * and may return null, which the rest has to allow for. Observe copies their state into a plain
 * snapshot, while the tap finders return live objects. Both share the reach tests, which tell
 * whether a finger could get to an object now or after scrolling.
 */
#include "game/bot/BotWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TapPoint.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/sdk/MVXRewardedAds.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Location.hpp"
#include "game/world/ManagerViewBase.hpp"
#include "game/world/Map.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"

namespace pv {
namespace {

// Describes the upgrade on offer for anything with levels. At the maximum no offer is asked for,
// and the step and price keep their defaults.
BotLevelled Levelled(const UpgradableElementMath& math) {
    BotLevelled out;
    out.level = math.Level();
    out.maxed = math.IsMaxed();
    if (!out.maxed) {
        const UpgradeInfo offer = math.GetUpgradeInformation();
        out.levels = offer.levels;
        // An offer of zero levels cannot be bought, so its price is replaced by the marker for no
        // price.
        out.price = offer.levels > 0 ? offer.price : kNoPrice;
    }
    return out;
}

// boosterMultiplier replaces the base speed of 1 while a booster runs.
BotManagerFacts ManagerFacts(const ManagerBase& m, int rank, float boosterMultiplier) {
    BotManagerFacts out;
    out.hired = m.IsUnlocked();
    // Only the rank is compared here; whether the coins suffice is left to whoever reads the
    // price.
    out.canHire = rank >= m.Params().unlockRank;
    out.hirePrice = m.Params().hirePrice;
    out.upgrade.level = m.Level();
    out.upgrade.maxed = m.IsMaxed();
    if (!out.upgrade.maxed) {
        // A manager is upgraded one level at a time, unlike the offers in Levelled, which may span
        // several.
        out.upgrade.levels = 1;
        out.upgrade.price = m.UpgradePrice();
    }
    // The work speed is a bonus on top of a base of 1, so 0.5 gives 1.5.
    out.speed = 1.0f + m.WorkSpeed();
    out.nextSpeed = 1.0f + m.NextWorkSpeed();
    // The gain is averaged over one boost and its cooldown: a multiplier of 3 for 60 seconds with
    // 240 of cooldown gives 2 * 60 / 300 = 0.4. The checks avoid a division by zero and a gain
    // from a multiplier of 1 or less.
    const float cycle = m.BoosterDuration() + m.Cooldown();
    if (cycle > 0 && boosterMultiplier > 1)
        out.boostGain = (boosterMultiplier - 1.0f) * m.BoosterDuration() / cycle;
    // Observe narrows this further by whether the booster's button is in reach.
    out.canBoost = out.hired && m.CanActivateBooster();
    return out;
}

// The bus's trip to a stage: how far up its stop is, its places, and the walk of the last bird in.
void BusFacts(const Stage& stage, const Bus* bus, BotStageFacts& s) {
    const GameObject* stop = stage.busStop.Get();
    // Without a bus or a stop the trip's fields keep their defaults.
    if (bus == nullptr || stop == nullptr) return;
    const Vector3 at = stop->GetTransform().Position();
    // Only the vertical distance counts: a stop at 14 and a bus starting at 2 give 12.
    s.busStop = std::fabs(at.y - bus->InitialPosition().y);
    const Vector3 pickUp = at - Vector3(0.5f, 0, 0);
    for (const Handle<QueuePosition>& handle : stage.busStopPositions)
        if (const QueuePosition* place = handle.Get()) {
            ++s.busPlaces;
            // Overwritten at each place, so the last one present in the list decides the walk's
            // length.
            s.boarding = Vector3::Distance(place->GetGameObject().GetTransform().Position(), pickUp);
        }
}

// The time of one bird from laying through hatching to grown: 4, 6 and 5 seconds make 15.
float Cycle(const NestsMath& math, int level) {
    return math.GetLayingTime(level) + math.GetHatchingTime(level) + math.GetGrowingUpTime(level);
}

}  // namespace

// Stages, coins and ranks come from different sources, so each is checked, along with the
// configuration. Observe can run without coins or ranks but then fills in 0 coins and rank 1,
// which would mislead a decision.
bool BotWorld::Ready() const {
    return RemoteConfigModule::IsInitialized() && !Stages().empty() && Coins() != nullptr &&
           Ranks() != nullptr;
}

// Keeps the loader's order, which need not follow the stage index; entries without a Stage
// component are left out.
std::vector<Stage*> BotWorld::Stages() const {
    std::vector<Stage*> out;
    for (GameObject* object : LevelLoader::References("stages"))
        if (Stage* s = object->GetComponent<Stage>()) out.push_back(s);
    return out;
}

// Compares the stage's own index, not its position in the list, and gives null when none matches.
Stage* BotWorld::StageAt(int index) const {
    for (Stage* s : Stages())
        if (s->index == index) return s;
    return nullptr;
}

// Searches the whole world on each call and takes the first one found, or null.
SchoolManager* BotWorld::Pilot() const {
    const std::vector<SchoolManager*> found = _engine.GetWorld().FindAllObjectsOfType<SchoolManager>();
    return found.empty() ? nullptr : found.front();
}

FlyingSchool* BotWorld::School() const {
    const std::vector<FlyingSchool*> found = _engine.GetWorld().FindAllObjectsOfType<FlyingSchool>();
    return found.empty() ? nullptr : found.front();
}

// Null both without a school and when the school has no parameters yet, so one check covers the
// two.
UpgradableElementMath* BotWorld::SchoolMath() const {
    const FlyingSchool* school = School();
    return school != nullptr ? school->MathParams() : nullptr;
}

Map* BotWorld::GetMap() const {
    const std::vector<Map*> found = _engine.GetWorld().FindAllObjectsOfType<Map>();
    return found.empty() ? nullptr : found.front();
}

Location* BotWorld::LocationAt(int index) const {
    const Map* map = GetMap();
    if (map == nullptr) return nullptr;
    for (const Handle<Location>& l : map->locations)
        if (l && l->index == index) return l.Get();
    return nullptr;
}

// Null exactly while the shared currency module is not set, so callers need only test the result.
Currency* BotWorld::Coins() const {
    return Stage::_currencyModule != nullptr ? &Stage::_currencyModule->Coins() : nullptr;
}

InterfaceModule* BotWorld::Windows() const {
    GameObject* root = LevelLoader::Reference("interfaceModule");
    return root != nullptr ? root->GetComponent<InterfaceModule>() : nullptr;
}

bool BotWorld::AnyWindowOpen() const {
    // With no interface module nothing can be open, so taps are not held back.
    const InterfaceModule* windows = Windows();
    if (windows == nullptr) return false;
    // The backdrop fades away after the last window and takes taps until it is gone.
    const Backdrop* backdrop = windows->backdrop.Get();
    return windows->IsAnyScreenOpened() || (backdrop != nullptr && backdrop->IsActive());
}

ExperienceModule* BotWorld::Ranks() const { return Stage::_experienceModule; }

BirdsModule* BotWorld::Catalogue() const { return Stage::_birdsModule; }

// The cast also turns a module that was not found into null.
BoosterModule* BotWorld::Booster() const {
    return dynamic_cast<BoosterModule*>(GameCore::FindModule("BoosterModule"));
}

MissionsModule* BotWorld::Missions() const { return MissionsModule::Instance(); }

BirdDrawWindow* BotWorld::DrawWindow() const {
    const InterfaceModule* windows = Windows();
    return windows != nullptr ? windows->Get<BirdDrawWindow>() : nullptr;
}

// Works out the next tap of a bird draw from the window's state: the egg, then a card, then the
// take button. Null means wait or nothing to do, so it can be called again at each step.
GameObject* BotWorld::FindDrawTap() const {
    BirdDrawWindow* draw = DrawWindow();
    if (draw == nullptr || !draw->IsVisible() || draw->IsAnimating()) return nullptr;
    Egg* egg = draw->egg.Get();
    // A whole egg comes first; a window without an egg goes straight on to the cards.
    if (egg != nullptr && !egg->IsCracked())
        return Reaches(egg->GetGameObject()) ? &egg->GetGameObject() : nullptr;
    if (!draw->CanSelect()) return nullptr;  // the shell is still opening
    if (!draw->HasSelected()) {
        const Reception* desk = draw->CurrentReception();
        const std::vector<BirdCardDisplay*> dealt = draw->ActiveCards();
        // The first card dealt is the fallback when there is no desk to compare with or every bird
        // is already owned.
        BirdCardDisplay* pick = dealt.empty() ? nullptr : dealt.front();
        if (desk != nullptr)
            for (BirdCardDisplay* card : dealt) {
                const std::vector<std::string>& owned = desk->UnlockedBirds();
                // The first bird not yet in the desk's list wins, so the draw adds a new kind when
                // it can.
                if (std::find(owned.begin(), owned.end(), card->Identifier) == owned.end()) {
                    pick = card;
                    break;
                }
            }
        // The tap goes to the button on the card, not to the card's own object.
        ActionButton* back = pick != nullptr ? pick->backButton.Get() : nullptr;
        return back != nullptr && Reaches(back->GetGameObject()) ? &back->GetGameObject() : nullptr;
    }
    // The take button, once the result has slid in and stands still under the finger.
    ActionButton* take = draw->closeButton.Get();
    const GameObject* result = draw->secondStepContainer.Get();
    // The result slides up to a local height of 0: at -0.5 it is still moving, and the small
    // tolerance absorbs rounding.
    if (take == nullptr || result == nullptr || !result->ActiveInHierarchy() ||
        result->GetTransform().LocalPosition().y < -0.01f)
        return nullptr;
    return Reaches(take->GetGameObject()) ? &take->GetGameObject() : nullptr;
}

// The cheap activity check comes first and spares the lookup on screen for hidden objects.
bool BotWorld::Reaches(const GameObject& object) const {
    return object.ActiveInHierarchy() && TapPoint::Reaches(_engine.GetWorld(), _engine.GetScreen(), object);
}

// Answers whether the view could be brought to the object without moving it. It looks at height
// alone, so it does not notice something lying on top.
bool BotWorld::ReachesByScrolling(const GameObject& object) const {
    if (!object.ActiveInHierarchy()) return false;
    const std::vector<StageScroll*> scrolls = _engine.GetWorld().FindAllObjectsOfType<StageScroll>(false);
    const StageScroll* scroll = scrolls.empty() ? nullptr : scrolls.front();
    const Camera* view = scroll != nullptr ? scroll->GetScrollCamera() : nullptr;
    // A locked scroll cannot bring anything into view.
    if (view == nullptr || scroll->ScrollLock()) return false;
    // Somewhere in the band the view can stop at, the object is well inside the screen.
    const float y = object.GetTransform().Position().y;
    // The stop is the object's height limited to the scroll's band. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    const float stop =
        std::clamp(y, scroll->scrollAreaBottomY, std::max(scroll->scrollAreaBottomY, scroll->scrollAreaTopY));
    // With a band up to 20 and a camera size of 6, an object at 24 is 4 from the stop and within
    // 4.8; one at 25 is not.
    return std::fabs(y - stop) < 0.8f * view->OrthographicSize();
}

// Takes a snapshot that holds values rather than pointers into the game. Parts whose module or
// object is absent keep their defaults, and the present flags of mission, booster and school tell
// such defaults from real values.
BotObservation BotWorld::Observe() const {
    BotObservation o;
    const ExperienceModule* ranks = Ranks();
    o.coins = Coins() != nullptr ? Coins()->Current() : 0;
    o.location = SaveModule::CurrentLocationId();
    o.rank = ranks != nullptr ? ranks->Rank() : 1;
    o.rankWaiting = ranks != nullptr && ranks->IsWaitingForClaim();
    if (const MissionsModule* missions = Missions();
        missions != nullptr && missions->HasMissions() && !missions->CompletedAllMissions()) {
        o.mission.present = true;
        o.mission.started = MissionsModule::IsStarted();
        // The current mission is asked only once it is started, so one still waiting to start is
        // never shown as completed.
        o.mission.completed = o.mission.started && missions->CurrentMission().IsCompleted();
    }
    if (const BoosterModule* booster = Booster()) {
        o.booster.present = true;
        o.booster.minutesLeft = static_cast<float>(booster->TimeLeft().TotalMinutes());
        o.booster.portion = BoosterModule::minutesToAdd;
        o.booster.multiplier = booster->CurrentMultiplier();
        o.booster.advertReady = MVXRewardedAds::IsReady();
    }

    const std::vector<Bus*> buses = _engine.GetWorld().FindAllObjectsOfType<Bus>();
    // One bus serves the facts of all stages and the school, so it is found once, before the loop.
    const Bus* bus = buses.empty() ? nullptr : buses.front();
    for (const Stage* stage : Stages()) {
        BotStageFacts s;
        s.index = stage->index;
        s.unlocked = stage->IsUnlocked();
        const StageView* view = stage->View();
        // A stage with a view must also be showing it; one without a view is judged by the unlock
        // rule alone.
        s.canUnlock =
            !s.unlocked && stage->CanUnlockForCurrencies() && (view == nullptr || view->IsVisible());
        s.unlockPrice = stage->BalanceParams().coinsPrice;
        s.maxNests = static_cast<int>(stage->nests.size());
        // The purchased count leaves out one nest that is there from the start: 1 purchased of 4
        // gives 2. The cap keeps the result within the list.
        s.nests = std::min(s.maxNests, stage->PurchasedNests() + 1);
        if (const NestsMath* nests = stage->GetNestsMath()) {
            s.nestPrice = s.nests < s.maxNests ? nests->NestNestPrice() : kNoPrice;
            // A nest whose price button is not on offer cannot be bought (the tutorial shows it later).
            if (s.nests < s.maxNests) {
                // With 2 nests in use the next is at index 2; the check above keeps that index
                // inside the list.
                const Nest* next = stage->nests[static_cast<size_t>(s.nests)].Get();
                const GameObject* button = next != nullptr ? next->purchaseButton.Object() : nullptr;
                if (button != nullptr && !button->ActiveSelf()) s.nestPrice = kNoPrice;
            }
            s.nestsLevel = Levelled(*nests);
            s.cycle = Cycle(*nests, s.nestsLevel.level);
            // The level after the offer is capped: level 48 with 5 on offer and a maximum of 50
            // reads the times of level 50.
            s.nextCycle =
                Cycle(*nests, std::min(nests->MaxLevel(), s.nestsLevel.level + s.nestsLevel.levels));
        }
        if (const Reception* desk = stage->reception.Get()) {
            // The scroll's band first: it costs a comparison, a finger's reach a raycast.
            s.reachable =
                s.unlocked && (ReachesByScrolling(desk->GetGameObject()) || Reaches(desk->GetGameObject()));
            s.kinds = desk->UnlockedBirdsCount();
            s.kindBonus = ReceptionMath::birdProfitBonus;
            if (const ReceptionMath* math = desk->MathParams()) {
                // Once all kinds are there no further price is asked for.
                s.kindPrice = s.kinds < s.maxKinds ? math->NextBirdPrice() : kNoPrice;
                s.deskLevel = Levelled(*math);
                // The same cap as for the nests; it keeps the formulas below within the levels
                // that exist.
                const int next = std::min(math->MaxLevel(), s.deskLevel.level + s.deskLevel.levels);
                s.profit = math->GetServiceProfit(s.deskLevel.level);
                s.nextProfit = math->GetServiceProfit(next);
                s.arrival = math->GetClientArrivalTime(s.deskLevel.level);
                s.nextArrival = math->GetClientArrivalTime(next);
                s.service = math->GetServiceTime(s.deskLevel.level);
                s.nextService = math->GetServiceTime(next);
            }
        }
        if (const StageManager* m = stage->manager.Get()) {
            // The multiplier is shared by all stage managers, while the school's manager uses its
            // own.
            s.manager = ManagerFacts(*m, o.rank, StageManager::_boosterMultiplier);
            // Where its button is matters only for a booster that is ready.
            s.manager.canBoost = s.manager.canBoost && BoosterInReach(*m);
        }
        BusFacts(*stage, bus, s);
        o.stages.push_back(s);
    }
    // Readers get the stages by index, whatever order the loader gave them in.
    std::sort(o.stages.begin(), o.stages.end(),
              [](const BotStageFacts& a, const BotStageFacts& b) { return a.index < b.index; });

    if (const SchoolManager* pilot = Pilot()) {
        o.school.pilot = ManagerFacts(*pilot, o.rank, SchoolManager::_boosterMultiplier);
        o.school.pilot.canBoost = o.school.pilot.canBoost && BoosterInReach(*pilot);
    }
    // The school's figures need its parameters, so a school without them is reported as not
    // present.
    if (const FlyingSchool* school = School(); school != nullptr && school->MathParams() != nullptr) {
        const FlyingSchoolMath& math = *school->MathParams();
        o.school.present = true;
        o.school.level = Levelled(math);
        const int next = std::min(math.MaxLevel(), o.school.level.level + o.school.level.levels);
        o.school.profit = math.GetProfit(o.school.level.level);
        o.school.nextProfit = math.GetProfit(next);
        o.school.learning = math.GetLearningTime(o.school.level.level);
        o.school.nextLearning = math.GetLearningTime(next);
        o.school.departure = FlyingSchool::_baseBirdsDepartureInterval;
        o.school.waiting = static_cast<int>(school->BirdsQueue().size());
        // The speeds come from the school's level but mean something only with a bus in the scene.
        if (bus != nullptr) {
            o.school.busSpeed = math.GetBusSpeedPerUnit(o.school.level.level);
            o.school.nextBusSpeed = math.GetBusSpeedPerUnit(next);
            o.school.busCooldown = Bus::_busCooldown;
        }
    }

    if (const Map* map = GetMap()) {
        o.mapUnlocked = map->IsUnlocked();
        for (const Handle<Location>& handle : map->locations) {
            const Location* l = handle.Get();
            // An empty handle adds no entry, so the list can be shorter than the map's.
            if (l == nullptr) continue;
            BotLocationFacts facts;
            facts.index = l->index;
            facts.unlocked = l->IsUnlocked();
            facts.loaded = l->IsLoaded();
            // A location without a price gets the marker for no price, so it is not taken for a
            // free one.
            facts.price = l->Price().value_or(kNoPrice);
            o.locations.push_back(facts);
        }
        std::sort(o.locations.begin(), o.locations.end(),
                  [](const BotLocationFacts& a, const BotLocationFacts& b) { return a.index < b.index; });
    }
    return o;
}

GameObject* BotWorld::FindTap() const { return FindTap(true); }

// Takes the first candidate regardless of reach and returns it only if a finger cannot get there.
// A first candidate in reach gives null, even if others further on are not.
GameObject* BotWorld::FindOutOfReach() const {
    GameObject* wanted = FindTap(false);
    return wanted != nullptr && !Reaches(*wanted) ? wanted : nullptr;
}

bool BotWorld::BoosterInReach(const ManagerBase& manager) const {
    // A person starts a booster whose button is on screen; one elsewhere waits until the view passes.
    const ManagerViewBase* badge = manager.GetGameObject().GetComponent<ManagerViewBase>();
    const GameObject* button = badge != nullptr ? badge->activateBoosterButton.Object() : nullptr;
    // Without a button there is no place on screen to wait for, so the booster counts as in reach.
    return button == nullptr || Reaches(*button);
}

// Tells a waiting bird from a mere speed-up: the flag is still true only when FindTap returned
// before it came to the timers.
bool BotWorld::BirdWaits() const {
    bool waiting = false;
    return FindTap(true, &waiting) != nullptr && waiting;
}

// Returns waiting customers and birds at once as it meets them, and collects running timers for a
// second pass. With reachableOnly off the reach test always passes, so the first candidate wins
// wherever it is.
GameObject* BotWorld::FindTap(bool reachableOnly, bool* waiting) const {
    auto reach = [&](const GameObject& object) { return !reachableOnly || Reaches(object); };
    // Set before the search so that each early return below leaves it true.
    if (waiting != nullptr) *waiting = true;
    // Birds waiting for a finger first, then timers worth speeding up.
    std::vector<GameObject*> boosts;
    for (Stage* stage : Stages()) {
        if (!stage->IsUnlocked()) continue;
        Reception* desk = stage->reception.Get();
        // A desk with no bird kinds yet leaves out the whole stage, its nests included.
        if (desk == nullptr || desk->UnlockedBirdsCount() == 0) continue;
        const bool hired = stage->IsManagerHired();
        // A hired manager does this work, so only a stage without one needs the finger; its timers
        // are still collected below.
        if (!hired && desk->CanStart() && desk->IsDone() && reach(desk->GetGameObject()))
            return &desk->GetGameObject();
        for (const Handle<Nest>& handle : stage->nests) {
            Nest* nest = handle.Get();
            if (nest == nullptr) continue;
            // Whether it is bought is a save lookup: asked last, of a nest that has something to tap.
            if (nest->IsCycleFinished()) {
                // A grown bird can leave only for a free place at the bus stop. When all are taken
                // the nest is passed over, and it is not listed for a boost either.
                if (!hired && nest->AssignedBird() != nullptr && stage->IsAnyBusStopPositionEmpty() &&
                    nest->IsPurchased() && reach(nest->GetGameObject()))
                    return &nest->GetGameObject();
            } else if (nest->CurrentStep() != Nest::Step::None && !nest->IsBoostActive() &&
                       nest->IsPurchased()) {
                boosts.push_back(&nest->GetGameObject());
            }
        }
        if (desk->IsServing() && !desk->IsBoostActive()) boosts.push_back(&desk->GetGameObject());
        // The spawner is worth a boost only while it may spawn and has time left to shorten.
        if (BirdsSpawner* spawner = desk->spawner.Get())
            if (spawner->CanSpawn() && !spawner->IsBoostActive() && spawner->TimeLeft() > 0)
                boosts.push_back(&spawner->GetGameObject());
    }
    if (const FlyingSchool* school = School()) {
        const SchoolManager* pilot = Pilot();
        // Without an unlocked manager the school's birds wait for a finger: the ready ones are
        // looked at before the trainees.
        if (pilot == nullptr || !pilot->IsUnlocked()) {
            for (Bird* bird : school->ReadyBirds())
                if (reach(bird->GetGameObject())) return &bird->GetGameObject();
            for (Bird* bird : school->Trainees())
                if (reach(bird->GetGameObject())) return &bird->GetGameObject();
        }
    }
    // From here on only speed-ups are left, so nothing returned below counts as a waiting bird.
    if (waiting != nullptr) *waiting = false;
    // Boosts are tried in the order they were collected: stage by stage, and within each the
    // nests, the desk and the spawner.
    for (GameObject* object : boosts)
        if (reach(*object)) return object;
    return nullptr;
}

}  // namespace pv
