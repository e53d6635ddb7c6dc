#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {

class ActionButton;
class TextRenderer;

// The local SDK's privacy screen, drawn by the game over everything: the player lets adverts be
// personalised or not, or closes it and keeps what was chosen before. It registers itself as the
// local SDK's privacy card while it lives.
class PrivacyCard : public Component {
public:
    // Level data.
    Handle<ActionButton> personalisedButton;
    Handle<ActionButton> nonPersonalisedButton;
    Handle<ActionButton> closeButton;
    // Optional: the choice in force when the card opens.
    Handle<TextRenderer> currentChoice;

    void Awake() override;
    void OnDestroy() override;

    void Present(MVXPrivacySettings::Answer answer);
    bool IsShowing() const { return static_cast<bool>(_answer); }
    // The card on screen now, if any: the back key closes it before the window beneath.
    static PrivacyCard* Showing();
    void Answer(std::optional<ConsentState> choice);

private:
    void Wire();

    MVXPrivacySettings::Answer _answer;
    std::vector<Subscription> _taps;
    bool _wired = false;
};

}  // namespace pv
