/*
 * Runs the tutorial steps one after another and offers them an overlay: a hand, a text panel, a
 * shadow and a collider that holds taps. Initialize resolves the level's references and has to
 * come before StartTutorial, which awaits each step in turn. A step can call
 * SetHandWithDescription, which lifts a button onto the overlay's layers, runs the hand as a task
 * beside the panel and puts the layers back once their shared condition is met. Update keeps the
 * overlay's cameras in line with the world.
 */
#include "game/progression/TutorialModule.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Renderer.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/AdvertPlaceholder.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/progression/FirstMission.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {

// Can run again: the lists are rebuilt from empty and the overlay is switched off, while the
// subscription and the top anchor are taken only once.
void TutorialModule::Initialize() {
    _ftuxObjectLayer = ObjectLayers::NameToLayer("Ftux");
    _scrollableLayer = ObjectLayers::NameToLayer("FtuxScrollable");
    if (_ftuxObjectLayer < 0 || _scrollableLayer < 0)
        Log::Error(
            "[Tutorial] The level lacks the object layers \"Ftux\" and \"FtuxScrollable\"; highlighted "
            "objects stay where they are");
    // A second subscription would run the close twice for one tap.
    if (!_initialized) {
        if (ActionButton* button = closeButton.Get())
            button->OnTapAction.Subscribe(Life(), [this] { CloseDescriptionContainer(); });
        _initialized = true;
    }
    // The order of this list is the order of play. The steps are held as plain pointers, so the
    // list has to be rebuilt if the components are replaced.
    _steps.clear();
    for (const Handle<TutorialStep>* step :
         {&stagePurchaseStep, &coreLoop, &receptionUpgrade, &nestsUpgrade, &schoolUpgrade,
          &secondNestPurchase, &drawNewBird, &purchaseStageManager, &firstMission, &secondStagePurchase})
        if (TutorialStep* s = step->Get()) _steps.push_back(s);
    if (_steps.size() != 10)
        Log::Error("[Tutorial] The level names " + std::to_string(_steps.size()) +
                   " of the ten tutorial steps; the missing ones never run");
    if (GameObject* panel = descriptionContainer.Get()) {
        panel->SetActive(false);
        // Taken only while unset: later the panel may hang under the low anchor, and that parent
        // would then be mistaken for the top one.
        if (!_topPanelAnchor && panel->Parent() != nullptr)
            _topPanelAnchor = Handle<GameObject>(*panel->Parent());
    }
    if (SpriteRenderer* shadow = fullscreenShadow.Get()) shadow->GetGameObject().SetActive(false);
    if (Collider2D* collider = ftuxCollider.Get()) collider->SetEnabled(false);
    if (GameObject* shadow = birdShadow.Get()) shadow->SetActive(false);
    _panelShown = false;
    _adverts.clear();
    _ratingCards.clear();
    for (AdvertPlaceholder* advert : GetWorld().FindAllObjectsOfType<AdvertPlaceholder>(true))
        _adverts.emplace_back(*advert);
    for (RatingCard* card : GetWorld().FindAllObjectsOfType<RatingCard>(true))
        _ratingCards.emplace_back(*card);
    const std::vector<LoadingScreen*> loading = GetWorld().FindAllObjectsOfType<LoadingScreen>(true);
    _loadingScreen = loading.empty() ? Handle<LoadingScreen>() : Handle<LoadingScreen>(*loading.front());
    // The overlay camera is known by its mask, which holds the Ftux layer and nothing else. If
    // several match, the last one found is kept.
    for (Camera* camera : GetWorld().FindAllObjectsOfType<Camera>(true))
        if (camera != ftuxScrollCamera.Get() &&
            camera->CullingMask() == ObjectLayers::MaskOf(_ftuxObjectLayer))
            _ftuxCamera = Handle<Camera>(*camera);
}

// Also true for an empty list, so a level without steps counts as completed.
bool TutorialModule::IsCompleted() const {
    return std::all_of(_steps.begin(), _steps.end(),
                       [](const TutorialStep* step) { return step->IsCompleted(); });
}

std::vector<GameObject*> TutorialModule::Hands() const {
    std::vector<GameObject*> out;
    for (const Handle<GameObject>& hand : _hands)
        if (GameObject* h = hand.Get(); h != nullptr && !h->IsDestroyed() && h->ActiveInHierarchy())
            out.push_back(h);
    return out;
}

bool TutorialModule::IsHoldingTaps() const {
    const Collider2D* collider = ftuxCollider.Get();
    return collider != nullptr && collider->Enabled();
}

// The floor on alpha leaves out a shadow that can hardly be seen: at 0.04 during a fade it counts
// as not shown.
bool TutorialModule::IsShadowShown() const {
    const SpriteRenderer* shadow = fullscreenShadow.Get();
    return shadow != nullptr && shadow->GetGameObject().ActiveInHierarchy() && shadow->GetColor().a > 0.05f;
}

// If all steps are already completed it returns at once, and neither TutorialComplete nor
// OnComplete is called.
Task TutorialModule::StartTutorial() {
    if (IsCompleted()) co_return;
    if (auto* mission = dynamic_cast<FirstMission*>(firstMission.Get());
        mission != nullptr && !mission->IsCompleted())
        mission->LowerBottomBar();
    // Done for all steps before the first one runs, so that a later step's objects are dealt with
    // before an earlier step plays.
    for (TutorialStep* step : _steps) step->SetObjects(false);
    for (TutorialStep* step : _steps) {
        // MakeHand reads this to name the step in its log line.
        _current = step;
        {
            auto next = step->Run(*this);
            co_await std::move(next);
        }
    }
    _current = nullptr;
    SDKManager::TutorialComplete();
    OnComplete.Invoke();
}

bool TutorialModule::IsCoveredBySdk() const {
    for (const Handle<AdvertPlaceholder>& advert : _adverts)
        if (advert && advert->IsShowing()) return true;
    for (const Handle<RatingCard>& card : _ratingCards)
        if (card && card->IsShowing()) return true;
    return false;
}

bool TutorialModule::IsLoadingScreenShowing() const {
    const LoadingScreen* loading = _loadingScreen.Get();
    return loading != nullptr && loading->IsShowing();
}

void TutorialModule::Update(float) {
    // An advert or the store's rating prompt takes the whole screen and every tap: the overlay, its
    // shadow and collider step back behind it until it is gone.
    const bool covered = IsCoveredBySdk();
    // Written on each call, so a state set elsewhere lasts only until the next Update.
    for (const Handle<Camera>& camera : {_ftuxCamera, ftuxScrollCamera})
        if (Camera* c = camera.Get()) c->SetEnabled(!covered);
    // A highlighted object of the scrolling world stays where the world shows it.
    Camera* world = scrollCamera.Get();
    Camera* overlay = ftuxScrollCamera.Get();
    if (world != nullptr && overlay != nullptr)
        overlay->GetTransform().SetPosition(world->GetTransform().Position());
}

// Makes a condition that stays true once it has been true. The hand and the panel poll separately,
// so a condition that holds for one frame could otherwise end one wait and be missed by the other.
// Copies of the returned function share one flag. An empty condition counts as met on the first
// poll.
TutorialModule::Until TutorialModule::Share(Until until) {
    auto seen = std::make_shared<bool>(false);
    return [seen, until = std::move(until)] {
        if (!*seen && (!until || until())) *seen = true;
        return *seen;
    };
}

// Ends with the panel's wait; the hand waits in its own task on the same latched condition. The
// button may be gone by then, so it is checked through a handle before the layers are restored.
Task TutorialModule::SetHandWithDescription(std::string text, GameObject& button, Until until,
                                            bool enableFullscreenShadow, bool compact, bool isScrollable,
                                            PanelPlace place) {
    until = Share(std::move(until));
    Handle<GameObject> target(button);
    // Has to come before the hand: SetHand copies the button's current layers, and the record
    // should hold only the button's own tree, not the hand that becomes its child.
    const Lift lift = LiftOnto(button, isScrollable);
    // Lines up the scroll camera with the world now instead of at the next frame.
    if (isScrollable) Update(0);
    Engine::Current().Tasks().Start(SetHand(button, until), Life());
    {
        auto next = SetDescription(std::move(text), until, true, enableFullscreenShadow, compact, place);
        co_await std::move(next);
    }
    if (target) Restore(lift);
}

// There is no button to lift here, and the tap collider stays off, whereas the button version
// turns it on.
Task TutorialModule::SetHandWithDescription(std::string text, Vector3 position, Until until,
                                            bool enableFullscreenShadow) {
    until = Share(std::move(until));
    Engine::Current().Tasks().Start(SetHand(position, until), Life());
    {
        auto next = SetDescription(std::move(text), until, false, enableFullscreenShadow, false);
        co_await std::move(next);
    }
}

// Returns null without a prefab name or when the prefab can't be made; both SetHand versions then
// wait without a hand.
GameObject* TutorialModule::MakeHand(GameObject* parent) {
    if (handPrefab.empty()) return nullptr;
    GameObject* hand = LevelLoader::Instantiate(GetWorld(), handPrefab, parent);
    if (hand == nullptr) return nullptr;
    hand->SetName("Tutorial Hand");
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", Engine::Current().GetTime().GameTime());
    Log::Info("[Tutorial] The hand points (" +
              (_current != nullptr ? _current->SaveKey() : std::string("-")) + ") at " + at + " s");
    hand->GetTransform().SetLocalPosition({0, 0, 0});
    hand->SetActive(true);
    // Drops the handles of hands already gone, so the list doesn't grow with each hint.
    _hands.erase(std::remove_if(_hands.begin(), _hands.end(),
                                [](const Handle<GameObject>& h) { return !h || h->IsDestroyed(); }),
                 _hands.end());
    _hands.emplace_back(*hand);
    return hand;
}

namespace {

// A hand goes with the wait that holds it, also when that wait is dropped before its end (the
// graduate's guide loses its race once the bird has flown).
struct HandOnScreen {
    Handle<GameObject> hand;
    ~HandOnScreen() {
        if (GameObject* made = hand.Get(); made != nullptr && !made->IsDestroyed())
            made->GetWorld().Destroy(*made);
    }
};

}  // namespace

// The hand is a child of the button and goes when this task's frame ends. The button reference is
// used only before the wait, as the button may not last through it.
Task TutorialModule::SetHand(GameObject& button, Until until) {
    Handle<GameObject> hand(MakeHand(&button));
    const HandOnScreen shown{hand};
    if (GameObject* made = hand.Get()) {
        // A button drawn by no sprite of its own leaves the hand on its own sorting layer.
        const bool drawn = button.GetComponentInChildren<SpriteRenderer>(true) != nullptr;
        const auto [spriteLayer, objectLayer] = GetLayers(button);
        if (drawn)
            SetLayer(*made, spriteLayer, objectLayer);
        else
            ObjectLayers::SetLayerRecursively(*made, objectLayer);
        // The hand keeps its size on a scaled button.
        const Vector2 scale = button.GetTransform().LocalScale();
        // Cancels the button's own scale: at 2 the hand gets 0.5, and 2 * 0.5 = 1. Scales near
        // zero or below are left alone, which avoids a division by almost nothing.
        if (scale.x > 0.01f && scale.y > 0.01f)
            made->GetTransform().SetLocalScale({1.0f / scale.x, 1.0f / scale.y});
    }
    {
        auto wait = WaitUntil(std::move(until));
        co_await wait;
    }
}

Task TutorialModule::SetHand(Vector3 position, Until until) {
    Handle<GameObject> hand(MakeHand(ftuxContainer.Get()));
    const HandOnScreen shown{hand};
    if (GameObject* made = hand.Get()) {
        made->GetTransform().SetPosition(position);
        SetLayer(*made, FtuxSpritesLayer, _ftuxObjectLayer);
    }
    {
        auto wait = WaitUntil(std::move(until));
        co_await wait;
    }
}

// Starts from the present alpha, so a fade turned round midway goes on from there. With a target
// of 0 the object is switched off at the end.
void TutorialModule::FadeShadow(float alpha) {
    SpriteRenderer* shadow = fullscreenShadow.Get();
    if (shadow == nullptr) return;
    // Two fades running together would both write the alpha.
    _shadowFade.Kill();
    Sequence& fade = Engine::Current().Tweens().CreateSequence(Life());
    fade.Append(FadeTo(*shadow, alpha, SlideSeconds));
    if (alpha <= 0) {
        Handle<SpriteRenderer> target(*shadow);
        fade.OnComplete([target] {
            if (SpriteRenderer* s = target.Get()) s->GetGameObject().SetActive(false);
        });
    }
    _shadowFade = SequenceHandle(fade);
}

Task TutorialModule::SetDescription(std::string text, Until until, bool enableTapCollider,
                                    bool enableFullscreenShadow, bool compact, PanelPlace place) {
    until = Share(std::move(until));
    if (SpriteRenderer* shadow = fullscreenShadow.Get()) {
        if (enableFullscreenShadow) {
            // Only a shadow that was off starts from 0; one still fading out keeps its alpha and
            // doesn't blink.
            if (!shadow->GetGameObject().ActiveSelf()) shadow->SetColor(shadow->GetColor().WithAlpha(0));
            shadow->GetGameObject().SetActive(true);
            FadeShadow(ShadowAlpha);
        } else {
            _shadowFade.Kill();
            shadow->SetColor(shadow->GetColor().WithAlpha(0));
            shadow->GetGameObject().SetActive(false);
        }
    }
    // The two shadows take turns: this one shows only when the fullscreen one isn't asked for.
    if (GameObject* shadow = birdShadow.Get()) shadow->SetActive(!enableFullscreenShadow);
    if (ActionButton* button = closeButton.Get()) button->GetGameObject().SetActive(false);
    if (Collider2D* collider = ftuxCollider.Get()) collider->SetEnabled(enableTapCollider);
    OpenDescriptionContainer(text, compact, place);
    {
        auto wait = WaitUntil(until);
        co_await wait;
    }
    CloseDescriptionContainer();
}

// The record has to be taken first, because SetLayer overwrites what it reads.
TutorialModule::Lift TutorialModule::LiftOnto(GameObject& object, bool isScrollable) {
    Lift lift;
    Remember(object, lift);
    SetLayer(object, FtuxSpritesLayer, isScrollable ? _scrollableLayer : _ftuxObjectLayer);
    return lift;
}

// Notes a layer for each object, renderer and group in the tree, since children may differ and
// SetLayer puts them all on one.
void TutorialModule::Remember(GameObject& object, Lift& lift) {
    lift.objects.push_back({Handle<GameObject>(object), object.Layer()});
    for (Renderer* renderer : object.GetComponents<Renderer>())
        lift.renderers.push_back({Handle<Renderer>(*renderer), renderer->SortingLayerName()});
    for (SortingGroup* group : object.GetComponents<SortingGroup>())
        lift.groups.push_back({Handle<SortingGroup>(*group), group->SortingLayerName()});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Remember(object.Child(i), lift);
}

// Each handle is checked by itself, so a child destroyed in the meantime is skipped and the rest
// are still restored.
void TutorialModule::Restore(const Lift& lift) {
    for (const auto& [object, layer] : lift.objects)
        if (GameObject* o = object.Get()) o->SetLayer(layer);
    for (const auto& [renderer, name] : lift.renderers)
        if (Renderer* r = renderer.Get()) r->SetSortingLayerName(name);
    for (const auto& [group, name] : lift.groups)
        if (SortingGroup* g = group.Get()) g->SetSortingLayerName(name);
}

// Returns one pair for the whole tree, so unlike LiftOnto it keeps no record of children on other
// layers.
std::pair<std::string, int> TutorialModule::SetFtuxLayer(GameObject& object, bool isScrollable) {
    std::pair<std::string, int> layers = GetLayers(object);
    SetLayer(object, FtuxSpritesLayer, isScrollable ? _scrollableLayer : _ftuxObjectLayer);
    return layers;
}

// The sorting layer comes from a sprite found in the tree, the object layer from the object
// itself.
std::pair<std::string, int> TutorialModule::GetLayers(GameObject& object) {
    SpriteRenderer* sprite = object.GetComponentInChildren<SpriteRenderer>(true);
    return {sprite != nullptr ? sprite->SortingLayerName() : std::string("Default"), object.Layer()};
}

// A negative objectLayer, which stands for a missing layer, leaves the object layer as it is; the
// sorting layer is still set.
void TutorialModule::SetLayer(GameObject& object, const std::string& spriteLayer, int objectLayer) {
    if (objectLayer >= 0) object.SetLayer(objectLayer);
    for (Renderer* renderer : object.GetComponents<Renderer>()) renderer->SetSortingLayerName(spriteLayer);
    for (SortingGroup* group : object.GetComponents<SortingGroup>()) group->SetSortingLayerName(spriteLayer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) SetLayer(object.Child(i), spriteLayer, objectLayer);
}

// Wraps text by turning spaces into line breaks, so the size doesn't change. When a line grows
// past length, its last space becomes the break: with length 5, "ab cd ef" becomes "ab cd", then
// "ef". A word longer than the limit stays whole and the line breaks at the next space. Breaks
// already in the text start a new count. Length is counted in bytes, so a UTF-8 letter of two
// bytes counts as two.
std::string TutorialModule::BreakLines(const std::string& text, std::size_t length) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = out.size() - 1;
        if (out.size() - lineStart > length && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

// Fills both text fields but shows only the parent panel of the one that compact selects. The
// container starts from its hidden height on each call, even if it was already up.
void TutorialModule::OpenDescriptionContainer(const std::string& content, bool compact, PanelPlace place) {
    _currentText = content;
    if (TextRenderer* full = description.Get()) {
        full->SetText(BreakLines(content, FullLineLength));
        if (GameObject* panel = full->GetGameObject().Parent()) panel->SetActive(!compact);
    }
    if (TextRenderer* small = compactDescription.Get()) {
        small->SetText(BreakLines(content, CompactLineLength));
        if (GameObject* panel = small->GetGameObject().Parent()) panel->SetActive(compact);
    }
    GameObject* panel = descriptionContainer.Get();
    _panelShown = true;
    if (panel == nullptr) return;
    // A low place without a low anchor falls back to the top one.
    GameObject* anchor =
        place == PanelPlace::Low && lowPanelAnchor ? lowPanelAnchor.Get() : _topPanelAnchor.Get();
    if (anchor != nullptr && panel->Parent() != anchor) panel->SetParent(anchor, false);
    Vector3 at = panel->GetTransform().LocalPosition();
    at.y = PanelHiddenY;
    panel->GetTransform().SetLocalPosition(at);
    panel->SetActive(true);
    // Stops a closing slide that may still be under way, which would pull against the new one.
    _panelSlide.Kill();
    Sequence& slide = Engine::Current().Tweens().CreateSequence(Life());
    slide.Append(MoveYTo(*panel, 0.0f, SlideSeconds, Space::Local));
    _panelSlide = SequenceHandle(slide);
}

void TutorialModule::CloseDescriptionContainer() {
    // The overlay's collider eats taps only while its panel is up.
    if (Collider2D* collider = ftuxCollider.Get()) collider->SetEnabled(false);
    if (SpriteRenderer* shadow = fullscreenShadow.Get();
        shadow != nullptr && shadow->GetGameObject().ActiveSelf())
        FadeShadow(0.0f);
    GameObject* panel = descriptionContainer.Get();
    // Nothing to slide, so the flag drops at once. Otherwise it stays set until the slide has
    // ended.
    if (panel == nullptr || !panel->ActiveSelf()) {
        _panelShown = false;
        return;
    }
    _panelSlide.Kill();
    Sequence& slide = Engine::Current().Tweens().CreateSequence(Life());
    slide.Append(MoveYTo(*panel, PanelHiddenY, SlideSeconds, Space::Local));
    Handle<GameObject> target(*panel);
    // The panel is switched off only after the slide, or it would vanish before it had moved away.
    slide.OnComplete([this, target] {
        if (GameObject* p = target.Get()) p->SetActive(false);
        _panelShown = false;
    });
    _panelSlide = SequenceHandle(slide);
}

}  // namespace pv
