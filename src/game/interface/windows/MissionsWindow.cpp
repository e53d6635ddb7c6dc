/*
 * Shows the current mission and carries it from start to claimed reward. Everything displayed is
 * read afresh from the missions module by RefreshState, which runs on opening, on the module's
 * state change and from a one-second timer. A claim is recorded with the module and paid before
 * the chest sequence begins, so the animation decides nothing about the coins. While that sequence
 * is active, IsClaiming blocks further claims and turns Close into a request that is carried out
 * at the end.
 */
#include "game/interface/windows/MissionsWindow.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Scheduler.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/windows/IMissions.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

void ShowButton(const Handle<ActionButton>& button, bool shown) {
    if (ActionButton* b = button.Get()) b->GetGameObject().SetActive(shown);
}

// A missing renderer, or a state without an entry in the table, leaves the picture as it is.
void SetSprite(const Handle<SpriteRenderer>& renderer, const std::map<bool, std::string>& sprites,
               bool state) {
    SpriteRenderer* r = renderer.Get();
    const auto it = sprites.find(state);
    if (r != nullptr && it != sprites.end()) r->SetSprite(it->second);
}

}  // namespace

void MissionsWindow::OnGameReady() {
    // A second call would add another repeating refresh.
    if (_bound) return;
    _bound = true;
    if (ActionButton* b = closeButton.Get()) _close = b->OnTapAction.Subscribe([this] { Close(); });
    if (ActionButton* b = startButton.Get())
        _start = b->OnTapAction.Subscribe([this] {
            // Only from the window in front, as it shows the mission; then it goes.
            if (_missionsModule == nullptr || !IsVisible()) return;
            _missionsModule->StartMission();
            Close();
        });
    if (ActionButton* b = openButton.Get()) _open = b->OnTapAction.Subscribe([this] { Open(); });
    if (ActionButton* b = claimButton.Get()) _claimTap = b->OnTapAction.Subscribe([this] { ClaimReward(); });
    if (_missionsModule != nullptr)
        _state = _missionsModule->StateChanged().Subscribe([this] { RefreshState(); });
    // The badge always; the window while it is in front, since managers and rank-ups move a mission
    // on while the player looks.
    Engine::Current().GetScheduler().Every(
        1.0,
        [this] {
            RefreshReminderIcon();
            // The timer leaves the window alone during the chest sequence, though a state change
            // from the module can still refresh it then.
            if (IsVisible() && !IsClaiming()) RefreshState();
        },
        TimeKind::Game, {}, Life());
}

void MissionsWindow::RefreshReminderIcon() {
    // Without a module the badge is hidden.
    const bool waiting = _missionsModule != nullptr && _missionsModule->MissionStarted() &&
                         _missionsModule->CurrentCompleted();
    view::Show(reminderIcon, waiting);
}

void MissionsWindow::Open(std::function<void()> onAnimationFinished) {
    // Refreshed first, so the window scales in with current content.
    RefreshState();
    InterfaceWindow::Open(std::move(onAnimationFinished));
}

void MissionsWindow::Close(std::function<void()> onAnimationFinished) {
    if (IsClaiming()) {
        // Remembered here and acted on when the chest sequence completes; closing now would run a
        // second scale animation on the same window.
        _closeAfterClaim = true;
        return;
    }
    InterfaceWindow::Close(std::move(onAnimationFinished));
}

void MissionsWindow::RefreshState() {
    if (_missionsModule == nullptr) return;
    const IMissions& missions = *_missionsModule;
    const bool all = missions.CompletedAllMissions();
    const bool started = missions.MissionStarted();
    // With all missions done there is no current one to ask about, so the test for all comes
    // first.
    const bool completed = !all && missions.CurrentCompleted();
    // A mission not yet started offers only the start button. Once it runs, the window can be
    // closed, and completion adds the claim button beside that.
    ShowButton(closeButton, started || all);
    ShowButton(startButton, !all && !started);
    ShowButton(claimButton, !all && completed);
    view::Show(allCompletedInfo, all);
    if (all) {
        if (SpriteRenderer* bar = rewardBar.Get()) bar->GetGameObject().SetActive(false);
        return;
    }
    if (SpriteRenderer* bar = rewardBar.Get()) bar->GetGameObject().SetActive(true);
    // The two tables use different keys: a running mission gives background true and bar false, a
    // completed one gives background false and bar true, and one not yet started gives false for
    // both.
    SetSprite(backgroundRenderer, backgroundSprites, started && !completed);
    SetSprite(rewardBar, rewardBarSprites, completed);
    view::Write(description, missions.CurrentDescription());
    view::Write(progress,
                std::to_string(missions.CurrentProgress()) + "/" + std::to_string(missions.CurrentGoal()));
    if (HorizontalProgressBar* bar = progressBar.Get()) bar->Set(missions.CurrentProgressFraction());
}

double MissionsWindow::RewardAmount() {
    if (_experienceModule == nullptr) return 0.0;
    // A threshold of 2000 with a share of 0.25 pays 500.
    const double reward =
        _experienceModule->CurrentRankThreshold() * static_cast<double>(_missionsRewardPercentage);
    // A share the balance gets wrong (negative, not a number) pays nothing rather than taking coins.
    return std::isfinite(reward) && reward > 0.0 ? reward : 0.0;
}

void MissionsWindow::ClaimReward() {
    // IsAnimating covers the opening and closing scale, IsClaiming the chest sequence; a tap
    // during either is ignored.
    if (_missionsModule == nullptr || IsClaiming() || !IsVisible() || IsAnimating()) return;
    if (!_missionsModule->MissionStarted() || !_missionsModule->CurrentCompleted()) return;
    // The module takes the claim before any coins are added, and the amount is worked out once so
    // that the tile and the payment agree.
    _missionsModule->ClaimReward();
    const double reward = RewardAmount();
    view::Write(prizeAmount, ToCurrencyFormat(reward));
    // A zero reward skips the payment, but the chest still plays and shows the amount.
    if (_currencyModule != nullptr && reward > 0.0) _currencyModule->Coins().Add(reward, true);
    PlayClaim();
}

void MissionsWindow::PlayClaim() {
    GameObject* chest = treasureChest.Get();
    GameObject* tile = prizeTile.Get();
    // A level without the chest still pays: only the flourish is missing.
    if (chest == nullptr || tile == nullptr) {
        SDKManager::ShowMissionRewardInter();
        return;
    }
    // Both parts are set to zero scale before they become active, so neither appears at full size
    // ahead of its turn.
    for (GameObject* part : {chest, tile}) {
        part->GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
        part->SetActive(true);
    }
    GameObject& window = GetGameObject();
    // Times from the tap: out 0-0.3, chest in 0.3-0.6, its cue at 1.6, chest out and tile in
    // 2.6-2.9, the coins' cue at 2.9, tile out and window back 4.15-4.45.
    Sequence& claim = Engine::Current().Tweens().CreateSequence(Life());
    // The appended steps add up to 0.3 + 0.3 + 1 + 1 + 0.3 + 1.25 + 0.3 = 4.45 seconds, the value
    // of ClaimSeconds; a change to a step has to be carried over to that constant.
    claim.Append(ScaleTo(window, 0.0f, AnimTime));
    claim.AppendCallback([chest] {
        if (Animator* animator = chest->GetComponent<Animator>()) animator->SetTrigger(OpenCrate);
    });
    claim.Append(ScaleTo(*chest, 1.0f, AnimTime));
    claim.AppendInterval(1.0f);
    claim.AppendCallback([] { WorldFeedback::PlaySfx(ChestCue); });
    claim.AppendInterval(1.0f);
    claim.Append(ScaleTo(*chest, 0.0f, AnimTime));
    // Join runs beside the step just appended, so the swap from chest to tile takes one AnimTime,
    // not two.
    claim.Join(ScaleTo(*tile, 1.0f, AnimTime));
    claim.AppendCallback([] { WorldFeedback::PlaySfx(CoinsCue); });
    claim.AppendInterval(1.25f);
    claim.Append(ScaleTo(*tile, 0.0f, AnimTime));
    claim.Join(ScaleTo(window, 1.0f, AnimTime));
    claim.OnComplete([this, chest, tile] {
        chest->SetActive(false);
        tile->SetActive(false);
        SDKManager::ShowMissionRewardInter();
        if (_closeAfterClaim) {
            _closeAfterClaim = false;
            // The base version is called directly, because the override would test IsClaiming
            // again and could put the close off once more.
            InterfaceWindow::Close();
        }
    });
    // Keeping the handle is what makes IsClaiming true until the sequence ends.
    _claim = claim;
}

}  // namespace pv
