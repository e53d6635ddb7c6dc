/*
 * Brings birds to a stage's desk one after another, with a bubble that announces the next kind and
 * a bar that shows the wait. SpawnLoop is a coroutine that picks a kind, starts _countdown and
 * sleeps until it stops running. Update advances that countdown each frame, records the end in
 * _finishedAt and feeds the bar, so the loop moves on only while Update is being called. The loop
 * then makes the bird through InitiateBird and, if the queue is full, waits for a free place
 * before the next round. The static _birdsModule has to be set first, or no kind can be picked.
 */
#include "game/world/BirdsSpawner.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/TutorialProgress.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

void BirdsSpawner::StartSpawnLoop(CancellationToken cancellationToken) {
    // Each call starts another loop on the same countdown and bubble, so the token of an earlier
    // loop should be cancelled before calling again.
    Engine::Current().Tasks().Start(SpawnLoop(cancellationToken), Life(), cancellationToken);
}

bool BirdsSpawner::CanSpawn() const {
    const Reception* desk = reception.Get();
    return desk != nullptr && desk->FirstEmptyQueuePosition() != nullptr;
}

std::string BirdsSpawner::PickKind() {
    const Reception* desk = reception.Get();
    if (desk == nullptr || _birdsModule == nullptr) return {};
    std::vector<std::string> kinds;
    for (const std::string& kind : desk->UnlockedBirds()) {
        if (_birdsModule->Has(kind)) {
            // The insert succeeds only the first time a name is seen, so an unknown kind is logged
            // once per spawner although this runs every round.
            kinds.push_back(kind);
        } else if (_reportedKinds.insert(kind).second) {
            Log::Error("[Spawner] Stage " + std::to_string(desk->StageIndex() + 1) +
                       " lists the unknown bird kind \"" + kind + "\"; it does not arrive");
        }
    }
    if (kinds.empty()) return {};
    return kinds[static_cast<std::size_t>(
        Engine::Current().GetRandom().Range(0, static_cast<int>(kinds.size())))];
}

Task BirdsSpawner::SpawnLoop(CancellationToken token) {
    // The first bird comes at once, without a countdown. Until the reception upgrade step of the
    // tutorial is done it stays the only one; a second then follows at once and the timed arrivals
    // begin.
    InitiateBird(PickKind());
    if (!TutorialProgress::IsCompleted(TutorialProgress::ReceptionUpgrade)) {
        co_await WaitUntil([] { return TutorialProgress::IsCompleted(TutorialProgress::ReceptionUpgrade); });
        if (token.IsCancelled()) co_return;
        InitiateBird(PickKind());
    }
    // Each wait counts from the moment the last one ended (seen a frame later, it goes on from when it
    // ended), so a coarse frame rate brings birds as often as 60 fps. A wait for a free place starts
    // the next one afresh.
    for (;;) {
        // The kind is drawn before the wait, so the bird that arrives is the one the bubble has
        // been showing.
        const std::string kind = PickKind();
        // The handle is read again in every round because the desk may have gone during a wait. A
        // non-null math below also proves that desk is non-null.
        const Reception* desk = reception.Get();
        const ReceptionMath* math = desk != nullptr ? desk->MathParams() : nullptr;
        if (kind.empty() || math == nullptr) {
            // Nothing can arrive until the desk has a kind and a balance; look again in a second.
            HideBubble();
            co_await Delay(1.0);
            if (token.IsCancelled()) co_return;
            continue;
        }
        ShowBubble(kind);
        const Stage* stage = desk->GetStage();
        const StageManager* manager = stage != nullptr ? stage->manager.Get() : nullptr;
        const float multiplier = manager != nullptr ? manager->SpeedMultiplier() : 1.0f;
        // An arrival time of 6 seconds at speed 2 gives a wait of 3 seconds. A speed of zero or
        // less counts as 1, which avoids dividing by zero. The speed is read once per round, so a
        // change takes effect from the next wait.
        const float arrival = math->ClientArrivalTime() / (multiplier > 0 ? multiplier : 1.0f);
        _duration = arrival;
        _timeLeft = arrival;
        _countdown.Start(arrival, Engine::Current().GetTime().MomentNanos());
        co_await WaitUntil([this] { return SpawnFinished(); });
        if (token.IsCancelled()) co_return;
        co_await DelayUntil(_finishedAt);
        // If no bird came although a place is free, the pause keeps the loop from retrying and
        // logging at full speed.
        if (InitiateBird(kind) == nullptr && CanSpawn()) co_await Delay(1.0);  // a broken template
        if (!CanSpawn()) {
            HideBubble();
            const int64_t waitFrom = Engine::Current().GetTime().MomentNanos();
            co_await WaitUntil([this] { return CanSpawn(); });
            if (token.IsCancelled()) co_return;
            // The next wait counts from when the place was freed, however late this frame saw it.
            const Reception* desk = reception.Get();
            const QueuePosition* free = desk != nullptr ? desk->FirstEmptyQueuePosition() : nullptr;
            // A place freed at 12.30 s but noticed at 12.35 s starts the next wait at 12.30 s. The
            // max keeps a place with an older clearing time from moving the start back before this
            // wait began.
            if (free != nullptr) co_await DelayUntil(std::max(waitFrom, free->ClearedAt()));
        }
        if (token.IsCancelled()) co_return;
    }
}

Bird* BirdsSpawner::InitiateBird(const std::string& birdName) {
    if (birdName.empty()) return nullptr;
    Reception* desk = reception.Get();
    GameObject* spawn = birdsSpawn.Get();
    if (desk == nullptr || spawn == nullptr || _birdsModule == nullptr) {
        Log::Error("[Spawner] " + GetGameObject().Name() + " lacks its desk, spawn point or bird catalogue");
        return nullptr;
    }
    // The place is looked up before anything is built, so a full queue leaves no bird without a
    // place in the world.
    QueuePosition* place = desk->FirstEmptyQueuePosition();
    if (place == nullptr) {
        Log::Warning("[Spawner] The queue of stage " + std::to_string(desk->StageIndex() + 1) +
                     " is full; no bird is made");
        return nullptr;
    }
    // The bird becomes a sibling of the spawn point, which is why the spawn point's local position
    // can be used for it below.
    Bird* bird = _birdsModule->Instantiate(birdName, spawn->Parent());
    if (bird == nullptr) return nullptr;
    if (Stage* stage = desk->GetStage())
        if (StageManager* manager = stage->manager.Get()) bird->SyncAnimator(*manager);
    // One random value sets both height and drawing order so that they agree: r = -0.37 puts the
    // bird at y -0.37 and raises its order by 3, while r = 0.37 lowers it by 3.
    const float r = Engine::Current().GetRandom().Range(-0.5f, 0.5f);
    // Lower birds are drawn in front.
    bird->IncrementSortingOrder(-static_cast<int>(std::trunc(10.0f * r)));
    const Vector3 at = spawn->GetTransform().LocalPosition();
    bird->GetTransform().SetLocalPosition(Vector3(at.x, r, at.z));
    bird->SetQueuePosition(*place);
    return bird;
}

bool BirdsSpawner::IsBubbleShown() const {
    const SpriteRenderer* icon = birdIcon.Get();
    const GameObject* bubble = icon != nullptr ? icon->GetGameObject().Parent() : nullptr;
    return bubble != nullptr && bubble->ActiveSelf();
}

void BirdsSpawner::ShowBubble(const std::string& kind) {
    // Stored before the icon is tested, so NextKind is right even for a spawner without a bubble.
    // HideBubble leaves it as it is.
    _nextKind = kind;
    SpriteRenderer* icon = birdIcon.Get();
    if (icon == nullptr) return;
    if (_birdsModule != nullptr) icon->SetSprite(_birdsModule->GetIcon(kind));
    if (GameObject* bubble = icon->GetGameObject().Parent()) bubble->SetActive(true);
}

void BirdsSpawner::HideBubble() {
    if (SpriteRenderer* icon = birdIcon.Get())
        if (GameObject* bubble = icon->GetGameObject().Parent()) bubble->SetActive(false);
}

void BirdsSpawner::Update(float) {
    const int64_t now = Engine::Current().GetTime().GameNanos();
    _boostTimeLeft = static_cast<float>(_countdown.BoostLeft(now));
    // Once the countdown stops, the next line no longer refreshes _timeLeft, so it is set to zero
    // here and the bar stays full until the next wait starts.
    if (_countdown.AdvanceTo(now, _finishedAt)) _timeLeft = 0;
    if (_countdown.Running()) _timeLeft = static_cast<float>(_countdown.Left());
    // With a duration of 3 and 0.75 left the bar stands at 0.75. Before the first wait the
    // duration is 0 and the bar is empty.
    SetBar(_duration > 0 ? std::clamp((_duration - _timeLeft) / _duration, 0.0f, 1.0f) : 0.0f);
}

void BirdsSpawner::SetBar(float progress) {
    _progress = progress;
    if (IProgressBar* bar = progressBar.Get()) bar->SetProgress(progress);
}

void BirdsSpawner::OnPointerTap(const Finger&) {
    WorldFeedback::PlaySfx(WorldFeedback::SpeedUp);
    WorldFeedback::Vibrate();
    const Time& time = Engine::Current().GetTime();
    _countdown.BoostFor(time.MomentNanos(), _tapBoostDuration, _tapBoostMultiplier);
    // Refreshed here as well as in Update, so IsBoostActive reflects the tap without waiting for
    // the next frame.
    _boostTimeLeft = static_cast<float>(_countdown.BoostLeft(time.GameNanos()));
    if (IProgressBar* bar = progressBar.Get()) bar->Pulse();
}

void BirdsSpawner::OnLocationDestroy() {
    _countdown.Stop();
    _countdown.Boost(0, 1);
    _timeLeft = 0;
    _boostTimeLeft = 0;
    // With the duration left in place, Update would read zero time left as a finished wait and
    // fill the bar again. The spawn loop itself is not cancelled here; that is up to its token.
    _duration = 0;
    SetBar(0);
    HideBubble();
}

}  // namespace pv
