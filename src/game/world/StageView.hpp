#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/world/IPurchaseButton.hpp"
#include "game/world/IRewardedButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class ExperienceModule;
class ILocationSprites;
class ReferenceModule;
class Stage;

// The face of a stage, on the stage's object: unlocked, or locked with the ways to unlock it. A locked
// stage shows itself only once the stage before it is unlocked and the manager tutorial is done.
class StageView : public Component {
public:
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline ReferenceModule* _referenceModule = nullptr;
    // While empty, the stage keeps the pictures of the level data.
    static inline ILocationSprites* _locationModule = nullptr;

    static constexpr const char* AdPlacement = "stageCounter";

    // Level data.
    Handle<TextRenderer> unlockedLabel;
    Handle<TextRenderer> lockedLabel;
    Handle<GameObject> unlockedContainer;
    Handle<GameObject> lockedContainer;
    Handle<GameObject> unlockForAdsContainer;
    Handle<GameObject> unlockForCurrenciesContainer;
    Handle<GameObject> unlockRankInfoContainer;
    Handle<TextRenderer> earlyRankInfo;
    std::vector<Handle<TextRenderer>> unlockCounters;
    std::vector<InterfaceRef<IRewardedButton>> adButtons;
    InterfaceRef<IPurchaseButton> coinsPurchaseButton;
    Handle<GameObject> diamondsPurchaseButton;
    Handle<SpriteRenderer> receptionGround;
    Handle<SpriteRenderer> trees;
    Handle<SpriteRenderer> busStop;
    // Shown on the cover instead of the ways to unlock while the stage is not on offer yet (the stage
    // below it is still locked): what opens it.
    Handle<TextRenderer> waitingInfo;

    Stage* GetStage() const;
    // The stage before this one in the world's list of stages; null for the first.
    Stage* PreviousStage() const;
    bool IsVisible() const;

    void RefreshUi();
    void RefreshCounter();
    // A rewarded advert of this stage was watched.
    void OnAdWatched();

    // Hooks.
    void OnLocationLoad();
    void OnGameReady();

private:
    // Finds the previous stage and follows it; runs once, at the first hook.
    void Setup();

    Handle<Stage> _previousStage;
    bool _setUp = false;
    bool _bound = false;
};

}  // namespace pv
