/*
 * Switches a card between its back and its front and fills the front from the bird catalogue.
 * ShowBack sets the face-down state at once, while ShowFront appends the turn to a sequence the
 * caller owns, so the caller can put a move before it and a callback after it. Which face is up is
 * not stored: IsFaceUp reads it from the front object's active flag.
 */
#include "game/interface/windows/BirdCardDisplay.hpp"

#include "engine/Animator.hpp"
#include "engine/Sequence.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/Tween.hpp"
#include "game/world/BirdsModule.hpp"

namespace pv {
namespace {

void SetShown(GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Edge-on is a width of nothing; the height stays.
void SetWidth(GameObject* object, float width) {
    if (object == nullptr) return;
    const Vector2 scale = object->GetTransform().LocalScale();
    object->GetTransform().SetLocalScale(Vector2(width, scale.y));
}

Tween TurnTo(GameObject& object, float width) {
    const Vector2 scale = object.GetTransform().LocalScale();
    return ScaleTo(object, Vector2(width, scale.y), BirdCardDisplay::FlipHalfSeconds);
}

}  // namespace

void BirdCardDisplay::Awake() {
    if (SortingGroup* group = GetGameObject().GetComponent<SortingGroup>())
        _sortingGroup = Handle<SortingGroup>(*group);
}

GameObject* BirdCardDisplay::Front() const {
    SpriteRenderer* front = cardFront.Get();
    return front != nullptr ? &front->GetGameObject() : nullptr;
}

void BirdCardDisplay::SetData(const std::string& id) {
    // The identifier is kept even without a catalogue; just the icon and the name then stay as
    // they were.
    Identifier = id;
    if (_birdsModule == nullptr) return;
    if (SpriteRenderer* icon = iconRenderer.Get()) icon->SetSprite(_birdsModule->GetIcon(id));
    if (TextRenderer* name = birdName.Get()) name->SetText(_birdsModule->GetBirdName(id));
}

void BirdCardDisplay::ShowBack() {
    GameObject* front = Front();
    // The front is left edge-on as well as hidden, and the back at full width, ready for the next
    // flip.
    SetWidth(front, 0.0f);
    SetShown(front, false);
    SetWidth(cardBack.Get(), 1.0f);
    SetShown(cardBack.Get(), true);
    SetShown(rays.Get(), false);
}

bool BirdCardDisplay::IsFaceUp() const {
    const GameObject* front = Front();
    return front != nullptr && front->ActiveSelf();
}

void BirdCardDisplay::ShowFront(bool isChosen, Sequence& sequence) {
    // Takes effect at the call, before the sequence plays, so the chosen card is already on top
    // while it moves.
    if (SortingGroup* group = _sortingGroup.Get()) group->SetEnabled(isChosen);
    GameObject* back = cardBack.Get();
    GameObject* front = Front();
    // With a face missing there is nothing to turn, but the end state still arrives through the
    // sequence, in its turn.
    if (back == nullptr || front == nullptr) {
        sequence.AppendCallback([this, isChosen] {
            SetSprite(isChosen);
            SetEffects(isChosen);
            IsChosen = isChosen;
        });
        return;
    }
    Handle<GameObject> backHandle(*back), frontHandle(*front);
    // Counted from the end of what the sequence already holds: the back narrows to 0 in 0.25 s,
    // the faces swap while edge-on, the front widens to 1 by 0.5 s, then the effects and IsChosen
    // are set.
    sequence.Append(TurnTo(*back, 0.0f))
        .AppendCallback([this, isChosen, backHandle, frontHandle] {
            SetSprite(isChosen);
            SetShown(backHandle.Get(), false);
            SetWidth(frontHandle.Get(), 0.0f);
            SetShown(frontHandle.Get(), true);
        })
        .Append(TurnTo(*front, 1.0f))
        .AppendCallback([this, isChosen] {
            SetEffects(isChosen);
            IsChosen = isChosen;
        });
}

void BirdCardDisplay::SetSprite(bool isSelected) {
    if (SpriteRenderer* front = cardFront.Get()) front->SetSprite(isSelected ? selectedSprite : otherSprite);
}

void BirdCardDisplay::SetEffects(bool enabled) {
    // Speed 0 holds the animation still; the animator itself stays enabled.
    if (Animator* idle = animator.Get()) idle->SetSpeed(enabled ? 1.0f : 0.0f);
    SetShown(rays.Get(), enabled);
    SetShown(lightEffect.Get(), enabled);
}

}  // namespace pv
