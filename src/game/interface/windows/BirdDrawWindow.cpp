/*
 * Runs the bird draw as a chain of steps driven by events. Initialize connects the buttons, the
 * egg and the reception's request; Select stores the desk and opens the window on the egg step.
 * The egg's OnCrack deals through LoadDraw and LoadFirstStep, its OnCrackFinish lets taps count,
 * and a tap on a card's back leads to ContinueToSecondStep. Retry takes the pick out and returns
 * to LoadFirstStep with the cards left, while Close hands the pick to the desk. Open resets the
 * flags that carry the state from step to step.
 */
#include "game/interface/windows/BirdDrawWindow.hpp"

#include <algorithm>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Sequence.hpp"
#include "engine/Transform.hpp"
#include "engine/TransformExtensions.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Reception.hpp"
#include "game/world/TutorialProgress.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A place of the layout: an empty object beside the cards, whose local transform a card takes.
const Transform* Place(const Handle<GameObject>& object) {
    const GameObject* o = object.Get();
    return o != nullptr ? &o->GetTransform() : nullptr;
}

}  // namespace

void BirdDrawWindow::Initialize() {
    // Emptied first, so that running Initialize again does not pile new connections on the old
    // ones.
    _subscriptions.clear();
    for (const Handle<BirdCardDisplay>& handle : cards) {
        BirdCardDisplay* card = handle.Get();
        if (card == nullptr) continue;
        // The callback holds a handle, not the loop's pointer, and looks the card up again at the
        // tap.
        Handle<BirdCardDisplay> self(*card);
        if (ActionButton* back = card->backButton.Get())
            _subscriptions.push_back(back->OnTapAction.Subscribe([this, self] {
                // _canSelect stays true from the end of the crack until the next Open; a second
                // tap in the same round is stopped by _selected in ContinueToSecondStep.
                if (_canSelect)
                    if (BirdCardDisplay* picked = self.Get()) ContinueToSecondStep(*picked, true);
            }));
        if (ActionButton* front = card->frontButton.Get())
            _subscriptions.push_back(front->OnTapAction.Subscribe([this] {
                // A tap on a front claims the bird, but not before the result panel is visible, so
                // taps during the flip do nothing.
                const GameObject* result = secondStepContainer.Get();
                if (result != nullptr && result->ActiveInHierarchy()) Close();
            }));
    }
    if (ActionButton* close = closeButton.Get())
        _subscriptions.push_back(close->OnTapAction.Subscribe([this] { Close(); }));
    if (DiamondsButton* diamonds = diamondsButton.Get()) {
        // Remembered now because ContinueToSecondStep moves the button to x = 0 when there is no
        // advert button, and needs this value to put it back beside one.
        _diamondsX = diamonds->GetTransform().LocalPosition().x;
        diamonds->SetPurchasePrice(RetryPrice);
        _subscriptions.push_back(diamonds->OnSuccessfulPurchase.Subscribe([this] { Retry(); }));
    }
    if (IRewardedButton* advert = rewardedButton.Get()) {
        Handle<BirdDrawWindow> self(*this);
        advert->SetCallback(RetryPlacement, [self] {
            if (BirdDrawWindow* window = self.Get()) window->Retry();
        });
    }
    if (Egg* shell = egg.Get()) {
        shell->Setup();
        _subscriptions.push_back(shell->OnCrackFinish.Subscribe([this] { HideEgg(); }));
        _subscriptions.push_back(shell->OnCrack.Subscribe([this] { LoadDraw(); }));
    }
    // A stage just bought asks for its first bird, the reception window's purchase for the next.
    _subscriptions.push_back(Reception::OnBirdSelectionRequested().Subscribe([this](Reception& desk) {
        if (!desk.UnlockedAllBirds()) Select(desk);
    }));
}

void BirdDrawWindow::Select(Reception& reception) {
    // The second desk is not stored, so _currentReception still names the desk that the open draw
    // will pay.
    if (IsOpen()) {
        Log::Warning("[Bird Draw] A draw is already open; stage " +
                     std::to_string(reception.StageIndex() + 1) + " waits for the next one");
        return;
    }
    _currentReception = Handle<Reception>(reception);
    Open();
}

void BirdDrawWindow::Open(std::function<void()> onAnimationFinished) {
    // Opening again during a draw would wipe the pick and the retry count below.
    if (IsOpen()) return;
    if (Egg* shell = egg.Get()) shell->ResetCrack();
    SetShown(eggStepContainer, true);
    SetShown(retryContainer, false);
    SetShown(firstStepContainer, false);
    SetShown(secondStepContainer, false);
    for (const Handle<BirdCardDisplay>& card : cards)
        if (card) card->GetGameObject().SetActive(false);
    _currentBirds.clear();
    _selectedCard = {};
    _selected = false;
    _firstLoad = true;
    _canSelect = false;
    _retries = 0;
    _dealFailed = false;
    InterfaceWindow::Open(std::move(onAnimationFinished));
}

void BirdDrawWindow::Close(std::function<void()> onAnimationFinished) {
    if (!IsVisible()) return;
    BirdCardDisplay* chosen = _selectedCard.Get();
    // Nothing to take yet: the draw stays until a bird is chosen (the back key too), unless it
    // could not be dealt at all.
    if (chosen == nullptr && !_dealFailed) return;
    WorldFeedback::PlaySfx(ClaimCue);
    // A failed deal gets this far without a pick and then unlocks nothing. Otherwise both the desk
    // and the catalogue are told of the bird.
    if (chosen != nullptr && !chosen->Identifier.empty()) {
        if (Reception* desk = _currentReception.Get()) desk->UnlockBird(chosen->Identifier);
        if (_birdsModule != nullptr) _birdsModule->AddUnlockedBird(chosen->Identifier);
    }
    for (const Handle<BirdCardDisplay>& card : cards)
        if (card) card->GetGameObject().SetActive(false);
    SetShown(secondStepContainer, false);
    ResetToInitialPositions();
    InterfaceWindow::Close(std::move(onAnimationFinished));
}

Sequence& BirdDrawWindow::ShowAnimation() {
    // This window slides instead of growing, so its scale is set to full first; it then rises from
    // y = -23 to 0 in 0.6 s.
    GetTransform().SetLocalScale(Vector2(1.0f, 1.0f));
    GetTransform().SetLocalPosition(Vector3(0.0f, SlideFrom, 0.0f));
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    show.Append(MoveYTo(GetGameObject(), 0.0f, DealSeconds, Space::Local));
    return show;
}

Sequence& BirdDrawWindow::HideAnimation() {
    Sequence& hide = Engine::Current().Tweens().CreateSequence(Life());
    hide.Append(MoveYTo(GetGameObject(), SlideFrom, AnimTime, Space::Local));
    return hide;
}

// A card's active flag is the record of whether it is still in play: a retry switches the old pick
// off, so the count goes from 3 to 2 to 1.
std::vector<BirdCardDisplay*> BirdDrawWindow::ActiveCards() const {
    std::vector<BirdCardDisplay*> out;
    for (std::size_t i = 0; i < cards.size() && i < 3; ++i)
        if (BirdCardDisplay* card = cards[i].Get(); card != nullptr && card->GetGameObject().ActiveSelf())
            out.push_back(card);
    return out;
}

void BirdDrawWindow::LoadDraw() {
    for (std::size_t i = 0; i < cards.size() && i < 3; ++i)
        if (cards[i]) cards[i]->GetGameObject().SetActive(true);
    _currentBirds = _birdsModule != nullptr ? _birdsModule->GetUniqueBirds(3) : std::vector<std::string>{};
    // The deal is all or nothing: with two birds or two card slots no card is shown. _dealFailed
    // then lets Close go on without a pick.
    if (_currentBirds.size() < 3 || cards.size() < 3) {
        Log::Error("Not enough birds!");
        _dealFailed = true;
        for (const Handle<BirdCardDisplay>& card : cards)
            if (card) card->GetGameObject().SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // An empty handle among the first three is skipped together with its bird; ActiveCards
        // then returns two, and the layout for two is used.
        if (BirdCardDisplay* card = cards[i].Get()) {
            card->SetData(_currentBirds[i]);
            card->IsChosen = false;
            card->SetEffects(false);
            card->ShowBack();
            card->GetGameObject().SetActive(true);
        }
    }
    LoadFirstStep();
}

void BirdDrawWindow::PlaceOn(BirdCardDisplay& card, const Transform& place, float seconds) {
    // The places stand beside the cards, under the window that scales in: copied in local space.
    if (seconds <= 0)
        TransformExtensions::Set(card.GetTransform(), place, Space::Local);
    else
        TransformExtensions::SetSmoothly(card.GetGameObject(), place, seconds, Space::Local, Life());
}

void BirdDrawWindow::LoadFirstStep() {
    _selected = false;
    SetShown(firstStepContainer, true);
    SetShown(secondStepContainer, false);
    SetShown(retryContainer, false);
    const std::vector<BirdCardDisplay*> active = ActiveCards();
    // After a second retry one card is left, which is no choice, so it becomes the pick at once.
    // It was revealed in an earlier round, hence showBack is false and no flip is played.
    if (active.size() == 1) {
        ContinueToSecondStep(*active.front(), false);
        return;
    }
    const std::vector<Handle<GameObject>>* places = active.size() == 3   ? &cardsPositions3
                                                    : active.size() == 2 ? &cardsPositions2
                                                                         : nullptr;
    if (places == nullptr || places->size() < active.size()) return;
    // A fresh order for every deal.
    std::vector<Handle<GameObject>> order = *places;
    Random& random = Engine::Current().GetRandom();
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    for (std::size_t i = 0; i < active.size(); ++i) {
        BirdCardDisplay& card = *active[i];
        const Transform* place = Place(order[i]);
        card.ShowBack();
        // A card without a place is turned face down but stays where it is.
        if (place == nullptr) continue;
        // On the first deal the cards grow out of the centre to their places; after a retry they
        // are set down at once.
        if (_firstLoad) {
            card.GetTransform().SetLocalPosition(Vector3(0, 0, 0));
            card.GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
            PlaceOn(card, *place, DealSeconds);
        } else {
            PlaceOn(card, *place, 0);
        }
    }
    _firstLoad = false;
}

void BirdDrawWindow::ContinueToSecondStep(BirdCardDisplay& card, bool showBack) {
    // One pick per round: LoadFirstStep clears the flag for the next one.
    if (_selected) return;
    _selectedCard = Handle<BirdCardDisplay>(card);
    _selected = true;
    const std::vector<BirdCardDisplay*> active = ActiveCards();

    const Transform* chosenPlace = Place(selectedPosition);
    // Without a place for the pick an empty sequence stands in, so the flip and the callback below
    // have something to be appended to either way.
    Sequence& pick = chosenPlace != nullptr
                         ? TransformExtensions::SetSmoothly(card.GetGameObject(), *chosenPlace, DealSeconds,
                                                            Space::Local, Life())
                         : Engine::Current().Tweens().CreateSequence(Life());
    if (showBack) {
        // The flip comes after the move: 0.6 s for the move and twice 0.25 s for the turn bring
        // the callback below at about 1.1 s.
        card.ShowFront(true, pick);
    } else {
        card.SetSprite(true);
        card.SetEffects(true);
        card.IsChosen = true;
    }
    // Counts the pick itself, so more than one means a card remains to choose from. A first pick
    // sees 3 and a second sees 2, both with a retry; the third sees 1 and gets none, which is what
    // limits the retries to two.
    const bool canRetry = active.size() > 1 && TutorialProgress::IsCompleted(CoreLoopStep);
    pick.AppendCallback([this, canRetry] {
        if (GameObject* result = secondStepContainer.Get()) {
            // The panel starts 7.5 below its place, is switched on there and slides up to 0.
            result->GetTransform().SetLocalPosition(Vector3(0.0f, -7.5f, 0.0f));
            result->SetActive(true);
            Sequence& slide = Engine::Current().Tweens().CreateSequence(Life());
            slide.Append(MoveYTo(*result, 0.0f, AnimTime, Space::Local));
        }
        // The retry is offered once the pick shows, so a purchase always has a pick to replace.
        SetShown(retryContainer, canRetry);
        // An advert button with no advert behind it is not shown; the diamonds then stand alone.
        const bool advert = rewardedButton.Get() != nullptr;
        rewardedButton.SetActive(advert);
        if (DiamondsButton* diamonds = diamondsButton.Get()) {
            // Where a shake for short diamonds ends.
            diamonds->originalLocalPos =
                TransformExtensions::SetLocalPosition(diamonds->GetTransform(), advert ? _diamondsX : 0.0f)
                    .LocalPosition();
        }
    });

    std::vector<BirdCardDisplay*> others;
    for (BirdCardDisplay* other : active)
        if (other != &card && other->Identifier != card.Identifier) others.push_back(other);
    for (std::size_t i = 0; i < others.size(); ++i) {
        // Two cards left over use positions2Remaining by index, one uses position1Remaining. Where
        // the list is too short the card is revealed on the spot.
        const Transform* place = others.size() == 1               ? Place(position1Remaining)
                                 : i < positions2Remaining.size() ? Place(positions2Remaining[i])
                                                                  : nullptr;
        GameObject& rest = others[i]->GetGameObject();
        Sequence& reveal = place != nullptr ? TransformExtensions::SetSmoothly(rest, *place, DealSeconds,
                                                                               Space::Local, Life())
                                            : Engine::Current().Tweens().CreateSequence(Life());
        // A card already face up has its back hidden, so it just changes to the sprite of a card
        // not chosen.
        if (!others[i]->IsFaceUp())
            others[i]->ShowFront(false, reveal);
        else
            others[i]->SetSprite(false);
    }
    // Hidden at once, while the result panel waits for the end of the pick's sequence.
    SetShown(firstStepContainer, false);
}

void BirdDrawWindow::HideEgg() {
    SetShown(eggStepContainer, false);
    // The cards are dealt on OnCrack, but a tap on them counts from here on, when OnCrackFinish
    // has fired and the egg is out of the way.
    _canSelect = true;
}

void BirdDrawWindow::Retry() {
    BirdCardDisplay* chosen = _selectedCard.Get();
    // Needs a standing pick and at least one card besides it, since the pick is still active and
    // counts as one of the two. Otherwise nothing changes.
    if (!_selected || chosen == nullptr || ActiveCards().size() < 2) return;
    chosen->IsChosen = false;
    chosen->SetEffects(false);
    // Switching the old pick off is what takes it out of ActiveCards and so out of the next round.
    chosen->GetGameObject().SetActive(false);
    // With no pick held, Close refuses to shut the window until the next one is made.
    _selectedCard = {};
    ++_retries;
    LoadFirstStep();
}

void BirdDrawWindow::ResetToInitialPositions() {
    // Card i goes to place i without a shuffle or a tween, up to the shorter of the two lists;
    // missing cards and places are passed over.
    for (std::size_t i = 0; i < cards.size() && i < cardsPositions3.size(); ++i)
        if (BirdCardDisplay* card = cards[i].Get())
            if (const Transform* place = Place(cardsPositions3[i])) PlaceOn(*card, *place, 0);
}

}  // namespace pv
