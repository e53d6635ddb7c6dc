#pragma once

#include <string_view>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Vector3.hpp"

namespace pv {

class Sequence;

// The entrance and exit of the windows that pay coins: the window slides in from above and out below,
// and after a claim a tile with the amount paid pops up while the window slides away, holds a moment
// with the coins sound, and shrinks. The owner fills the tile's text before closing; the window leaves
// the stack when the exit sequence ends, so after a claim it stays on the stack for the whole show.
//
// The tile may sit inside the sliding window or beside it: inside, it is held where it stands on
// screen while the window slides under it, and put back in its place when the show ends.
class PrizeTileFlourish {
public:
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float HoldSeconds = 1.25f;
    static constexpr std::string_view Cue = "coinsReward";

    PrizeTileFlourish() = default;
    // `tile` may be null: the slides alone. Its local position now is where it rests.
    explicit PrizeTileFlourish(GameObject* tile);

    // Puts `window` at local (0, fromY, 0) and slides it to local y 0; the tile is hidden (scale 0).
    void AppendShow(Sequence& show, GameObject& window, float fromY) const;
    // Slides `window` to local y `toY`. With `claimed`: the tile grows to 1 during the slide, the cue
    // plays, HoldSeconds pass, and the tile shrinks to 0.
    void AppendHide(Sequence& hide, GameObject& window, float toY, bool claimed) const;

    // How long the exit takes: the slide, or the whole show after a claim.
    static float HideSeconds(bool claimed);

    GameObject* Tile() const { return _tile.Get(); }

private:
    // Back in its place, hidden.
    static void RestTile(const Handle<GameObject>& tile, Vector3 rest);

    Handle<GameObject> _tile;
    Vector3 _tileRest;
};

}  // namespace pv
