#pragma once

#include <cstdint>
#include <limits>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Subscription.hpp"
#include "engine/Vector2.hpp"
#include "engine/Vector3.hpp"
#include "game/interface/scroll/ScrollFling.hpp"

namespace pv {

class BoxCollider2D;
class Camera;
class Collider2D;
class CurrencyModule;
class ExperienceModule;
class Map;
class ReferenceModule;
class Stage;
struct Finger;

// The player drags the column of stages up and down: the scroll camera follows the finger, a release
// keeps it gliding with a speed that decays linearly, and it never leaves
// [scrollAreaBottomY, scrollAreaTopY]. A drag does not scroll when it starts on the interface, on the
// tutorial's overlay or on the bottom bar, nor while it is a sideways gesture on a stage. It also
// glides by itself, once per stage, to a stage that the player has just become able to buy.
//
// A collider counts as a stage's own (a drag started there may become a sideways gesture) when its
// object is on the "Stage" layer inside an object that carries a Stage.
class StageScroll : public Component {
public:
    enum class ScrollDirection : int { Up = 1, Down = -1 };

    static constexpr const char* FieldConveyorLayer = "FieldConveyor";
    static constexpr const char* FieldLayer = "Field";
    static constexpr const char* LayerToIgnore = "Default";
    static constexpr const char* FtuxLayer = "Ftux";
    static constexpr const char* BottomBarLayer = "BottomBar";
    static constexpr const char* StageLayer = "Stage";
    // The interface's own layer: a drag that starts on a button or panel of it is not a scroll.
    static constexpr const char* InterfaceLayer = "UI";
    // How far a finger's touch is looked for, in world units.
    static constexpr float RayLength = 200.0f;
    static constexpr float GlideSeconds = 1.0f;

    static inline ReferenceModule* _referenceModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;

    // Level data.
    float scrollAreaTopY = 0.0f;
    float scrollAreaBottomY = 0.0f;
    float speedMultiplier = 1.0f;
    float speedDecrement = 20.0f;
    float xDeltaToDetectAsHorizontal = 2.0f;
    float lastSnapshotOffset = 0.35f;
    float minimalFingerAgeToStop = 0.065f;

    // Gestures other code may read and set.
    bool CollectingVegetables = false;
    bool TappingOverField = false;
    bool SwipingConveyor = false;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Hook, at every location ready: still, and back where it began.
    void ResetToInitialPosition();
    // The fling: moves by the speed, clamps to the band, decays the speed.
    void ControlSpeed(float dt);
    // Glides the scroll camera to the stage in GlideSeconds, the input locked meanwhile.
    SequenceHandle ScrollToStage(Stage& stage);
    // Glides to the first unrevealed stage that coins can buy now, once per stage.
    void CheckStages();
    void ResetMainState();

    // Until the stage manager's purchase is taught, or during a glide.
    bool ScrollLock() const;

    void FingerDown(const Finger& finger);
    void FingerSet(const Finger& finger);
    void FingerUp(const Finger& finger);

    float CurrentSpeed() const { return _currentSpeed; }
    ScrollDirection Direction() const { return _scrollDirection; }
    bool StartedScrolling() const { return _startedScrolling; }
    bool StartedOnStage() const { return _startedOnStage; }
    bool StartedOverField() const { return _startedOverField; }
    Vector3 InitialPosition() const { return _initialPosition; }
    Camera* GetScrollCamera() const { return _scrollCamera.Get(); }
    Camera* GetMainCamera() const { return _mainCamera.Get(); }

    static bool IsStageCollider(const Collider2D& collider);

private:
    ScrollFling::Rules Rules() const;
    // Takes the cameras, collider and map and subscribes; once, at the first need.
    bool SetUp();
    void ListenForStages();
    // The layer of the topmost collider at the point among the mask's layers, or -1.
    int LayerAt(Vector2 point, std::uint32_t mask, Collider2D** hit = nullptr) const;
    Camera* MainCamera() const { return _mainCamera.Get(); }
    Camera* ScrollCamera() const { return _scrollCamera.Get(); }

    Vector2 _startPosition;
    bool _startedScrolling = false;
    bool _startedOverField = false;
    bool _startedOnStage = false;
    float _currentSpeed = 0.0f;
    ScrollDirection _scrollDirection = ScrollDirection::Down;
    int _currentFinger = -1;
    Vector3 _initialPosition;
    Handle<Camera> _scrollCamera;
    Handle<Camera> _mainCamera;
    Handle<BoxCollider2D> _scrollCollider;
    Handle<Map> _map;
    std::uint32_t _mask = 0;
    std::uint32_t _screenMask = 0;
    bool _temporaryLock = false;
    bool _setUp = false;
    SequenceHandle _glide;

    Subscription _down, _set, _up;
    Subscription _coins, _rank;
    // The cheapest stage left to reveal, as of the last look: a balance that does not pass it reveals
    // nothing, so a payout below it needs no look. Stages are only ever revealed, so it only rises.
    double _revealAbove = -std::numeric_limits<double>::infinity();
};

}  // namespace pv
