#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/Subscription.hpp"

namespace pv {

class ActionButton;
class Animator;

// The egg of the bird draw. Each tap shows the next crack; the tap that runs out of crack pictures
// opens it: the shell flies apart ("Crack" on its animator), which calls back once the shell is open
// (the cards are dealt) and once more at its end (the cards may be picked).
class Egg : public Component {
public:
    static constexpr const char* EggCrack = "Crack";
    static constexpr const char* ResetAnim = "Reset";
    // The animation's two call-backs, by event name.
    static constexpr const char* MainPartFinishedEvent = "OnMainPartFinished";
    static constexpr const char* AnimationFinishedEvent = "OnAnimationFinished";
    static constexpr const char* TapCue = "eggTap";
    static constexpr const char* CrackCue = "eggCrack";

    // Level data.
    Handle<SpriteRenderer> crackProgressRenderer;
    std::vector<std::string> crackSprites;  // stage 0 is the whole egg
    Handle<GameObject> crackedContainer;
    Handle<ActionButton> button;

    Event<> OnCrackStart;
    Event<> OnCrack;
    Event<> OnCrackFinish;

    // Binds the button and the animation's call-backs; once.
    void Setup();
    void OnTap();
    void ResetCrack();
    void OnMainPartFinished() { OnCrack.Invoke(); }
    void OnAnimationFinished() { OnCrackFinish.Invoke(); }

    int CrackIndex() const { return _crackIndex; }
    // The shell has given way (the crack animation runs or ran).
    bool IsCracked() const;

    void Start() override { Setup(); }

private:
    void Play(const char* cue);

    Handle<Animator> _animator;
    Subscription _tap;
    SequenceHandle _sequence;
    int _crackIndex = 0;
    bool _setUp = false;
};

}  // namespace pv
