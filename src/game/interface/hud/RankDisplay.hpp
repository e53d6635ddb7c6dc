#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"

namespace pv {

class ExperienceModule;
class HorizontalProgressBar;
class TextRenderer;

// The rank in the corner: its number, the school it belongs to, and the experience towards the next.
class RankDisplay : public Component {
public:
    // Level data.
    Handle<TextRenderer> rank;
    Handle<TextRenderer> locationName;
    Handle<HorizontalProgressBar> progressBar;

    static inline ExperienceModule* _experienceModule = nullptr;

    void Start() override;

    // The location-ready hooks.
    void RefreshRank();
    void RefreshProgressBar();
    void SetLocationName();

private:
    void Bind();

    bool _bound = false;
    Subscription _rankChange;
    Subscription _experienceChange;
};

}  // namespace pv
