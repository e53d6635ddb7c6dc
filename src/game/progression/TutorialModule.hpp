#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Task.hpp"
#include "engine/Vector3.hpp"
#include "game/core/IModule.hpp"
#include "game/interface/windows/ITutorialPanel.hpp"
#include "game/progression/TutorialStep.hpp"

namespace pv {

class ActionButton;
class AdvertPlaceholder;
class LoadingScreen;
class RatingCard;
class Camera;
class Collider2D;
class Renderer;
class SortingGroup;
class SpriteRenderer;
class TextRenderer;

// The first-time tutorial: runs its ten steps in order, once per install, and gives them a pointing
// hand, a description panel, a full-screen shadow and the overlay layers that lift the object the
// player must tap above that shadow. On the tutorial's object in the level (the reference
// "tutorialModule"); the game root starts it once the game is ready.
class TutorialModule : public Component, public IModule, public IInitializableModule, public ITutorialPanel {
public:
    using Until = TutorialStep::Until;
    // Where the description panel shows: at the top, or low on the screen when what the hand points at
    // and what names it sit where the top panel would cover them.
    enum class PanelPlace { Top, Low };

    static constexpr const char* FtuxSpritesLayer = "MainOverlay";
    static constexpr float PanelHiddenY = -15.0f;
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float ShadowAlpha = 0.62f;
    // Panel text is broken into lines of about this many characters.
    static constexpr std::size_t FullLineLength = 34;
    static constexpr std::size_t CompactLineLength = 26;

    // Level data.
    Handle<GameObject> ftuxContainer;
    Handle<GameObject> descriptionContainer;
    // The low place's anchor; without one the panel always shows at the top.
    Handle<GameObject> lowPanelAnchor;
    Handle<TextRenderer> description;
    Handle<TextRenderer> compactDescription;
    Handle<ActionButton> closeButton;
    Handle<Collider2D> ftuxCollider;
    std::string handPrefab;
    Handle<GameObject> birdShadow;
    Handle<SpriteRenderer> fullscreenShadow;
    Handle<Camera> scrollCamera;
    Handle<Camera> ftuxScrollCamera;
    Handle<TutorialStep> stagePurchaseStep, coreLoop, receptionUpgrade, nestsUpgrade, schoolUpgrade,
        drawNewBird, purchaseStageManager, secondNestPurchase, firstMission, secondStagePurchase;

    Event<> OnComplete;

    void Initialize() override;
    void Update(float dt) override;
    // Runs the steps not completed yet, in order; started once after start-up and not awaited.
    Task StartTutorial();

    bool IsCompleted() const;
    template <class T>
    bool IsStepCompleted() const {
        for (TutorialStep* step : _steps)
            if (dynamic_cast<T*>(step) != nullptr) return step->IsCompleted();
        return false;
    }
    // The description panel is showing.
    bool IsVisible() const { return _panelShown; }
    bool IsDescriptionShown() const override { return IsVisible(); }
    // The text the panel shows, as the step gave it (the fields hold it broken into lines).
    const std::string& CurrentText() const { return _currentText; }
    // Whether the full-screen shadow dims the world now.
    bool IsShadowShown() const;
    const std::vector<TutorialStep*>& Steps() const { return _steps; }
    // The pointing hands on screen now (one, mostly).
    std::vector<GameObject*> Hands() const;
    // The overlay's collider is taking every tap that misses the highlighted object.
    bool IsHoldingTaps() const;
    // The step being run, or null.
    TutorialStep* CurrentStep() const { return _current; }
    // The launch's loading screen is up or still sliding away: a panel or a hand shown now would show
    // over it.
    bool IsLoadingScreenShowing() const;

    Task SetHandWithDescription(std::string text, GameObject& button, Until until,
                                bool enableFullscreenShadow, bool compactDescription, bool isScrollable,
                                PanelPlace place = PanelPlace::Top);
    Task SetHandWithDescription(std::string text, Vector3 position, Until until, bool enableFullscreenShadow);
    Task SetHand(GameObject& button, Until until);
    Task SetHand(Vector3 position, Until until);
    Task SetDescription(std::string text, Until until, bool enableTapCollider, bool enableFullscreenShadow,
                        bool compact, PanelPlace place = PanelPlace::Top);

    // The layers the object had; it and its children are now on the overlay.
    std::pair<std::string, int> SetFtuxLayer(GameObject& object, bool isScrollable);
    // The sorting layer of the first sprite in the object or below it, and the object's own layer.
    static std::pair<std::string, int> GetLayers(GameObject& object);
    // The object and all below it take the object layer; their sprites, texts and sorting groups the
    // sorting layer.
    static void SetLayer(GameObject& object, const std::string& spriteLayer, int objectLayer);

    void OpenDescriptionContainer(const std::string& content, bool compact,
                                  PanelPlace place = PanelPlace::Top);
    void CloseDescriptionContainer();

    // The panel text broken into lines of at most about `length` characters, at spaces.
    static std::string BreakLines(const std::string& text, std::size_t length);

private:
    // Every layer a lifted object and its parts had, so each part goes back to its own.
    struct Lift {
        std::vector<std::pair<Handle<GameObject>, int>> objects;
        std::vector<std::pair<Handle<Renderer>, std::string>> renderers;
        std::vector<std::pair<Handle<SortingGroup>, std::string>> groups;
    };
    Lift LiftOnto(GameObject& object, bool isScrollable);
    static void Remember(GameObject& object, Lift& lift);
    static void Restore(const Lift& lift);

    // A condition that stays true once it has been seen true, so the calls sharing it end together.
    static Until Share(Until until);
    GameObject* MakeHand(GameObject* parent);
    void FadeShadow(float alpha);

    bool IsCoveredBySdk() const;

    std::vector<TutorialStep*> _steps;
    std::vector<Handle<GameObject>> _hands;
    std::vector<Handle<AdvertPlaceholder>> _adverts;
    std::vector<Handle<RatingCard>> _ratingCards;
    Handle<LoadingScreen> _loadingScreen;
    // The panel's parent in the level: its top place.
    Handle<GameObject> _topPanelAnchor;
    // The camera of the "Ftux" layer.
    Handle<Camera> _ftuxCamera;
    TutorialStep* _current = nullptr;
    int _ftuxObjectLayer = -1;
    int _scrollableLayer = -1;
    bool _panelShown = false;
    bool _initialized = false;
    std::string _currentText;
    SequenceHandle _panelSlide;
    SequenceHandle _shadowFade;
};

}  // namespace pv
