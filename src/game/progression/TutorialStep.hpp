#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Task.hpp"

namespace pv {

class ActionButton;
class CurrencyModule;
class InterfaceWindow;
class ExperienceModule;
class GameObject;
class InterfaceModule;
class TutorialModule;

// One step of the first-time tutorial, on its own object in the level. It waits for its moment, leads
// the player with the module's hand and panel, and ends once the game shows the player did it. Its
// completion is a global save flag, so it runs once per install.
class TutorialStep : public Component {
public:
    // A condition the hand, panel and shadow of one call wait on.
    using Until = std::function<bool()>;

    // Hidden while the step is not completed, shown once it is.
    std::vector<Handle<GameObject>> objectsToShow;

    static inline InterfaceModule* _interfaceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;

    virtual std::string SaveKey() const = 0;
    // Finishes when the step's goal is done.
    virtual Task HandleStep() = 0;
    // The name of a reference the level left empty, or "" when the step has all it needs.
    virtual std::string MissingReference() const { return {}; }

    // The global flag SaveKey() + "_is_completed".
    bool IsCompleted() const;
    void SetCompleted(bool completed);

    // Shows the objects of a completed step; otherwise runs it, saves it and reports it.
    Task Run(TutorialModule& tutorial);
    void SetObjects(bool enabled);

protected:
    TutorialModule& Tutorial() const { return *_tutorial; }
    // No window is open.
    static bool NoWindowOpen();
    // The window's exit hidden, and the window held open against the back key and the backdrop.
    static void HoldExit(InterfaceWindow* window, ActionButton* exit);
    // The exit shown again and the window let go; the hand on the exit while the window stays open
    // (none once it has closed).
    Task ReleaseExit(InterfaceWindow* window, ActionButton* exit);
    static bool IsOpen(const Handle<InterfaceWindow>& window);

private:
    TutorialModule* _tutorial = nullptr;
};

}  // namespace pv
