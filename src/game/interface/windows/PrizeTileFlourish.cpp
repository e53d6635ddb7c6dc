/*
 * Adds a prize window's entrance and exit to sequences its owner supplies. The tile's rest
 * position is taken once, at construction, and the tile is put back there at scale 0 before a
 * show, before a claimed exit's pop-up and after it.
 */
#include "game/interface/windows/PrizeTileFlourish.hpp"

#include "engine/Sequence.hpp"
#include "engine/Transform.hpp"
#include "engine/TransformExtensions.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

PrizeTileFlourish::PrizeTileFlourish(GameObject* tile) : _tile(tile) {
    if (tile != nullptr) _tileRest = tile->GetTransform().LocalPosition();
}

float PrizeTileFlourish::HideSeconds(bool claimed) {
    // Gives 0.3 s unclaimed and 0.3 + 1.25 + 0.3 = 1.85 s claimed; it must follow the steps in
    // AppendHide.
    return claimed ? SlideSeconds + HoldSeconds + SlideSeconds : SlideSeconds;
}

void PrizeTileFlourish::RestTile(const Handle<GameObject>& tile, Vector3 rest) {
    if (GameObject* t = tile.Get()) {
        t->GetTransform().SetLocalPosition(rest);
        t->GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    }
}

void PrizeTileFlourish::AppendShow(Sequence& show, GameObject& window, float fromY) const {
    // A show cut short (the window sent behind another mid-flourish) leaves no tile behind.
    RestTile(_tile, _tileRest);
    window.GetTransform().SetLocalScale(Vector2(1.0f, 1.0f));
    window.GetTransform().SetLocalPosition(Vector3(0.0f, fromY, 0.0f));
    show.Append(MoveYTo(window, 0.0f, SlideSeconds, Space::Local));
}

void PrizeTileFlourish::AppendHide(Sequence& hide, GameObject& window, float toY, bool claimed) const {
    hide.Append(MoveYTo(window, toY, SlideSeconds, Space::Local));
    GameObject* tile = _tile.Get();
    if (!claimed || tile == nullptr) return;
    RestTile(_tile, _tileRest);
    // Joined after the slide, so on each frame the tile is pinned after its window has moved.
    const float screenY = tile->GetTransform().Position().y;
    // screenY was read before the slide runs, so holding the tile to it cancels the window's
    // movement.
    auto pin = [handle = _tile, screenY](float) {
        if (GameObject* t = handle.Get())
            TransformExtensions::SetPosition(t->GetTransform(), std::nullopt, screenY);
    };
    // Counted from the slide's start, the cue plays at 0.3 s, the shrink begins at 1.55 s and the
    // tile rests at 1.85 s.
    hide.Join(ValueTo(0.0f, 1.0f, SlideSeconds, pin, tile->Life()))
        .Join(ScaleTo(*tile, 1.0f, SlideSeconds))
        .AppendCallback([] { WorldFeedback::PlaySfx(Cue); })
        .AppendInterval(HoldSeconds)
        .Append(ScaleTo(*tile, 0.0f, SlideSeconds))
        .AppendCallback([tile = _tile, rest = _tileRest] { RestTile(tile, rest); });
}

}  // namespace pv
