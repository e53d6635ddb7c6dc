/*
 * Shows a rating prompt and hands its result back through a stored callback. Awake hides the card
 * and registers it as the presenter, Present stores the callback and shows the card, and a tap, a
 * newer prompt or destruction ends in Answer. The stored callback doubles as the showing state.
 */
#include "game/interface/windows/RatingCard.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

namespace {

Handle<RatingCard>& ShownCard() {
    static Handle<RatingCard> shown;
    return shown;
}

}  // namespace

RatingCard* RatingCard::Showing() {
    // The handle still points at the card after its prompt is answered, so IsShowing has the last
    // word.
    RatingCard* card = ShownCard().Get();
    return card != nullptr && card->IsShowing() ? card : nullptr;
}

void RatingCard::Awake() {
    GetGameObject().SetActive(false);
    Handle<RatingCard> self(this);
    MVXRateUs::SetPresenter([self](MVXRateUs::Answer answer) {
        if (RatingCard* card = self.Get())
            card->Present(std::move(answer));
        else if (answer)
            answer(0);
    });
}

void RatingCard::OnDestroy() {
    MVXRateUs::SetPresenter({});
    if (_answer) Answer(0);
}

void RatingCard::Wire() {
    // The level's references are in place by the first prompt.
    if (_wired) return;
    _wired = true;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (ActionButton* star = stars[i].Get()) {
            // Index 0 answers 1, which leaves 0 free to mean a dismissal.
            const int count = static_cast<int>(i) + 1;
            _taps.push_back(star->OnTapAction.Subscribe([this, count] { Answer(count); }));
        }
    for (const Handle<ActionButton>* button : {&dismissButton, &closeButton})
        if (ActionButton* b = button->Get()) _taps.push_back(b->OnTapAction.Subscribe([this] { Answer(0); }));
}

void RatingCard::Present(MVXRateUs::Answer answer) {
    // One prompt at a time: a new one dismisses the one still up.
    if (_answer) Answer(0);
    Wire();
    _answer = std::move(answer);
    ShownCard() = Handle<RatingCard>(this);
    GetGameObject().SetActive(true);
}

void RatingCard::Answer(int count) {
    // Moved out and cleared before the call, so a callback that presents again finds the card
    // hidden and free.
    MVXRateUs::Answer answer = std::move(_answer);
    _answer = nullptr;
    GetGameObject().SetActive(false);
    if (answer) answer(count);
}

}  // namespace pv
