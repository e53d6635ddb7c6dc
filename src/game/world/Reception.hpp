#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CancellationToken.hpp"
#include "engine/Component.hpp"
#include "engine/Countdown.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/Task.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/IReceptionDesk.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/ICoinBurst.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class Bird;
class BirdsModule;
class BirdsSpawner;
class CurrencyModule;
class ExperienceModule;
class IGlobalBooster;
class QueuePosition;
class SpriteRenderer;
class Stage;

// The desk of a stage: parents of its kinds queue here and are served one at a time, on a tap or at
// once with a hired manager, for coins (with the global booster) and experience; each then flies to a
// free nest and the queue moves up.
class Reception : public Component, public IPointerTap, public IReceptionDesk {
public:
    // Remote variables (the spawner shares their keys).
    static inline float _tapBoostMultiplier = 0;
    static inline float _tapBoostDuration = 0;
    static inline CurrencyModule* _currencyModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline BirdsModule* _birdsModule = nullptr;
    // While empty, coins are paid without a booster.
    static inline IGlobalBooster* _boosterModule = nullptr;

    // Raised when the stage is unlocked: the bird selection window opens for this desk.
    static Event<Reception&>& OnBirdSelectionRequested();

    // Level data.
    InterfaceRef<ICoinBurst> currencyParticle;
    std::vector<Handle<QueuePosition>> queuePositions;  // front first
    InterfaceRef<IProgressBar> handlerProgressBar;
    Handle<TextRenderer> serviceProfit;
    Handle<GameObject> reminderIcon;
    Handle<BirdsSpawner> spawner;
    std::map<int, std::string> sprites;  // from desk level to desk image

    Event<> OnBirdUnlock;
    Event<> OnLevelChange;
    Event<> OnUpgradeMethodChange;

    // Finds its stage and listens to the front of the queue; runs once, when the level is built.
    void Setup();

    Stage* GetStage() const;
    // Created at every location load; null when the balance cannot serve this desk.
    ReceptionMath* MathParams() const { return _math.get(); }
    // The front bird may be served by a tap.
    bool CanStart() const { return _canStart; }
    // Birds served since the game started (not saved).
    int HandledBirdsCounter() const { return _handledBirdsCounter; }
    bool IsBoostActive() const { return _boostTimeLeft > 0; }
    bool IsDone() const { return _timeLeft <= 0; }
    bool IsServing() const { return !_notified; }
    float TimeLeft() const { return _timeLeft; }
    float BoostTimeLeft() const { return _boostTimeLeft; }
    // What the service progress bar shows.
    float Progress() const { return _progress; }
    // The current level's profit times the global booster.
    double ServiceProfit() const;
    // The saved list of kinds arriving here, in unlock order.
    std::vector<std::string>& UnlockedBirds() const;
    bool UnlockedAllBirds() const { return UnlockedBirds().size() >= 3; }
    Bird* FrontBird() const;
    QueuePosition* FirstEmptyQueuePosition() const;

    void UnlockBird(const std::string& bird);
    void StartReceptionProcess();
    void SetServiceProfit();
    void SetSprite();

    int StageIndex() const override;
    int UnlockedBirdsCount() const override { return static_cast<int>(UnlockedBirds().size()); }

    void OnPointerTap(const Finger& finger) override;
    void Update(float dt) override;
    void Start() override { Setup(); }

    // Hooks.
    void OnLocationLoad();
    void RegisterListeners();
    void OnLocationReady();
    void OnLocationDestroy();

private:
    Task HandleBird(CancellationToken token);
    void StartSpawnLoop();
    void PayOut();
    void SetBar(float progress);
    float ServiceTime() const;
    std::string Key() const;

    std::unique_ptr<ReceptionMath> _math;
    CancellationSource _spawnerCancellation;
    CancellationSource _handleCancellation;
    Handle<SpriteRenderer> _spriteRenderer;
    Countdown _countdown;
    float _boostTimeLeft = 0;
    float _timeLeft = 0;
    float _progress = 0;
    int _handledBirdsCounter = 0;
    bool _notified = true;
    bool _canStart = false;
    bool _setUp = false;
    bool _listening = false;
};

}  // namespace pv
