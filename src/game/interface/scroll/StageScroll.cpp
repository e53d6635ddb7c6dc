/*
 * Moves the scroll camera's local y from three sources: a finger's drag, the speed a release
 * leaves, and a tweened glide to a stage. SetUp finds the cameras and subscribes to the fingers;
 * FingerDown, FingerSet and FingerUp then share the flags of one gesture. The first arms it, the
 * second moves the camera or classes the drag as sideways, and the last turns the drag into speed.
 * Update spends that speed and clamps the position. Changes of coins or rank lead to CheckStages,
 * whose glide locks dragging while it runs.
 */
#include "game/interface/scroll/StageScroll.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Sequence.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/scroll/FingerWorldExtensions.hpp"
#include "game/interface/scroll/ScrollFling.hpp"
#include "game/world/Map.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageView.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv {
namespace {

using FW = FingerWorldExtensions;

int Layer(const char* name) { return ObjectLayers::NameToLayer(name); }

}  // namespace

void StageScroll::Start() { SetUp(); }

void StageScroll::Update(float dt) { ControlSpeed(dt); }

// The glide's completion callback writes to this object, so the glide must not outlive it.
void StageScroll::OnDestroy() { _glide.Kill(); }

// Start, ResetToInitialPosition and FingerDown all come through here. A failed try leaves _setUp
// false, so the next call tries again; past the camera check it counts as done, even with no
// collider.
bool StageScroll::SetUp() {
    if (_setUp) return true;
    if (_referenceModule == nullptr) return false;
    _scrollCamera = _referenceModule->scrollCamera;
    _mainCamera = _referenceModule->mainCamera;
    if (!_scrollCamera || !_mainCamera) {
        Log::Error("[StageScroll] The scroll or main camera is missing; the stages cannot be scrolled");
        return false;
    }
    _setUp = true;
    _scrollCollider = GetGameObject().GetComponent<BoxCollider2D>();
    if (!_scrollCollider)
        Log::Error("[StageScroll] " + GetGameObject().Name() +
                   " has no box collider; no drag can start a scroll");
    const std::vector<Map*> maps = GetWorld().FindAllObjectsOfType<Map>();
    if (!maps.empty()) _map = maps.front();
    _mask = ObjectLayers::GetMask(
        {FieldConveyorLayer, FieldLayer, LayerToIgnore, FtuxLayer, BottomBarLayer, StageLayer});
    // For touches looked up through the main camera, where the interface can be hit; _mask serves
    // the look through the scroll camera.
    _screenMask = _mask | ObjectLayers::GetMask({InterfaceLayer});
    if (Engine::HasCurrent()) {
        Input& input = Engine::Current().GetInput();
        _down = input.OnFingerDown.Subscribe([this](const Finger& f) { FingerDown(f); });
        _set = input.OnFingerSet.Subscribe([this](const Finger& f) { FingerSet(f); });
        _up = input.OnFingerUp.Subscribe([this](const Finger& f) { FingerUp(f); });
    }
    // Taken before a drag, a fling or a glide has moved the camera, since ResetToInitialPosition
    // returns to it.
    _initialPosition = ScrollCamera()->GetTransform().LocalPosition();
    ListenForStages();
    return true;
}

void StageScroll::ListenForStages() {
    _revealAbove = -std::numeric_limits<double>::infinity();  // another location, other prices
    if (_currencyModule != nullptr)
        _coins = _currencyModule->Coins().OnCurrentAmountChange.Subscribe([this] {
            // With a threshold of 500, a balance of 400 is skipped and one of 600 causes a look.
            // The starting minus infinity lets the first change through, and that look sets the
            // real threshold.
            if (!(_currencyModule->Coins().Current() <= _revealAbove)) CheckStages();
        });
    // A new rank causes a look whatever the balance, because the threshold knows only prices.
    if (_experienceModule != nullptr)
        _rank = _experienceModule->OnRankChange.Subscribe([this] { CheckStages(); });
}

// FingerSet and FingerUp test this but FingerDown does not, so a press made during a glide is
// recorded and can drag once the lock ends.
bool StageScroll::ScrollLock() const {
    return _temporaryLock || !TutorialProgress::IsCompleted(TutorialProgress::StageManagerPurchase);
}

void StageScroll::ResetToInitialPosition() {
    if (!SetUp()) return;
    _glide.Kill();
    // The killed glide may never reach its completion callback, so the lock is released by hand;
    // otherwise drags would stay ignored.
    _temporaryLock = false;
    _currentSpeed = 0.0f;
    ScrollCamera()->GetTransform().SetLocalPosition(_initialPosition);
    // Every location has its own stages to reveal: listen again if the last one had them all.
    ListenForStages();
}

// Also runs during a drag. FingerSet holds the speed at 0 then, so only the clamp acts, bringing
// back a camera that was dragged out of the band.
void StageScroll::ControlSpeed(float dt) {
    Camera* camera = ScrollCamera();
    if (camera == nullptr) return;
    Transform& transform = camera->GetTransform();
    Vector3 position = transform.LocalPosition();
    // The distance is never negative; the direction gives the sign. Speed 10, decrement 20 and dt
    // 0.1 going Down lower y by 1 - 0.1 = 0.9 and leave speed 8.
    const float y = position.y + ScrollFling::Glide(_currentSpeed, speedDecrement, dt) *
                                     static_cast<float>(_scrollDirection);
    // Tested before the clamp: passing an edge drops the mark, and FingerUp then no longer takes
    // the gesture for gathering.
    if (y < scrollAreaBottomY || y > scrollAreaTopY) _startedOverField = false;
    // std::clamp is undefined when its low bound exceeds its high one, so the two level values are
    // sorted first.
    position.y = std::clamp(y, std::min(scrollAreaBottomY, scrollAreaTopY),
                            std::max(scrollAreaBottomY, scrollAreaTopY));
    transform.SetLocalPosition(position);
}

// Without a camera or an engine the handle comes back empty and the lock is not touched.
SequenceHandle StageScroll::ScrollToStage(Stage& stage) {
    Camera* camera = ScrollCamera();
    if (camera == nullptr || !Engine::HasCurrent()) return {};
    const StageView* view = stage.View();
    const float stageY = (view != nullptr ? view->GetTransform() : stage.GetTransform()).Position().y;
    // The band is where the frame clamps the camera to; a target past it would only shake the view.
    const float y = std::clamp(stageY, std::min(scrollAreaBottomY, scrollAreaTopY),
                               std::max(scrollAreaBottomY, scrollAreaTopY));
    // Whatever the old glide's end does to the lock happens before the new lock is set, so it
    // cannot release this one.
    _glide.Kill();
    _temporaryLock = true;
    Sequence& glide = Engine::Current().Tweens().CreateSequence(Life());
    glide.Append(MoveYTo(camera->GetGameObject(), y, GlideSeconds, Space::Local));
    glide.OnComplete([this] { _temporaryLock = false; });
    _glide = SequenceHandle(glide);
    return _glide;
}

// Reveals the stages that coins can buy and leaves in _revealAbove the lowest price among the
// rest, which the coin listener compares with the balance.
void StageScroll::CheckStages() {
    if (_referenceModule == nullptr) return;
    const auto& stages = _referenceModule->stages;
    // Empty handles count as revealed, and so does an empty list. Listening then stops until
    // ResetToInitialPosition starts it again.
    const bool allRevealed = std::all_of(stages.begin(), stages.end(), [](const Handle<Stage>& stage) {
        return !stage || stage->HasBeenRevealed();
    });
    if (allRevealed) {
        _coins.Unsubscribe();
        _rank.Unsubscribe();
        return;
    }
    const int location = SaveModule::CurrentLocationId();
    // Remaining prices of 300 and 800 give 300. If none is left to count, infinity stays and coin
    // changes are skipped.
    double cheapest = std::numeric_limits<double>::infinity();
    for (const Handle<Stage>& handle : stages) {
        Stage* stage = handle.Get();
        if (stage == nullptr || stage->HasBeenRevealed()) continue;
        // The first two stages of the first location belong to the tutorial.
        const bool tutorial = location == 0 && (stage->index == 0 || stage->index == 1);
        // A tutorial stage is neither revealed here nor counted in the threshold: passing its
        // price would only cause looks that reveal nothing.
        if (!stage->CanUnlockForCoins()) {
            if (!tutorial) cheapest = std::min(cheapest, stage->BalanceParams().coinsPrice);
            continue;
        }
        if (tutorial) continue;
        // Marked before the glide, so later looks pass it over. When one pass reveals several
        // stages, each glide replaces the one before and the camera ends at the last.
        stage->SetHasBeenRevealed(true);
        ScrollToStage(*stage);
    }
    _revealAbove = cheapest;
}

// TappingOverField and SwipingConveyor keep their values; FingerDown clears each on its own
// condition.
void StageScroll::ResetMainState() {
    _startedScrolling = false;
    _startedOverField = false;
    _startedOnStage = false;
    CollectingVegetables = false;
}

ScrollFling::Rules StageScroll::Rules() const {
    return {speedMultiplier, speedDecrement, lastSnapshotOffset, minimalFingerAgeToStop};
}

bool StageScroll::IsStageCollider(const Collider2D& collider) {
    const GameObject& object = collider.GetGameObject();
    return object.Layer() == Layer(StageLayer) && object.GetComponentInParent<Stage>() != nullptr;
}

// Takes the first other collider in the order the physics query returns them, and sets hit to null
// when there is none.
int StageScroll::LayerAt(Vector2 point, std::uint32_t mask, Collider2D** hit) const {
    // Its own area is where drags start, not something they start on.
    Collider2D* collider = nullptr;
    for (Collider2D* c : Physics2D::OverlapPointAll(GetWorld(), point, mask)) {
        if (c == static_cast<const Collider2D*>(_scrollCollider.Get())) continue;
        collider = c;
        break;
    }
    if (hit != nullptr) *hit = collider;
    return collider != nullptr ? collider->GetGameObject().Layer() : -1;
}

void StageScroll::FingerDown(const Finger& finger) {
    if (!SetUp()) return;
    if (const Map* map = _map.Get(); map != nullptr && map->IsEnabled()) return;
    Camera* main = MainCamera();
    Camera* scroll = ScrollCamera();
    if (main == nullptr || scroll == nullptr) return;
    const GameObject& self = GetGameObject();
    // Measured through the main camera, which this class never moves, so the scrolling itself does
    // not distort the distances that FingerSet and FingerUp take from this point.
    _startPosition = FW::GetStartWorldPosition2D(finger, self, *main);
    const Vector2 scrollStart = FW::GetStartWorldPosition2D(finger, self, *scroll);

    // One touch, two looks: through the scroll camera at the stages, and through the main camera
    // at what lies on the screen. A blocking layer in either one stops the drag from starting.
    Collider2D* c1 = nullptr;
    const int l1 = LayerAt(scrollStart, _mask, &c1);
    const int l2 = LayerAt(_startPosition, _screenMask);
    const int ignore = Layer(LayerToIgnore), ftux = Layer(FtuxLayer);
    if (l1 == ignore || l2 == ignore || l1 == ftux || l2 == ftux || l2 == Layer(BottomBarLayer) ||
        l2 == Layer(InterfaceLayer))
        return;

    _currentFinger = finger.index;
    // Within this class the flag is only ever cleared; other code sets it.
    if (l1 != Layer(FieldLayer)) TappingOverField = false;
    const BoxCollider2D* area = _scrollCollider.Get();
    if (area == nullptr || !area->Bounds().Contains(_startPosition)) return;

    _startedScrolling = true;
    // Only a start on a stage lets FingerSet class the drag as a conveyor swipe. Elsewhere an
    // earlier swipe's flag is cleared, or it would keep this drag from scrolling.
    if (c1 != nullptr && IsStageCollider(*c1)) {
        _startedOnStage = true;
        _startedOverField = true;
    } else {
        SwipingConveyor = false;
    }
}

void StageScroll::FingerSet(const Finger& finger) {
    if (!_setUp || ScrollLock()) return;
    Camera* main = MainCamera();
    Camera* scroll = ScrollCamera();
    if (main == nullptr || scroll == nullptr) return;
    const GameObject& self = GetGameObject();
    const Vector2 p = FW::GetLastWorldPosition2D(finger, self, *main);
    const int l = LayerAt(FW::GetLastWorldPosition2D(finger, self, *scroll), _mask);
    const Vector2 d = FW::GetLastWorldDelta2D(finger, self, *main);

    // A drag that turns back measures its fling afresh from the turn.
    int direction = static_cast<int>(_scrollDirection);
    // False because the camera goes against the finger: a d.y of 0.2 gives -1, which is Down.
    if (ScrollFling::Turn(finger, d.y, false, direction)) {
        _scrollDirection = static_cast<ScrollDirection>(direction);
        // Turn restarted the finger's age, so the distance has to start here too; ReleaseSpeed
        // divides one by the other.
        _startPosition = p;
        _currentSpeed = 0.0f;
    }

    if (!_startedScrolling || l == Layer(LayerToIgnore) || finger.index != _currentFinger) return;
    // Stops a fling still running when the finger catches the stages, and keeps Update from adding
    // a glide to the drag.
    _currentSpeed = 0.0f;

    const float dx = std::fabs(p.x - _startPosition.x);
    // From a stage, 1.2 sideways with 0.3 of height is a swipe. Nothing in this class clears the
    // flag before the next FingerDown, so turning vertical later does not scroll.
    if (dx > 1.0f && std::fabs(p.y - _startPosition.y) < 0.5f && _startedOnStage) SwipingConveyor = true;

    const int field = Layer(FieldLayer);
    // Latched: with the default limit of 2, a dx of 2.5 over a field sets it, and later moves
    // return here until FingerUp or ResetMainState clears it.
    if (CollectingVegetables || (l == field && dx > xDeltaToDetectAsHorizontal)) {
        CollectingVegetables = true;
        return;
    }
    if (l != field) TappingOverField = false;
    if (TappingOverField || SwipingConveyor) return;
    Transform& transform = scroll->GetTransform();
    Vector3 position = transform.LocalPosition();
    // Lowering the camera as the finger rises makes the stages follow the finger. The band is not
    // checked here; ControlSpeed clamps at the next Update.
    position.y -= d.y;
    transform.SetLocalPosition(position);
}

void StageScroll::FingerUp(const Finger& finger) {
    if (!_setUp || ScrollLock() || !_startedScrolling || finger.index != _currentFinger) return;
    Camera* main = MainCamera();
    Camera* scroll = ScrollCamera();
    if (main != nullptr && scroll != nullptr) {
        const GameObject& self = GetGameObject();
        const int l = LayerAt(FW::GetLastWorldPosition2D(finger, self, *scroll), _mask);
        if (l != Layer(FieldLayer)) TappingOverField = false;

        const float dist = std::fabs(FW::GetLastWorldPosition2D(finger, self, *main).y - _startPosition.y);
        // A start on a stage alone does not stop the fling; the gesture must also have been
        // gathering or tapping.
        const bool gathering = _startedOverField && (CollectingVegetables || TappingOverField);
        // The rest is measured where the stages are, under the scroll camera.
        const auto restY = [&](const FingerSnapshot& shot) {
            return FW::GetWorldPosition2D(shot, self, *scroll).y;
        };
        // An accepted FingerSet has left the speed at 0, so the release normally stands alone. A
        // distance of 2 in 0.4 s with multiplier 1 gives 5, which at decrement 20 lasts 0.25 s and
        // covers 0.625.
        if (!gathering && !SwipingConveyor)
            _currentSpeed += ScrollFling::ReleaseSpeed(finger, dist, restY, Rules());
    }
    // Reached even when a camera is gone, so the ended gesture does not stay armed.
    _startedScrolling = false;
    _startedOverField = false;
    _startedOnStage = false;
    CollectingVegetables = false;
}

}  // namespace pv
