/*
 * Follows the experience module: rank changes rewrite the number, experience changes move the bar.
 * Both refreshes call Bind first, so a display started before the module was set subscribes on a
 * later refresh. The location label is apart from this and changes only through SetLocationName.
 */
#include "game/interface/hud/RankDisplay.hpp"

#include <string>

#include "engine/TextRenderer.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"

namespace pv {

void RankDisplay::Start() { Bind(); }

void RankDisplay::Bind() {
    if (_bound || _experienceModule == nullptr) return;
    // Keeps later calls from subscribing a second time.
    _bound = true;
    _rankChange = _experienceModule->OnRankChange.Subscribe([this] { RefreshRank(); });
    _experienceChange = _experienceModule->OnExperienceChange.Subscribe([this] { RefreshProgressBar(); });
}

void RankDisplay::RefreshRank() {
    Bind();
    if (_experienceModule == nullptr) return;
    if (TextRenderer* label = rank.Get()) label->SetText(std::to_string(_experienceModule->Rank()));
}

void RankDisplay::RefreshProgressBar() {
    Bind();
    if (_experienceModule == nullptr) return;
    if (HorizontalProgressBar* bar = progressBar.Get()) bar->Set(_experienceModule->Progress());
}

void RankDisplay::SetLocationName() {
    // Ids count from 0 and the label from 1: id 0 reads "Rank: School 1".
    if (TextRenderer* label = locationName.Get())
        label->SetText("Rank: School " + std::to_string(SaveModule::CurrentLocationId() + 1));
}

}  // namespace pv
