/*
 * Runs a desk from a bird's arrival to its payment. An arrival at the front place starts a task
 * that waits for a free nest, then either begins the service for a hired manager or lets a tap
 * begin it. Update advances the countdown and, when it ends, pays out, sends the bird to a nest
 * and moves the queue, which brings the next arrival. _canStart permits a tap to begin, and
 * _notified is false only while a service runs. Loading a location must create the balance object
 * before profit, time or image can be worked out.
 */
#include "game/world/Reception.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/IGlobalBooster.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {
using view::Show;
}  // namespace

Event<Reception&>& Reception::OnBirdSelectionRequested() {
    static Event<Reception&> event;
    return event;
}

// Start, OnLocationLoad and RegisterListeners all call this, so whichever comes first does the
// work. The flag keeps the subscriptions single; a second one would start two handling tasks for
// each arrival.
void Reception::Setup() {
    if (_setUp) return;
    _setUp = true;
    _spriteRenderer = Handle<SpriteRenderer>(GetGameObject().GetComponent<SpriteRenderer>());
    SetBar(0);
    if (queuePositions.empty() || !queuePositions.front()) {
        Log::Error("[Reception] " + GetGameObject().Name() + " has no queue; no bird can be served there");
    } else {
        queuePositions.front()->OnArrival.Subscribe(Life(), [this] {
            // The token is taken at the arrival, not at subscription, because OnLocationDestroy
            // replaces the source while this subscription stays.
            const CancellationToken token = _handleCancellation.Token();
            Engine::Current().Tasks().Start(HandleBird(token), Life(), token);
        });
    }
    if (Stage* stage = GetStage())
        stage->OnStageUnlock.Subscribe(Life(), [this] { OnBirdSelectionRequested().Invoke(*this); });
    else
        Log::Error("[Reception] " + GetGameObject().Name() + " is not on a stage");
}

Stage* Reception::GetStage() const { return GetGameObject().GetComponentInParent<Stage>(); }

int Reception::StageIndex() const {
    const Stage* stage = GetStage();
    return stage != nullptr ? stage->index : -1;
}

// The dollar sign is a literal part of the save key: stage index 0 gives "reception_$0_birds".
// Changing the format would lose the kinds already saved.
std::string Reception::Key() const { return "reception_$" + std::to_string(StageIndex()) + "_birds"; }

std::vector<std::string>& Reception::UnlockedBirds() const {
    return SaveModule::LoadValue<std::vector<std::string>>(Key(), {}, false);
}

// The booster multiplies coins only here: a base profit of 10 with a multiplier of 2 gives 20.
// Without balance data the profit is 0.
double Reception::ServiceProfit() const {
    if (!_math) return 0;
    const double booster =
        _boosterModule != nullptr ? static_cast<double>(_boosterModule->CurrentMultiplier()) : 1.0;
    return _math->ServiceProfit() * booster;
}

float Reception::ServiceTime() const { return _math ? _math->ServiceTime() : 0.0f; }

Bird* Reception::FrontBird() const {
    if (queuePositions.empty()) return nullptr;
    const QueuePosition* front = queuePositions.front().Get();
    return front != nullptr ? front->AssignedBird() : nullptr;
}

// Places run from front to back, so a newcomer gets the free place nearest the desk. Null means
// the queue is full or has no live places.
QueuePosition* Reception::FirstEmptyQueuePosition() const {
    for (const auto& handle : queuePositions)
        if (QueuePosition* p = handle.Get())
            if (p->IsEmpty()) return p;
    return nullptr;
}

// Appends without looking for duplicates, so the caller must pass a kind that is not in the list
// yet. Only the first kind starts the arrivals; later ones just join the saved list.
void Reception::UnlockBird(const std::string& bird) {
    std::vector<std::string>& list = UnlockedBirds();
    list.push_back(bird);
    SaveModule::SaveValue<std::vector<std::string>>(Key(), list, false);
    OnBirdUnlock.Invoke();
    if (UnlockedBirds().size() == 1) {
        SDKManager::BirdPurchase(StageIndex() + 1, 1);
        StartSpawnLoop();
    }
}

void Reception::StartSpawnLoop() {
    // The old loop is cancelled before its source is replaced, so two loops never feed the same
    // queue. The fresh source is needed because a cancelled token would stop the new loop as well.
    _spawnerCancellation.Cancel();
    _spawnerCancellation = CancellationSource();
    if (BirdsSpawner* s = spawner.Get())
        s->StartSpawnLoop(_spawnerCancellation.Token());
    else
        Log::Error("[Reception] " + GetGameObject().Name() + " has no spawner; no bird arrives");
}

// Started for each arrival at the front. It holds the bird until a nest is free, so that the
// payout has somewhere to send it.
Task Reception::HandleBird(CancellationToken token) {
    co_await WaitUntil([this] {
        const Stage* stage = GetStage();
        return stage != nullptr && stage->IsAnyNestAvailable();
    });
    // Checked after each wait, since the location may have been torn down meanwhile. The condition
    // above already required a stage, so the next line uses it without a null test.
    if (token.IsCancelled()) co_return;
    if (GetStage()->IsManagerHired()) {
        StartReceptionProcess();
        co_return;
    }
    _canStart = true;
    co_await Delay(1.0);
    if (token.IsCancelled()) co_return;
    // A tap or a newly hired manager may have begun the service during the one-second delay.
    // _canStart stays true until the payout, so the time left is what tells a waiting bird from
    // one being served.
    if (_timeLeft <= 0 && _canStart)
        if (Bird* front = FrontBird())
            if (GameObject* icon = reminderIcon.Get()) {
                icon->GetTransform().SetPosition(front->GetTransform().Position() + Vector3(0.1f, 1.5f, 0));
                icon->SetActive(true);
            }
}

void Reception::StartReceptionProcess() {
    Bird* front = FrontBird();
    if (front != nullptr) front->SetFace(true);
    if (Stage* stage = GetStage())
        if (Bird* nurse = stage->Nurse()) nurse->SetFace(true);
    // The service time is read once here, so the countdown keeps its length even if the desk is
    // upgraded during the service.
    _timeLeft = ServiceTime();
    _countdown.Start(_timeLeft, Engine::Current().GetTime().MomentNanos());
    // Arms Update; until this is false the countdown is not advanced and nothing is paid.
    _notified = false;
    if (GameObject* bar = handlerProgressBar.Object(); bar != nullptr && front != nullptr)
        bar->GetTransform().SetPosition(front->GetTransform().Position() + Vector3(0, 2.4f, 0));
}

void Reception::Update(float) {
    const Time& time = Engine::Current().GetTime();
    const int64_t now = time.GameNanos();
    // Refreshed before the early return, so the boost time shown keeps running down between
    // services too.
    _boostTimeLeft = static_cast<float>(_countdown.BoostLeft(now));
    if (_notified) return;
    int64_t endedAt = 0;
    if (_countdown.AdvanceTo(now, endedAt)) {
        // Paid at the moment the service ended, inside the frame: the flight and the queue start there.
        const Time::MomentScope at(time, endedAt);
        _timeLeft = 0;
        PayOut();
        // Returning here keeps the lines below from overwriting the state that the payout has just
        // set.
        return;
    }
    _timeLeft = static_cast<float>(_countdown.Left());
    const float serviceTime = ServiceTime();
    // The share already served: with a service time of 4 and 1 second left the bar shows 0.75. A
    // service time of 0 shows a full bar and avoids dividing by zero.
    SetBar(serviceTime > 0 ? (serviceTime - _timeLeft) / serviceTime : 1.0f);
}

// Coins include the global booster, while experience uses the plain profit of the current level.
// The steps after that depend on order: the served bird must leave before the queue closes up
// behind it.
void Reception::PayOut() {
    SetBar(0);
    _notified = true;
    const double profit = ServiceProfit();
    if (_currencyModule != nullptr) _currencyModule->Coins().Add(profit, true);
    if (_experienceModule != nullptr && _math) _experienceModule->AddExperience(_math->ServiceProfit());

    Stage* stage = GetStage();
    // Read once, before the queue moves, because afterwards the front place belongs to the next
    // bird.
    Bird* front = FrontBird();
    if (front != nullptr) {
        if (GameObject* burst = currencyParticle.Object()) {
            burst->GetTransform().SetPosition(front->GetTransform().Position() + Vector3(0, 2.2f, 0));
            if (ICoinBurst* coins = currencyParticle.Get()) coins->Play(profit);
        }
        front->SetFace(false);
    }
    if (stage != nullptr) {
        if (Bird* nurse = stage->Nurse()) nurse->SetFace(false);
        if (front != nullptr) {
            // Counted together with the departure, as the move marks the bird as flying to its
            // nest and the census then finds it on the road.
            RoadCensus::NoteServed();
            stage->MoveBirdToNest(*front);
        }
    }
    // Cleared before the queue moves. Cleared afterwards, it could wipe the permission given to a
    // bird that reaches the front during the move.
    _canStart = false;
    // True refills from the front place itself, even if that place still names the served bird.
    if (stage != nullptr) stage->MoveQueue(queuePositions, true);
    ++_handledBirdsCounter;
}

void Reception::SetBar(float progress) {
    _progress = progress;
    if (IProgressBar* bar = handlerProgressBar.Get()) bar->SetProgress(progress);
}

// One tap has two uses: it begins a permitted service, or otherwise applies the speed boost. Sound
// and vibration accompany the boost only while a service is running.
void Reception::OnPointerTap(const Finger&) {
    // With a hired manager the service begins by itself, so a tap there goes straight to the
    // boost.
    if (_timeLeft <= 0 && _canStart && !(GetStage() != nullptr && GetStage()->IsManagerHired())) {
        WorldFeedback::Vibrate();
        StartReceptionProcess();
        Show(reminderIcon, false);
        return;
    }
    if (_timeLeft > 0) {
        WorldFeedback::PlaySfx(WorldFeedback::SpeedUp);
        WorldFeedback::Vibrate();
    }
    const Time& time = Engine::Current().GetTime();
    _countdown.BoostFor(time.MomentNanos(), _tapBoostDuration, _tapBoostMultiplier);
    _boostTimeLeft = static_cast<float>(_countdown.BoostLeft(time.GameNanos()));
    if (IProgressBar* bar = handlerProgressBar.Get()) bar->Pulse();
}

void Reception::SetServiceProfit() {
    if (TextRenderer* text = serviceProfit.Get())
        text->SetText(ToCurrencyFormat(_math ? _math->ServiceProfit() : 0));
}

void Reception::SetSprite() {
    SpriteRenderer* renderer = _spriteRenderer.Get();
    if (renderer == nullptr || !_math) return;
    const int level = _math->Level();
    const std::string* best = nullptr;
    // The map is sorted by level, so the last match is the highest one reached: with images at 1,
    // 10 and 25, level 12 takes the one at 10. Below the lowest entry the current image stays.
    for (const auto& [spriteLevel, sprite] : sprites)
        if (spriteLevel <= level) best = &sprite;
    if (best != nullptr) renderer->SetSprite(*best);
}

void Reception::OnLocationLoad() {
    Setup();
    // Replacing the object also discards the previous one with its events, so its subscriptions do
    // not pile up from load to load.
    _math = ReceptionMath::Create(*this);
    if (_math) {
        // The raw pointer is sound inside the handler because the event belongs to the very object
        // it points to.
        ReceptionMath* math = _math.get();
        math->OnLevelChange.Subscribe(Life(), [this, math] {
            SetServiceProfit();
            SDKManager::ReceptionUpgrade(StageIndex() + 1, math->Level());
            OnLevelChange.Invoke();
            SetSprite();
        });
        math->OnUpgradeMethodChange.Subscribe(Life(), [this] { OnUpgradeMethodChange.Invoke(); });
    }
    // Birds left from the previous location must not hold places in the new one.
    for (const auto& handle : queuePositions)
        if (QueuePosition* p = handle.Get()) p->Clear();
    SetServiceProfit();
    SetSprite();
}

void Reception::RegisterListeners() {
    Setup();
    Stage* stage = GetStage();
    if (stage == nullptr) return;
    // This hook may run again for a later location, but these subscriptions last as long as the
    // desk and are made once.
    if (!_listening) {
        _listening = true;
        if (_boosterModule != nullptr)
            _boosterModule->TimeAdded().Subscribe(Life(), [this] { SetServiceProfit(); });
        if (StageManager* manager = stage->manager.Get())
            manager->OnUnlocked.Subscribe(Life(), [this] {
                // HandleBird checks for a manager only once, so a bird already waiting for a tap
                // is started here when the manager is hired.
                if (_canStart && _timeLeft <= 0) {
                    StartReceptionProcess();
                    Show(reminderIcon, false);
                }
            });
    }
    // Repairs a save in which the stage was unlocked before a kind was chosen (the game was closed
    // during the draw). The location was made ready before this hook, with no kind to send, so the
    // arrivals start here: waiting for the next load would leave the stage empty for a whole run.
    if (stage->IsUnlocked() && UnlockedBirds().empty() && _birdsModule != nullptr) {
        const std::string kind = _birdsModule->GetUniqueBird({});
        if (!kind.empty()) {
            // Saved directly rather than through UnlockBird, so this repair raises no unlock event
            // and reports no purchase.
            SaveModule::SaveValue<std::vector<std::string>>(Key(), {kind}, false);
            StartSpawnLoop();
        }
    }
}

// A stage without a chosen kind is left alone; its arrivals begin when the first kind is unlocked.
void Reception::OnLocationReady() {
    const Stage* stage = GetStage();
    if (stage != nullptr && stage->IsUnlocked() && !UnlockedBirds().empty()) StartSpawnLoop();
}

void Reception::OnLocationDestroy() {
    _handleCancellation.Cancel();
    // Renewed at once because the next arrival takes its token from this source; the spawner's
    // source is renewed when its loop starts.
    _handleCancellation = CancellationSource();
    _spawnerCancellation.Cancel();
    _countdown.Stop();
    _countdown.Boost(0, 1);
    _boostTimeLeft = 0;
    _timeLeft = 0;
    // Puts Update back to idle, so a service that was cut short is never paid.
    _notified = true;
    _canStart = false;
    SetBar(0);
    Show(reminderIcon, false);
}

}  // namespace pv
