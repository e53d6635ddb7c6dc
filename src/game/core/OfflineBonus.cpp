#include "game/core/OfflineBonus.hpp"

#include "engine/Engine.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {

DateTime OfflineBonus::LastVisited() const {
    return SaveModule::LoadValue<DateTime>("location_last_visited", DateTime::MaxValue(), false);
}

void OfflineBonus::SetLastVisited(DateTime when) {
    SaveModule::SaveValue<DateTime>("location_last_visited", when, false);
}

void OfflineBonus::SaveLocationDate() { SetLastVisited(Engine::Current().Clock().Now()); }

}  // namespace pv
