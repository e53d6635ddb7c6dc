/*
 * Orders two sort keys level by level for drawing, and logs the first sorting group nested too
 * deep for a key to hold.
 */
#include "engine/SortKey.hpp"

#include "engine/Log.hpp"

namespace pv {

int SortKey::Compare(const SortKey& a, const SortKey& b) {
    const int n = a._count < b._count ? a._count : b._count;
    for (int i = 0; i < n; ++i) {
        const SortToken& x = a._tokens[static_cast<std::size_t>(i)];
        const SortToken& y = b._tokens[static_cast<std::size_t>(i)];
        if (x.layer != y.layer) return x.layer < y.layer ? -1 : 1;
        if (x.order != y.order) return x.order < y.order ? -1 : 1;
        if (x.tree != y.tree) return x.tree < y.tree ? -1 : 1;
    }
    // Every shared level is equal, so the shorter key goes first: depth 1 against depth 2 gives
    // -1. Equal depths give 0.
    return a._count - b._count;
}

void DrawOrderWalk::WarnTooDeep(const GameObject& object) {
    static bool warned = false;  // once: the walk runs every frame
    if (warned) return;
    warned = true;
    Log::Warning("[Render] Sorting groups nested too deep at '" + object.Name() + "'; the group is ignored");
}

}  // namespace pv
