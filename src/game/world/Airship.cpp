/*
 * Runs the airship's crossings from the play clock to the catch. OnGameReady subscribes Spawner to
 * the clock; at a due tick Spawner starts the Fly task, which waits for the windows to close and
 * then hands over to a tween sequence. The task id and the sequence handle together tell whether a
 * crossing is pending, which keeps a second one from starting. A crossing ends either when its
 * sequence completes or when Catch kills it, and both ways hide the airship again.
 */
#include "game/world/Airship.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/IWindows.hpp"

namespace pv {

void Airship::Awake() { PlaceAtStart(); }

// Switches the children and leaves the airship's own object as it is; parts already in the wanted
// state are skipped.
void Airship::Show(bool shown) {
    // Its rest points lie just off a phone's screen but inside a wide window's margin: between
    // crossings nothing of it is drawn or tapped.
    const GameObject& self = GetGameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
        if (GameObject& part = self.Child(i); part.ActiveSelf() != shown) part.SetActive(shown);
}

void Airship::OnGameReady() {
    if (_bound) return;
    _bound = true;
    // A crossing may already have been started through Spawner, and its parts must not be hidden
    // under it.
    if (!IsFlightRunning()) Show(false);

    if (ITapButton* button = openWindowButton.Get()) {
        button->SetSoundCue(SoundCue);
        button->TapAction().Subscribe(Life(), [this] { Catch(); });
    }

    TweenManager& tweens = Engine::Current().Tweens();
    Sequence& rocking = tweens.CreateSequence(Life());
    // Yoyo plays each loop back the way it came, so a full swing takes 1.5 + 1.5 = 3 seconds; -1
    // repeats it without end.
    rocking.Append(RotateTo(GetGameObject(), RockAngle, RockTime, Space::Local).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("airship_rocking");
    _rocking = rocking;

    if (GameObject* propeller = airscrew.Get()) {
        Sequence& spinning = tweens.CreateSequence(Life());
        // A whole turn ends at the angle it began with, so restarting the loop shows no jump.
        spinning.Append(RotateBy(*propeller, -360.0f, AirscrewTurnTime, Space::Local).SetEase(Ease::Linear))
            .SetLoops(-1, LoopType::Restart)
            .SetId("airship_airscrew");
        _spinning = spinning;
    }

    if (!(_spawnInterval > 0))
        Log::Warning("[Airship] The spawn interval is " + std::to_string(_spawnInterval) +
                     " s: the airship never flies");
    if (!(_flightDuration > 0))
        Log::Warning("[Airship] The flight duration is " + std::to_string(_flightDuration) +
                     " s: each crossing is over at once");

    Game::OnTimeElapsed().Subscribe(Life(), [this](int seconds) { Spawner(seconds); });
}

void Airship::Spawner(int secondsElapsed) {
    // A zero or negative interval gives a NaN or non-zero remainder: no crossing.
    if (!(_spawnInterval > 0)) return;
    // With an interval of 60, tick 120 leaves 0 and starts a crossing, while tick 130 leaves 10
    // and does not. Only an exact multiple counts.
    if (std::fmod(static_cast<double>(secondsElapsed), static_cast<double>(_spawnInterval)) != 0.0) return;
    // A due tick that falls into a running crossing is dropped, not made up for later.
    if (IsFlightRunning()) return;
    _flyTask = Engine::Current().Tasks().Start(Fly(), Life());
}

// The task ends as soon as the sequence is built. Until then IsWaitingForWindows covers the
// crossing, afterwards IsFlying does, so IsFlightRunning needs both.
Task Airship::Fly() {
    co_await WaitUntil([] { return !IsAnyWindowOpen(); });

    PlaceAtStart();
    Show(true);
    // Half the duration for each leg: 12 seconds give 6 and 6. A negative duration counts as 0.
    const float leg = std::max(_flightDuration, 0.0f) / 2.0f;
    GameObject& self = GetGameObject();
    Sequence& flight = Engine::Current().Tweens().CreateSequence(Life());
    flight.Append(MoveTo(self, _leftPosition, leg, Space::Local).SetEase(Ease::Linear))
        .AppendCallback([this] {
            // Forces the mirrored direction instead of flipping the sign, so the result does not
            // depend on which way the airship faced before.
            Vector2 scale = GetTransform().LocalScale();
            GetTransform().SetLocalScale({-std::fabs(scale.x), scale.y});
        })
        .Append(MoveTo(self, _endPosition, leg, Space::Local).SetEase(Ease::Linear))
        .OnComplete([this] { Show(false); })
        .SetId("airship_flight");
    _flySequence = flight;
}

void Airship::Catch() {
    // A window opened mid-flight lies over the sky: the airship flies on until it is free to be caught.
    if (!IsFlying() || IsAnyWindowOpen()) return;
    if (_interfaceModule != nullptr)
        _interfaceModule->OpenAirshipWindow();
    else
        Log::Info("[Airship] No window registry: the airship window is not opened");
    // The flight has to stop before the airship is put back, or its running move would carry it
    // off the start again.
    _flySequence.Kill();
    _flySequence.Reset();
    PlaceAtStart();
    Show(false);
    SDKManager::AirshipCaught();
}

bool Airship::IsWaitingForWindows() const {
    // The id is kept after the task has ended, so a non-zero id alone does not mean waiting; the
    // task runner has to be asked.
    return _flyTask != 0 && Engine::Current().Tasks().IsRunning(_flyTask);
}

bool Airship::IsFlightRunning() const { return IsWaitingForWindows() || IsFlying(); }

void Airship::OnPointerTap(const Finger&) {
    // A real button plays the cue and reports its own tap.
    if (openWindowButton.Get() != nullptr || !IsFlying()) return;
    if (_audioModule != nullptr) _audioModule->PlaySfx(SoundCue);
    Catch();
}

bool Airship::IsAnyWindowOpen() {
    return _interfaceModule != nullptr && _interfaceModule->IsAnyScreenOpened();
}

void Airship::PlaceAtStart() {
    Transform& transform = GetTransform();
    transform.SetLocalPosition(_startPosition);
    // Taking the absolute value undoes the mirroring of the turn and keeps the size, whether or
    // not the flight got as far as the turn.
    const Vector2 scale = transform.LocalScale();
    transform.SetLocalScale({std::fabs(scale.x), scale.y});
}

}  // namespace pv
