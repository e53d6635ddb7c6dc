/*
 * Shows one advert card at a time and reports its end through the callback handed to Present.
 * Holding _done is what marks the card as showing: Present stores it, Update counts down while it
 * is held, and Finish hides the card and calls it, with true only when the countdown ran out.
 */
#include "game/interface/windows/AdvertPlaceholder.hpp"

#include <cmath>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/buttons/ActionButton.hpp"

namespace pv {

void AdvertPlaceholder::Awake() {
    GetGameObject().SetActive(false);
    Handle<AdvertPlaceholder> self(this);
    // If the card is gone by the time of a request, the advert is reported as completed at once,
    // so its caller is not left waiting.
    LocalAdverts::SetPresenter([self](const std::string& placement, bool rewarded, LocalAdverts::Done done) {
        if (AdvertPlaceholder* card = self.Get())
            card->Present(placement, rewarded, std::move(done));
        else if (done)
            done(true);
    });
}

void AdvertPlaceholder::OnDestroy() {
    // Unregistered first: a callback run by Finish may ask for another advert, which must not
    // reach this dying card.
    LocalAdverts::SetPresenter({});
    if (_done) Finish(false);
}

void AdvertPlaceholder::Present(const std::string& placement, bool rewarded, LocalAdverts::Done done) {
    // One advert at a time: a new one ends the one still showing, unrewarded.
    if (_done) Finish(false);
    _done = std::move(done);
    _rewarded = rewarded;
    _left = rewarded ? RewardedSeconds : InterstitialSeconds;
    if (TextRenderer* label = placementLabel.Get())
        label->SetText(std::string(rewarded ? "Rewarded video" : "Advert") + "\n\"" + placement + "\"");
    GetGameObject().SetActive(true);
    // The level's references are in place by the first advert.
    if (ActionButton* button = closeButton.Get(); button != nullptr && !_closeWired) {
        _close = button->OnTapAction.Subscribe([this] { Finish(false); });
        _closeWired = true;
    }
    ShowCountdown();
}

void AdvertPlaceholder::Update(float) {
    if (!_done) return;
    _left -= Engine::Current().GetTime().UnscaledDeltaTime();
    if (_left <= 0.0) {
        Finish(true);
        return;
    }
    ShowCountdown();
}

void AdvertPlaceholder::ShowCountdown() {
    if (TextRenderer* label = countdown.Get()) {
        // Rounded up, so 2.3 shows 3 and a running countdown never shows 0.
        const int seconds = static_cast<int>(std::ceil(_left));
        label->SetText(_rewarded ? "Reward in " + std::to_string(seconds) + " s"
                                 : "Closes in " + std::to_string(seconds) + " s");
    }
}

void AdvertPlaceholder::Finish(bool completed) {
    // The member is emptied before the call, so a callback that presents the next advert does not
    // find this one still showing.
    LocalAdverts::Done done = std::move(_done);
    _done = nullptr;
    GetGameObject().SetActive(false);
    if (done) done(completed);
}

}  // namespace pv
