#pragma once

#include "engine/Handle.hpp"

namespace pv {

class BotWorld;
class GameObject;
class RankUpWindow;
class RatingCard;
class UnlockStageWindow;

// What the built-in player taps when the game celebrates: the rank-up window's claim (the video for
// three times the coins when one is ready, as most players take it, else the plain claim), "Not now"
// on the rating card that may follow, and the pack of a new school (then it lets the display run).
class BotRankUp {
public:
    explicit BotRankUp(const BotWorld& world) : _world(world) {}

    // The rank-up window, the rating card or the unlock celebration is on screen.
    bool IsShowing() const;
    // The next tap there; null while it animates or nothing is to be tapped.
    GameObject* FindTap() const;
    // The object is one of the rank-up window's claims.
    bool IsClaim(const GameObject& object) const;
    // The HUD's rank badge, which offers a rank-up that waits with its window closed; null while the
    // window is up or on its way.
    GameObject* Badge() const;

private:
    RankUpWindow* Window() const;
    // Found once: the card and the celebration live for the whole run.
    void Find() const;

    const BotWorld& _world;
    mutable bool _found = false;
    mutable Handle<RatingCard> _card;
    mutable Handle<UnlockStageWindow> _celebration;
};

}  // namespace pv
