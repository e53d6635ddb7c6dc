#pragma once

#include <set>
#include <string>

#include "engine/CancellationToken.hpp"
#include "engine/Component.hpp"
#include "engine/Countdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/Task.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class Bird;
class BirdsModule;
class Reception;

// Makes the parents that arrive at a stage's desk: one every client-arrival time divided by the stage
// manager's speed, of a kind drawn from the desk's kinds, while the queue has room. A tap speeds up its
// timer for a while.
class BirdsSpawner : public Component, public IPointerTap {
public:
    // Remote variables (the same keys as the desk's pair).
    static inline float _tapBoostMultiplier = 0;
    static inline float _tapBoostDuration = 0;
    static inline BirdsModule* _birdsModule = nullptr;

    // Level data.
    Handle<GameObject> birdsSpawn;
    Handle<SpriteRenderer> birdIcon;  // its parent is the bubble
    InterfaceRef<IProgressBar> progressBar;
    Handle<Reception> reception;

    // Runs until the token is cancelled.
    void StartSpawnLoop(CancellationToken cancellationToken);
    bool CanSpawn() const;
    bool SpawnFinished() const { return !_countdown.Running(); }
    // One arriving bird of that kind, walking to the first free queue place; null (after a line) when
    // there is no free place or no such kind.
    Bird* InitiateBird(const std::string& birdName);

    bool IsBoostActive() const { return _boostTimeLeft > 0; }
    float TimeLeft() const { return _timeLeft; }
    float BoostTimeLeft() const { return _boostTimeLeft; }
    float Duration() const { return _duration; }
    float Progress() const { return _progress; }
    bool IsBubbleShown() const;
    // The kind the bubble announces.
    const std::string& NextKind() const { return _nextKind; }

    void OnPointerTap(const Finger& finger) override;
    void Update(float dt) override;

    // Hook.
    void OnLocationDestroy();

private:
    // Also looks at the token after every wait, so a loop cancelled in the middle of a frame stops at once.
    Task SpawnLoop(CancellationToken token);
    // A kind of the desk, uniformly; empty when it has no kind the catalogue knows.
    std::string PickKind();
    void ShowBubble(const std::string& kind);
    void HideBubble();
    void SetBar(float progress);

    Countdown _countdown;
    // When the last arrival's wait ended: the next one counts from there.
    int64_t _finishedAt = 0;
    float _timeLeft = 0;
    float _boostTimeLeft = 0;
    float _duration = 0;
    float _progress = 0;
    std::string _nextKind;
    std::set<std::string> _reportedKinds;
};

}  // namespace pv
