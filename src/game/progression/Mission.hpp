#pragma once

#include <string>
#include <vector>

#include "engine/Subscription.hpp"

namespace pv {

class ExperienceModule;
class FlyingSchool;
class ReferenceModule;
class Stage;

// One goal of the mission sequence. Progress is the saved progress of the current mission; it only
// counts while the mission runs (its listeners are attached) and never passes the goal.
class Mission {
public:
    static inline ReferenceModule* _referenceModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;

    virtual ~Mission() = default;

    int ValueToComplete() const { return _valueToComplete; }
    bool IsCompleted() const;
    float Progress() const;

    virtual std::string Description() const = 0;
    // Whether the goal can still be reached from the world as it stands.
    virtual bool IsInitialConditionFulfilled() const = 0;
    virtual void RegisterListeners() = 0;
    void ClearListeners() { _listeners.clear(); }

    void Initialize(int value) { _valueToComplete = value; }
    void RegisterProgress(int progress = 1);

protected:
    // The stages and the school of the world, as the reference module gives them (none without it).
    static std::vector<Stage*> Stages();
    static FlyingSchool* School();
    // Keeps a listener until ClearListeners.
    void Keep(Subscription subscription) { _listeners.push_back(std::move(subscription)); }

private:
    int _valueToComplete = 0;
    std::vector<Subscription> _listeners;
};

}  // namespace pv
