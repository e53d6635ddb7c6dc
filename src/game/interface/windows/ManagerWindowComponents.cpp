/*
 * Connects the two manager windows to the level format: for each it registers a table of accepted
 * fields and a builder that creates the component from JSON. Both tables come from one shared
 * list, and both builders run through one template that checks the spec, adds the window and fills
 * the members of ManagerWindowBase. The stage window adds its icon in the table and again in its
 * own builder. Registration has to happen before a level that uses these names is built.
 */
#include "game/interface/windows/ManagerWindowComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Prefab.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/SchoolManagerWindow.hpp"
#include "game/interface/windows/StageManagerWindow.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;
using Fields = std::vector<LevelSchema::Field>;

// Puts the shared fields first, appends the window's own, and passes the result through
// WindowFields, the counterpart of ReadWindowFields in the builder. A new shared field needs a row
// here, a member in ManagerWindowBase and a matching read in BuildManagerWindow, with the same key
// in each.
Fields ManagerFields(Fields own) {
    Fields fields = {{"exitButton", K::Reference, "ActionButton"},
                     {"header", K::Reference, "TextRenderer"},
                     {"unlockedContainer", K::Reference},
                     {"lockedContainer", K::Reference},
                     {"unlockRank", K::Reference, "TextRenderer"},
                     {"hireButton", K::Reference, "SoftCurrencyButton"},
                     {"workSpeedBonus", K::Reference, "TextRenderer"},
                     {"boosterDuration", K::Reference, "TextRenderer"},
                     {"boosterCooldown", K::Reference, "TextRenderer"},
                     {"activateBoosterButton", K::Reference, "ActionButton"},
                     {"activeBoosterIcon", K::Reference, "SpriteRenderer"},
                     {"activeBoosterState", K::Reference, "TextRenderer"},
                     {"boosterIcons", K::FlagSpriteTable},
                     {"level", K::Reference, "TextRenderer"},
                     {"upgradeButton", K::Reference, "SoftCurrencyButton"}};
    fields.insert(fields.end(), own.begin(), own.end());
    return WindowFields(fields);
}

// Built on the first call and kept for the whole run, so the schema registration and every later
// build use the same table.
const Fields& StageFields() {
    static const Fields f = ManagerFields({{"managerIcon", K::Reference, "SpriteRenderer"}});
    return f;
}
const Fields& SchoolFields() {
    // The school window has no fields beyond the shared ones, hence the empty list.
    static const Fields f = ManagerFields({});
    return f;
}

// W must derive from ManagerWindowBase, since the shared members are bound through pointers to
// that class. The finished window is returned so that the caller can read fields that belong to W
// alone.
template <class W>
W& BuildManagerWindow(GameObject& object, const json& spec, BuildContext& ctx, const Fields& fields) {
    // The spec is checked against the table before the component is added and its fields are read.
    CheckFieldTable(spec, fields, object, ctx);
    W& window = object.AddComponent<W>();
    ReadWindowFields(window, object, spec, ctx);
    using B = ManagerWindowBase;
    // Each key is spelled as in ManagerFields. The table asks for SoftCurrencyButton on the two
    // price buttons, while the members hold them as CurrencyButton.
    F::Ref(object, spec, "exitButton", ctx, window, &B::exitButton, true);
    F::Ref(object, spec, "header", ctx, window, &B::header, true);
    F::Ref(object, spec, "unlockedContainer", ctx, window, &B::unlockedContainer, true);
    F::Ref(object, spec, "lockedContainer", ctx, window, &B::lockedContainer, true);
    F::Ref(object, spec, "unlockRank", ctx, window, &B::unlockRank, true);
    F::Ref(object, spec, "hireButton", ctx, window, &B::hireButton, true);
    F::Ref(object, spec, "workSpeedBonus", ctx, window, &B::workSpeedBonus, true);
    F::Ref(object, spec, "boosterDuration", ctx, window, &B::boosterDuration, true);
    F::Ref(object, spec, "boosterCooldown", ctx, window, &B::boosterCooldown, true);
    F::Ref(object, spec, "activateBoosterButton", ctx, window, &B::activateBoosterButton, true);
    F::Ref(object, spec, "activeBoosterIcon", ctx, window, &B::activeBoosterIcon, true);
    F::Ref(object, spec, "activeBoosterState", ctx, window, &B::activeBoosterState, true);
    F::Ref(object, spec, "level", ctx, window, &B::level, true);
    F::Ref(object, spec, "upgradeButton", ctx, window, &B::upgradeButton, true);
    // {"false": cooling down, "true": running}.
    F::ReadFlagSprites(spec, "boosterIcons", window.boosterIcons, object, ctx);
    return window;
}

}  // namespace

void RegisterManagerWindowComponents() {
    LevelSchema::Register("StageManagerWindow", StageFields());
    ComponentFactory::Register(
        "StageManagerWindow", [](GameObject& object, const json& spec, BuildContext& ctx) {
            auto& window = BuildManagerWindow<StageManagerWindow>(object, spec, ctx, StageFields());
            // Read here and not in the template, because managerIcon is a member of
            // StageManagerWindow and the school window has none.
            F::Ref(object, spec, "managerIcon", ctx, window, &StageManagerWindow::managerIcon, true);
        });
    LevelSchema::Register("SchoolManagerWindow", SchoolFields());
    ComponentFactory::Register("SchoolManagerWindow",
                               [](GameObject& object, const json& spec, BuildContext& ctx) {
                                   BuildManagerWindow<SchoolManagerWindow>(object, spec, ctx, SchoolFields());
                               });
}

// The pointer is a static of the common base, so this one assignment clears it for both windows.
void ResetManagerWindowStatics() { ManagerWindowBase::_experienceModule = nullptr; }

}  // namespace pv
