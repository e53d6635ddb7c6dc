/*
 * Lets level data create the upgrade windows, their buttons and their parts from JSON. Each
 * component type has a field table, registered with LevelSchema, and a builder, registered with
 * ComponentFactory, which checks the spec against that same table, adds the component and reads
 * its fields. Shared fields are stacked under a type's own ones by the table helpers, and the two
 * build templates read them in the same layers. A new field therefore needs an entry in the table
 * and a read in the builder.
 */
#include "game/interface/windows/UpgradeWindowComponents.hpp"

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/interface/buttons/BoosterButton.hpp"
#include "game/interface/buttons/OpenFlyingSchoolUpgradeButton.hpp"
#include "game/interface/buttons/OpenNestsUpgradeButton.hpp"
#include "game/interface/buttons/OpenReceptionUpgradeButton.hpp"
#include "game/interface/buttons/OpenWindowButton.hpp"
#include "game/interface/buttons/SoftCurrencyButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/hud/StatisticsView.hpp"
#include "game/interface/windows/BirdWindowSlot.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/interface/windows/ReceptionUpgradeWindow.hpp"
#include "game/interface/windows/UpgradeMethodSwitch.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelSchema.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/WorldFields.hpp"

namespace pv {
namespace {

using json = nlohmann::json;
using F = WorldFields;
using K = LevelSchema::Kind;
using Fields = std::vector<LevelSchema::Field>;

// These names must match the ones ReadFeedback reads: a name missing there would be accepted in a
// spec and have no effect.
const char* const kFeedback[] = {"disableTapAnimation", "disableVibration", "disableSound"};

// Puts the three feedback switches in front of a button's own fields. They are marked false, so a
// spec may leave them out.
Fields ButtonFields(Fields own) {
    Fields fields;
    for (const char* name : kFeedback) fields.push_back({name, K::Bool, "", false});
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Every builder here calls this before it adds its component, so the spec is compared with the
// table before any field is read.
void CheckKnown(const json& spec, const Fields& fields, GameObject& object, BuildContext& ctx) {
    CheckFieldTable(spec, fields, object, ctx);
}

// Takes the base Button2D, so one reader serves the open-upgrades buttons and OpenWindowButton
// alike.
void ReadFeedback(Button2D& button, GameObject& object, const json& spec, BuildContext& ctx) {
    prefab::ReadBool(spec, "disableTapAnimation", button.disableTapAnimation, object, ctx);
    prefab::ReadBool(spec, "disableVibration", button.disableVibration, object, ctx);
    prefab::ReadBool(spec, "disableSound", button.disableSound, object, ctx);
}

// The label, the level and the two availability views every open-upgrades button has.
Fields OpenUpgradesFields(Fields own) {
    // The text after the kind names the exact component type the check looks for on the referenced
    // object; an empty one leaves the type open, as for the arrow. Entries ending in false are
    // optional, and their F::Ref calls in the builders leave out the closing true. Keep the two in
    // step when changing either.
    Fields fields = {{"currentLevel", K::Reference, "TextRenderer"},
                     {"buttonName", K::Reference, "TextRenderer", false},
                     {"lockedBackground", K::Reference, "", false},
                     {"arrow", K::Reference, "", false}};
    fields.insert(fields.end(), own.begin(), own.end());
    // ButtonFields adds the switches last but places them first: the nests button ends up with
    // three switches, four shared fields and its own stage, eight in all.
    return ButtonFields(fields);
}

// B has to derive from OpenUpgradesButton, whose members are filled here, and from Button2D for
// the feedback switches. The new button is returned so that the caller can read the fields only B
// has.
template <class B>
B& BuildOpenUpgrades(GameObject& object, const json& spec, BuildContext& ctx, const Fields& fields) {
    // The table passed in must already hold B's own fields, because the caller reads those only
    // after this check.
    CheckKnown(spec, fields, object, ctx);
    B& button = object.AddComponent<B>();
    ReadFeedback(button, object, spec, ctx);
    F::Ref(object, spec, "currentLevel", ctx, button, &OpenUpgradesButton::currentLevel, true);
    F::Ref(object, spec, "buttonName", ctx, button, &OpenUpgradesButton::buttonName);
    F::Ref(object, spec, "lockedBackground", ctx, button, &OpenUpgradesButton::lockedBackground);
    F::Ref(object, spec, "arrow", ctx, button, &OpenUpgradesButton::arrow);
    return button;
}

// The parts every upgrade window has.
Fields UpgradeWindowFields(Fields own) {
    // The upgrade button is checked as a SoftCurrencyButton, although the window holds it as the
    // more general CurrencyButton. All five parts are required, and BuildUpgradeWindow reads them
    // with the closing true to match.
    Fields fields = {{"exitButton", K::Reference, "ActionButton"},
                     {"upgradeButton", K::Reference, "SoftCurrencyButton"},
                     {"upgradeMultiplier", K::Reference, "TextRenderer"},
                     {"header", K::Reference, "TextRenderer"},
                     {"upgradeMethodSwitch", K::Reference, "UpgradeMethodSwitch"}};
    fields.insert(fields.end(), own.begin(), own.end());
    // WindowFields is the table side of ReadWindowFields, which BuildUpgradeWindow calls, so both
    // have to stay in use together.
    return WindowFields(fields);
}

// Works like BuildOpenUpgrades, for windows: W must derive from UpgradeWindowBase, and the caller
// reads the rows that only W has from the returned reference.
template <class W>
W& BuildUpgradeWindow(GameObject& object, const json& spec, BuildContext& ctx, const Fields& fields) {
    CheckKnown(spec, fields, object, ctx);
    W& window = object.AddComponent<W>();
    ReadWindowFields(window, object, spec, ctx);
    F::Ref(object, spec, "exitButton", ctx, window, &UpgradeWindowBase::exitButton, true);
    F::Ref(object, spec, "upgradeButton", ctx, window, &UpgradeWindowBase::upgradeButton, true);
    F::Ref(object, spec, "upgradeMultiplier", ctx, window, &UpgradeWindowBase::upgradeMultiplier, true);
    F::Ref(object, spec, "header", ctx, window, &UpgradeWindowBase::header, true);
    F::Ref(object, spec, "upgradeMethodSwitch", ctx, window, &UpgradeWindowBase::upgradeMethodSwitch, true);
    return window;
}

// The table is built at the first call and then kept, so the schema and the builder work from the
// same object.
const Fields& NestsButtonFields() {
    static const Fields f = OpenUpgradesFields({{"stage", K::Reference, "Stage", false}});
    return f;
}
const Fields& ReceptionButtonFields() {
    static const Fields f = OpenUpgradesFields({{"reception", K::Reference, "Reception", false}});
    return f;
}
// This button has no field of its own: its table is the three switches and the four shared fields.
const Fields& SchoolButtonFields() {
    static const Fields f = OpenUpgradesFields({});
    return f;
}
// WindowFields is defined outside this file. Calling it from a function-local static puts the call
// off until the table is first asked for, so it does not depend on the order in which files
// initialize their globals. The other two window tables follow the same pattern for the same
// reason.
const Fields& NestsWindowFields() {
    static const Fields f = UpgradeWindowFields({{"layingTime", K::Reference, "StatisticsView"},
                                                 {"hatchingTime", K::Reference, "StatisticsView"},
                                                 {"growingUpTime", K::Reference, "StatisticsView"}});
    return f;
}
// birdsSlots is the only list among these fields, so its builder reads it with RefList instead of
// Ref. The two containers name no component type, as any object can serve.
const Fields& ReceptionWindowFields() {
    static const Fields f = UpgradeWindowFields({{"serviceProfit", K::Reference, "StatisticsView"},
                                                 {"clientArrivalTime", K::Reference, "StatisticsView"},
                                                 {"serviceTime", K::Reference, "StatisticsView"},
                                                 {"purchaseBirdButton", K::Reference, "SoftCurrencyButton"},
                                                 {"birdsSlots", K::ReferenceList, "BirdWindowSlot"},
                                                 {"slotsContainer", K::Reference},
                                                 {"purchaseBirdContainer", K::Reference},
                                                 {"birdPercentageBonus", K::Reference, "TextRenderer"}});
    return f;
}
// graduates is a single text, while the other three are StatisticsView rows with a current value
// and its change.
const Fields& SchoolWindowFields() {
    static const Fields f = UpgradeWindowFields({{"schoolProfit", K::Reference, "StatisticsView"},
                                                 {"busSpeed", K::Reference, "StatisticsView"},
                                                 {"learningSpeed", K::Reference, "StatisticsView"},
                                                 {"graduates", K::Reference, "TextRenderer"}});
    return f;
}
// A plain constant is enough here and for the slot and booster tables, since their initializers
// call no function of another file.
const Fields kSwitchFields = {{"oneButton", K::Reference, "ActionButton"},
                              {"maxButton", K::Reference, "ActionButton"},
                              {"activeSelectionIndicator", K::Reference}};
// A slot needs its two state objects and its icon; the bar, the line and the percentage may be
// left out.
const Fields kSlotFields = {{"unlocked", K::Reference},
                            {"locked", K::Reference},
                            {"bonusBar", K::Reference, "", false},
                            {"connectLine", K::Reference, "", false},
                            {"iconRenderer", K::Reference, "SpriteRenderer"},
                            {"bonusPercentage", K::Reference, "TextRenderer", false}};
// The check names exact component types and every window is a kind of its own, so the builder checks
// that the object carries a window.
const Fields kOpenWindowFields = ButtonFields({{"window", K::Reference}});
// Despite the component's name, this table is not wrapped in ButtonFields: its builder never calls
// ReadFeedback, so the switches would be accepted and then ignored.
const Fields kBoosterFields = {{"duration", K::Reference, "TextRenderer"},
                               {"progressBar", K::Reference, "HorizontalProgressBar", false},
                               {"ray", K::Reference, "", false},
                               {"boostInfo", K::Reference, "", false},
                               {"boostParticle", K::Reference, "", false}};

// The level must supply all three references, even though UpgradeMethodSwitch itself copes with a
// missing button or indicator.
void BuildMethodSwitch(GameObject& object, const json& spec, BuildContext& ctx) {
    CheckKnown(spec, kSwitchFields, object, ctx);
    UpgradeMethodSwitch& toggle = object.AddComponent<UpgradeMethodSwitch>();
    F::Ref(object, spec, "oneButton", ctx, toggle, &UpgradeMethodSwitch::oneButton, true);
    F::Ref(object, spec, "maxButton", ctx, toggle, &UpgradeMethodSwitch::maxButton, true);
    F::Ref(object, spec, "activeSelectionIndicator", ctx, toggle,
           &UpgradeMethodSwitch::activeSelectionIndicator, true);
}

}  // namespace

// Registers each type twice under one name, its table with LevelSchema and its builder with
// ComponentFactory. The two strings have to be identical, or the table and the builder would
// belong to different names. The lambdas capture nothing, so each one fetches its table again when
// it runs.
void RegisterUpgradeWindowComponents() {
    LevelSchema::Register("OpenNestsUpgradeButton", NestsButtonFields());
    ComponentFactory::Register(
        "OpenNestsUpgradeButton", [](GameObject& object, const json& spec, BuildContext& ctx) {
            auto& button = BuildOpenUpgrades<OpenNestsUpgradeButton>(object, spec, ctx, NestsButtonFields());
            // The stage is optional in the table, so there is no closing true here; the same goes
            // for the reception below.
            F::Ref(object, spec, "stage", ctx, button, &OpenNestsUpgradeButton::stage);
        });
    LevelSchema::Register("OpenReceptionUpgradeButton", ReceptionButtonFields());
    ComponentFactory::Register(
        "OpenReceptionUpgradeButton", [](GameObject& object, const json& spec, BuildContext& ctx) {
            auto& button =
                BuildOpenUpgrades<OpenReceptionUpgradeButton>(object, spec, ctx, ReceptionButtonFields());
            F::Ref(object, spec, "reception", ctx, button, &OpenReceptionUpgradeButton::reception);
        });
    LevelSchema::Register("OpenFlyingSchoolUpgradeButton", SchoolButtonFields());
    ComponentFactory::Register(
        "OpenFlyingSchoolUpgradeButton", [](GameObject& object, const json& spec, BuildContext& ctx) {
            // The returned button is dropped, as there are no further fields to read.
            BuildOpenUpgrades<OpenFlyingSchoolUpgradeButton>(object, spec, ctx, SchoolButtonFields());
        });
    LevelSchema::Register("OpenWindowButton", kOpenWindowFields);
    ComponentFactory::Register(
        "OpenWindowButton", [](GameObject& object, const json& spec, BuildContext& ctx) {
            CheckKnown(spec, kOpenWindowFields, object, ctx);
            OpenWindowButton& button = object.AddComponent<OpenWindowButton>();
            ReadFeedback(button, object, spec, ctx);
            // The table accepts any object here, so the type of this member is what narrows the
            // reference to a window.
            F::Ref(object, spec, "window", ctx, button, &OpenWindowButton::window, true);
        });

    LevelSchema::Register("NestsUpgradeWindow", NestsWindowFields());
    ComponentFactory::Register(
        "NestsUpgradeWindow", [](GameObject& object, const json& spec, BuildContext& ctx) {
            auto& window = BuildUpgradeWindow<NestsUpgradeWindow>(object, spec, ctx, NestsWindowFields());
            // The shared parts are already read at this point; only the three rows particular to
            // nests remain.
            F::Ref(object, spec, "layingTime", ctx, window, &NestsUpgradeWindow::layingTime, true);
            F::Ref(object, spec, "hatchingTime", ctx, window, &NestsUpgradeWindow::hatchingTime, true);
            F::Ref(object, spec, "growingUpTime", ctx, window, &NestsUpgradeWindow::growingUpTime, true);
        });
    LevelSchema::Register("ReceptionUpgradeWindow", ReceptionWindowFields());
    ComponentFactory::Register("ReceptionUpgradeWindow", [](GameObject& object, const json& spec,
                                                            BuildContext& ctx) {
        auto& window = BuildUpgradeWindow<ReceptionUpgradeWindow>(object, spec, ctx, ReceptionWindowFields());
        using W = ReceptionUpgradeWindow;
        F::Ref(object, spec, "serviceProfit", ctx, window, &W::serviceProfit, true);
        F::Ref(object, spec, "clientArrivalTime", ctx, window, &W::clientArrivalTime, true);
        F::Ref(object, spec, "serviceTime", ctx, window, &W::serviceTime, true);
        F::Ref(object, spec, "purchaseBirdButton", ctx, window, &W::purchaseBirdButton, true);
        // The member has to be a collection of handles, unlike its neighbours, which hold one
        // each.
        F::RefList(object, spec, "birdsSlots", ctx, window, &W::birdsSlots, true);
        F::Ref(object, spec, "slotsContainer", ctx, window, &W::slotsContainer, true);
        F::Ref(object, spec, "purchaseBirdContainer", ctx, window, &W::purchaseBirdContainer, true);
        F::Ref(object, spec, "birdPercentageBonus", ctx, window, &W::birdPercentageBonus, true);
    });
    LevelSchema::Register("FlyingSchoolUpgradeWindow", SchoolWindowFields());
    ComponentFactory::Register("FlyingSchoolUpgradeWindow", [](GameObject& object, const json& spec,
                                                               BuildContext& ctx) {
        auto& window = BuildUpgradeWindow<FlyingSchoolUpgradeWindow>(object, spec, ctx, SchoolWindowFields());
        using W = FlyingSchoolUpgradeWindow;
        F::Ref(object, spec, "schoolProfit", ctx, window, &W::schoolProfit, true);
        F::Ref(object, spec, "busSpeed", ctx, window, &W::busSpeed, true);
        F::Ref(object, spec, "learningSpeed", ctx, window, &W::learningSpeed, true);
        F::Ref(object, spec, "graduates", ctx, window, &W::graduates, true);
    });

    LevelSchema::Register("UpgradeMethodSwitch", kSwitchFields);
    // A named function is registered here instead of a lambda; it has the same parameters and is
    // called in the same way.
    ComponentFactory::Register("UpgradeMethodSwitch", BuildMethodSwitch);
    LevelSchema::Register("BirdWindowSlot", kSlotFields);
    ComponentFactory::Register("BirdWindowSlot", [](GameObject& object, const json& spec, BuildContext& ctx) {
        CheckKnown(spec, kSlotFields, object, ctx);
        BirdWindowSlot& slot = object.AddComponent<BirdWindowSlot>();
        F::Ref(object, spec, "unlocked", ctx, slot, &BirdWindowSlot::unlocked, true);
        F::Ref(object, spec, "locked", ctx, slot, &BirdWindowSlot::locked, true);
        // Optional, like the line and the percentage below, so code that uses these three has to
        // allow for an empty handle.
        F::Ref(object, spec, "bonusBar", ctx, slot, &BirdWindowSlot::bonusBar);
        F::Ref(object, spec, "connectLine", ctx, slot, &BirdWindowSlot::connectLine);
        F::Ref(object, spec, "iconRenderer", ctx, slot, &BirdWindowSlot::iconRenderer, true);
        F::Ref(object, spec, "bonusPercentage", ctx, slot, &BirdWindowSlot::bonusPercentage);
    });
    LevelSchema::Register("BoosterButton", kBoosterFields);
    ComponentFactory::Register("BoosterButton", [](GameObject& object, const json& spec, BuildContext& ctx) {
        CheckKnown(spec, kBoosterFields, object, ctx);
        BoosterButton& status = object.AddComponent<BoosterButton>();
        // Only the duration text is required; a booster display without a bar, ray, info or
        // particle object still builds.
        F::Ref(object, spec, "duration", ctx, status, &BoosterButton::duration, true);
        F::Ref(object, spec, "progressBar", ctx, status, &BoosterButton::progressBar);
        F::Ref(object, spec, "ray", ctx, status, &BoosterButton::ray);
        F::Ref(object, spec, "boostInfo", ctx, status, &BoosterButton::boostInfo);
        F::Ref(object, spec, "boostParticle", ctx, status, &BoosterButton::boostParticle);
    });
}

// These pointers are static, so they are shared by all instances and stay set after the components
// are gone. Clearing them keeps components created later from reaching modules of an earlier run.
// Nothing is deleted, as the components only borrow the modules. A new static module pointer in
// one of these classes needs a line here too.
void ResetUpgradeWindowStatics() {
    BoosterButton::_boosterModule = nullptr;
    OpenUpgradesButton::_currencyModule = nullptr;
    OpenUpgradesButton::_interfaceModule = nullptr;
    OpenFlyingSchoolUpgradeButton::_referenceModule = nullptr;
    // An upgrade window initialized while this is null skips its coin subscription and does not
    // make it later, so the pointer has to be set again before the next windows initialize.
    UpgradeWindowBase::_currencyModule = nullptr;
    FlyingSchoolUpgradeWindow::_referenceModule = nullptr;
    ReceptionUpgradeWindow::_birdsModule = nullptr;
}

}  // namespace pv
