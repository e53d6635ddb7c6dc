/*
 * Asks the player for an advert consent choice and hands it to whoever requested the card. Awake
 * registers a presenter, Present stores the request's callback and shows the card, and a tap ends
 * in Answer. The stored callback doubles as the state: while it is set, the card counts as
 * showing.
 */
#include "game/interface/windows/PrivacyCard.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {
namespace {

const char* ChoiceText(ConsentState state) {
    switch (state) {
        case ConsentState::PA:
            return "Now: personalised ads";
        case ConsentState::NPA:
            return "Now: non-personalised ads";
        default:
            return "Now: no choice made";
    }
}

Handle<PrivacyCard>& ShownCard() {
    static Handle<PrivacyCard> shown;
    return shown;
}

}  // namespace

// The shared handle is not cleared when a card closes, so IsShowing() is what rules out a hidden
// one.
PrivacyCard* PrivacyCard::Showing() {
    PrivacyCard* card = ShownCard().Get();
    return card != nullptr && card->IsShowing() ? card : nullptr;
}

void PrivacyCard::Awake() {
    GetGameObject().SetActive(false);
    Handle<PrivacyCard> self(this);
    MVXPrivacySettings::SetPresenter([self](MVXPrivacySettings::Answer answer) {
        if (PrivacyCard* card = self.Get())
            card->Present(std::move(answer));
        else if (answer)
            answer(std::nullopt);
    });
}

void PrivacyCard::OnDestroy() {
    MVXPrivacySettings::SetPresenter({});
    if (_answer) Answer(std::nullopt);
}

void PrivacyCard::Wire() {
    // The level's references are in place by the first showing.
    if (_wired) return;
    _wired = true;
    const std::pair<Handle<ActionButton>*, std::optional<ConsentState>> choices[] = {
        {&personalisedButton, ConsentState::PA},
        {&nonPersonalisedButton, ConsentState::NPA},
        {&closeButton, std::nullopt}};
    for (const auto& entry : choices)
        if (ActionButton* b = entry.first->Get())
            _taps.push_back(b->OnTapAction.Subscribe([this, pick = entry.second] { Answer(pick); }));
}

void PrivacyCard::Present(MVXPrivacySettings::Answer answer) {
    // One screen at a time: a new one closes the one still up, unchanged.
    if (_answer) Answer(std::nullopt);
    Wire();
    _answer = std::move(answer);
    ShownCard() = Handle<PrivacyCard>(this);
    if (TextRenderer* text = currentChoice.Get())
        text->SetText(ChoiceText(MVXPrivacySettings::CustomConsentGetConsent()));
    GetGameObject().SetActive(true);
}

void PrivacyCard::Answer(std::optional<ConsentState> choice) {
    // The callback is moved out and the member cleared before the call, so a callback that
    // presents the card again does not have its new request wiped.
    MVXPrivacySettings::Answer answer = std::move(_answer);
    _answer = nullptr;
    GetGameObject().SetActive(false);
    if (answer) answer(choice);
}

}  // namespace pv
