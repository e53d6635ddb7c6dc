#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/world/IRewardedButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class ActionButton;
class BirdCardDisplay;
class BirdsModule;
class DiamondsButton;
class Egg;
class Reception;
class Transform;

// The bird draw, opened when a desk gets a new bird: the player taps the egg until it cracks, three
// face-down cards are dealt, each a different bird, and the player picks one. The pick turns over
// and the other two are revealed. Once the first bird has been through the school, the pick may be
// made again, for diamonds or an advert, among the cards left (at most twice). Closing the window
// gives the desk the chosen bird.
class BirdDrawWindow : public InterfaceWindow {
public:
    static constexpr double RetryPrice = 20;
    static constexpr const char* RetryPlacement = "chooseBird";
    static constexpr const char* ClaimCue = "birdClaim";
    static constexpr const char* CoreLoopStep = "core_loop";
    static constexpr float SlideFrom = -23.0f;
    static constexpr float DealSeconds = 0.6f;

    static inline BirdsModule* _birdsModule = nullptr;

    // Level data.
    std::vector<Handle<BirdCardDisplay>> cards;  // the draw uses the first three
    Handle<GameObject> firstStepContainer;
    Handle<GameObject> secondStepContainer;
    Handle<GameObject> retryContainer;
    InterfaceRef<IRewardedButton> rewardedButton;
    Handle<ActionButton> closeButton;
    Handle<DiamondsButton> diamondsButton;
    Handle<GameObject> selectedPosition;
    std::vector<Handle<GameObject>> positions2Remaining;
    Handle<GameObject> position1Remaining;
    std::vector<Handle<GameObject>> cardsPositions3;
    std::vector<Handle<GameObject>> cardsPositions2;
    Handle<Egg> egg;
    Handle<GameObject> eggStepContainer;

    void Initialize() override;
    // Opens the draw for the desk that gets the bird.
    void Select(Reception& reception);
    using InterfaceWindow::Open;
    void Open(std::function<void()> onAnimationFinished = {}) override;
    void Close(std::function<void()> onAnimationFinished = {}) override;
    Sequence& ShowAnimation() override;
    Sequence& HideAnimation() override;

    void LoadDraw();
    void LoadFirstStep();
    void ContinueToSecondStep(BirdCardDisplay& card, bool showBack);
    void HideEgg();
    void Retry();
    void ResetToInitialPositions();

    // What the draw is doing, for the player's eyes (and the built-in player's).
    const std::vector<std::string>& CurrentBirds() const { return _currentBirds; }
    BirdCardDisplay* SelectedCard() const { return _selectedCard.Get(); }
    Reception* CurrentReception() const { return _currentReception.Get(); }
    bool CanSelect() const { return _canSelect; }
    bool HasSelected() const { return _selected; }
    int Retries() const { return _retries; }
    // The shown cards, in list order.
    std::vector<BirdCardDisplay*> ActiveCards() const;

private:
    void PlaceOn(BirdCardDisplay& card, const Transform& place, float seconds);

    std::vector<std::string> _currentBirds;
    Handle<BirdCardDisplay> _selectedCard;
    Handle<Reception> _currentReception;
    bool _selected = false;
    bool _firstLoad = true;
    bool _canSelect = false;
    int _retries = 0;
    bool _dealFailed = false;
    float _diamondsX = 0;  // the diamonds button's place beside the advert button  // too few birds to deal:
                           // the window may close with none
    std::vector<Subscription> _subscriptions;
};

}  // namespace pv
