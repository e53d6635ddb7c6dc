#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

class ActionButton;
class Animator;
class BirdsModule;
class Sequence;
class SortingGroup;

// One card of the bird draw: a back to pick it by, a front with the bird's icon and name. A flip turns
// the card edge-on (its width to nothing) and back, the other face showing.
class BirdCardDisplay : public Component {
public:
    static constexpr float FlipHalfSeconds = 0.25f;

    static inline BirdsModule* _birdsModule = nullptr;

    // Level data.
    Handle<GameObject> cardBack;
    Handle<SpriteRenderer> cardFront;
    Handle<SpriteRenderer> iconRenderer;
    Handle<TextRenderer> birdName;
    Handle<ActionButton> backButton;
    Handle<ActionButton> frontButton;
    Handle<GameObject> rays;
    Handle<GameObject> lightEffect;
    std::string selectedSprite;
    std::string otherSprite;
    Handle<Animator> animator;

    bool IsChosen = false;
    std::string Identifier;

    // The bird on the card: its icon and its name from the catalogue.
    void SetData(const std::string& id);
    // Face down, at once.
    void ShowBack();
    // Appends the flip to `sequence`: the chosen card draws above the others; at its end the effects
    // follow the choice.
    void ShowFront(bool isChosen, Sequence& sequence);
    void SetSprite(bool isSelected);
    void SetEffects(bool enabled);
    bool IsFaceUp() const;

    void Awake() override;

private:
    GameObject* Front() const;

    Handle<SortingGroup> _sortingGroup;
};

}  // namespace pv
