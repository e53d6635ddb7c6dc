#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "engine/Vector2.hpp"
#include "game/core/IModule.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/world/IWindows.hpp"

namespace pv {

class Backdrop;
class GameObject;
class LoadingScreen;
class ReferenceModule;
struct Finger;

// The window registry and the stack of open windows, on the interface's root object in the level.
// Also the launch cover, the tablet bars and the mark left under every tap.
class InterfaceModule : public Component, public IModule, public IInitializableModule, public IWindows {
public:
    static constexpr double TapEffectSeconds = 1.0;

    // Level data.
    std::vector<Handle<InterfaceWindow>> windows;
    Handle<Backdrop> backdrop;
    Handle<LoadingScreen> loadingScreen;
    Handle<GameObject> blackBars;
    // Template name of the mark under a tap; empty for none.
    std::string tapEffect;

    static inline ReferenceModule* _referenceModule = nullptr;

    // A new empty stack, the loading screen up, the bars on tablets, and the tap mark from now on.
    void Initialize() override;
    // Initialize() of every window, in list order; once, before the first frame.
    void InitializeWindows();

    // The first window of the registry of type T, or null.
    template <class T>
    T* Get() const {
        for (const Handle<InterfaceWindow>& window : windows)
            if (T* typed = dynamic_cast<T*>(window.Get())) return typed;
        return nullptr;
    }
    // Get<T>(), with one line naming `windowName` when the level lacks it.
    template <class T>
    T* Find(std::string_view windowName) const {
        T* found = Get<T>();
        if (found == nullptr) ReportMissing(windowName);
        return found;
    }

    // IWindows.
    bool IsAnyScreenOpened() const override { return !_activeWindows.empty(); }
    void OpenAirshipWindow() override;

    // The open windows, the one in front last.
    const std::vector<Handle<InterfaceWindow>>& ActiveWindows() const { return _activeWindows; }
    InterfaceWindow* TopWindow() const;
    bool IsOnStack(const InterfaceWindow& window) const;

    // `window` opens in front of the others, on the backdrop.
    void AddToWindows(InterfaceWindow& window);
    // `window`'s close animation ended: it leaves the stack; the one beneath comes back, or the
    // backdrop goes with the last.
    void HideActiveWindow(InterfaceWindow& window);
    // The back key: closes the window in front, whatever its backdrop setting, unless a guide holds it.
    void BackButtonHide();
    void CloseAllWindows();
    void ShowBackdrop(InterfaceWindow& window);
    void HideBackdrop();

    void SpawnTapEffect(const Finger& finger);

    // Width over height at most 0.52: a tall phone with room for a banner.
    static bool CanShowBanners();
    static bool IsTablet();
    static float DeviceDiagonalSizeInInches();

    // The one line for a window the level does not have.
    static void ReportMissing(std::string_view windowName);

private:
    // A tap mark taken from the ones whose time is up, or made from the template.
    GameObject* TakeTapEffect();

    std::vector<Handle<InterfaceWindow>> _activeWindows;
    Subscription _taps;
    // Every mark made, and those whose second is over, hidden, for the next taps: a player taps every
    // moment, and a new mark each time was a whole object made and destroyed.
    std::vector<Handle<GameObject>> _tapEffects;
    std::vector<Handle<GameObject>> _freeTapEffects;
    // The template's own scale and turn, which a mark's animation leaves changed.
    Vector2 _tapEffectScale = Vector2::One();
    float _tapEffectRotation = 0.0f;
};

}  // namespace pv
