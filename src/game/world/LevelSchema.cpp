/*
 * Holds a table from component type to the fields a level may give it, and checks the components
 * of a level tree against it. Validate walks the tree, looks up each component's type with Find
 * and passes those it knows to a Checker, which compares keys, kinds and references and appends
 * its findings to the caller's list. The table is one shared static object that Register changes
 * and the other functions read. A type therefore has to be registered before Validate runs,
 * because a component without an entry is passed over without a line.
 */
#include "game/world/LevelSchema.hpp"

#include <map>
#include <utility>
#include <nlohmann/json.hpp>

#include "game/world/LevelTree.hpp"

namespace pv {
namespace {

using nlohmann::json;
using K = LevelSchema::Kind;
using F = LevelSchema::Field;

// The stage manager's badge and the pilot's read the same fields.
std::vector<F> ManagerViewFields() {
    return {{"level", K::Reference, "TextRenderer"},
            {"cooldown", K::Reference, "TextRenderer"},
            {"boosterTimeLeft", K::Reference, "TextRenderer"},
            {"lockedContainer", K::Reference},
            {"unlockedContainer", K::Reference},
            {"cooldownContainer", K::Reference},
            {"activeBoosterContainer", K::Reference},
            {"activateBoosterButton", K::Reference},
            {"openWindowButton", K::Reference},
            {"reminderIcon", K::Reference}};
}

std::vector<F> ButtonFields(std::vector<F> own) { return LevelSchema::ButtonFields(std::move(own)); }

// Returned by mutable reference because Register writes into it. As a function-local static it is
// built on the first call, so a Register call made while other statics are still being constructed
// already finds it filled.
std::map<std::string, std::vector<F>>& Table() {
    // A row is name, kind, target, required. The last two may be left out, so an optional field
    // without a target spells out the empty string to reach the flag. For example, topGrounds may
    // be missing from a LocationModule, but when present it must be a list whose objects carry a
    // SpriteRenderer. An empty list of rows, as for QueuePosition, still makes the type known: any
    // member besides type is then reported.
    static std::map<std::string, std::vector<F>> table = {
        {"Stage",
         {{"index", K::Int},
          {"reception", K::Reference, "Reception"},
          {"manager", K::Reference, "StageManager"},
          {"busStop", K::Reference},
          {"busStopPositions", K::ReferenceList, "QueuePosition"},
          {"nests", K::ReferenceList, "Nest"},
          {"managerBirdSpawn", K::Reference},
          {"managerBirdPrefab", K::TemplateName},
          {"managerBirdIcon", K::Sprite}}},
        {"StageView",
         {{"unlockedLabel", K::Reference, "TextRenderer"},
          {"lockedLabel", K::Reference, "TextRenderer"},
          {"unlockedContainer", K::Reference},
          {"lockedContainer", K::Reference},
          {"unlockForAdsContainer", K::Reference},
          {"unlockForCurrenciesContainer", K::Reference},
          {"unlockRankInfoContainer", K::Reference},
          {"earlyRankInfo", K::Reference, "TextRenderer"},
          {"unlockCounters", K::ReferenceList, "TextRenderer"},
          {"adButtons", K::ReferenceList},
          {"coinsPurchaseButton", K::Reference},
          {"diamondsPurchaseButton", K::Reference},
          {"receptionGround", K::Reference, "SpriteRenderer"},
          {"trees", K::Reference, "SpriteRenderer"},
          {"busStop", K::Reference, "SpriteRenderer"},
          {"waitingInfo", K::Reference, "TextRenderer"}}},
        {"Nest",
         {{"index", K::Int},
          {"position", K::Choice, "Left|Right"},
          {"progressBar", K::Reference},
          {"locked", K::Reference},
          {"unlocked", K::Reference},
          {"tapReminder", K::Reference},
          {"purchaseButton", K::Reference}}},
        {"QueuePosition", {}},
        {"Reception",
         {{"currencyParticle", K::Reference},
          {"queuePositions", K::ReferenceList, "QueuePosition"},
          {"handlerProgressBar", K::Reference},
          {"serviceProfit", K::Reference, "TextRenderer"},
          {"reminderIcon", K::Reference},
          {"spawner", K::Reference, "BirdsSpawner"},
          {"sprites", K::SpriteTable}}},
        {"BirdsSpawner",
         {{"birdsSpawn", K::Reference},
          {"birdIcon", K::Reference, "SpriteRenderer"},
          {"progressBar", K::Reference},
          {"reception", K::Reference, "Reception"}}},
        {"StageManager", {}},
        {"StageManagerView", ManagerViewFields()},
        {"SchoolManager", {{"animator", K::Reference, "Animator"}}},
        {"SchoolManagerView", ManagerViewFields()},
        {"Bird",
         {{"main", K::Reference},
          {"baby", K::Reference},
          {"egg", K::Reference},
          {"happyFace", K::Reference},
          {"neutralFace", K::Reference},
          {"hat", K::Reference},
          {"backpack", K::Reference},
          {"animator", K::Reference, "Animator"},
          {"eggAnimator", K::Reference, "Animator"},
          {"babyAnimator", K::Reference, "Animator"},
          {"eggGrowingUpEffect", K::Reference},
          {"babyGrowingUpEffect", K::Reference},
          {"icon", K::Sprite},
          {"birdName", K::Text}}},
        {"AdultBirdAnimatorController", {{"bird", K::Reference, "Bird"}}},
        {"Bus",
         {{"progressBar", K::Reference},
          {"birdsAmount", K::Reference, "TextRenderer"},
          {"smoke", K::Reference}}},
        {"FlyingSchool",
         {{"spawn", K::Reference},
          {"launchArea", K::Reference, "BoxCollider2D"},
          {"progressBar", K::Reference},
          {"birdsCounter", K::Reference, "TextRenderer"},
          {"currencyParticlePrefab", K::TemplateName},
          {"pilot", K::Reference, "SchoolManager"},
          {"ftuxHand", K::Reference},
          {"top", K::Reference}}},
        {"Location",
         {{"index", K::Int},
          {"schoolContainer", K::Reference},
          {"constructionContainer", K::Reference},
          {"enterButton", K::Reference},
          {"buildButton", K::Reference},
          {"schoolName", K::Reference, "TextRenderer"},
          {"schoolRank", K::Reference, "TextRenderer"},
          {"stroke", K::Reference},
          {"birdIcon", K::Reference},
          {"offlineBonus", K::Reference, "TextRenderer"}}},
        {"Map",
         {{"button", K::Reference},
          {"lockedButton", K::Reference},
          {"unlockRank", K::Reference, "TextRenderer"},
          {"buttonSpriteRenderer", K::Reference, "SpriteRenderer"},
          {"buttonSprites", K::FlagSpriteTable},
          {"reminderIcon", K::Reference},
          {"flyingSchoolTop", K::Reference},
          {"mapCamera", K::Reference, "Camera"},
          {"locations", K::ReferenceList, "Location"}}},
        {"LocationSprites",
         {{"road", K::Sprite},
          {"busStop", K::Sprite},
          {"school", K::Sprite},
          {"topGround", K::Sprite},
          {"background", K::Sprite},
          {"launchPad", K::Sprite},
          {"trees", K::Sprite},
          {"receptionGround", K::Sprite}}},
        {"LocationModule",
         {{"spritesCollection", K::ReferenceList, "LocationSprites"},
          {"roads", K::ReferenceList, "SpriteRenderer"},
          {"backgrounds", K::ReferenceList, "SpriteRenderer"},
          {"topGrounds", K::ReferenceList, "SpriteRenderer", false},
          {"launchPad", K::Reference, "SpriteRenderer", false},
          {"school", K::Reference, "SpriteRenderer", false}}},
        {"Airship", {{"openWindowButton", K::Reference}, {"airscrew", K::Reference}}},
        {"RotateAnimation", {{"rotationSpeed", K::Float, "", false}}},
        {"StageScroll",
         {{"scrollAreaTopY", K::Float},
          {"scrollAreaBottomY", K::Float},
          {"speedMultiplier", K::Float, "", false},
          {"speedDecrement", K::Float, "", false},
          {"xDeltaToDetectAsHorizontal", K::Float, "", false},
          {"lastSnapshotOffset", K::Float, "", false},
          {"minimalFingerAgeToStop", K::Float, "", false}}},
        {"CircularProgressBar",
         {{"alwaysVisible", K::Bool, "", false},
          {"circle", K::Reference, "SpriteMask"},
          {"circleRenderer", K::Reference, "SpriteRenderer"},
          {"regularBackground", K::Sprite},
          {"boostBackground", K::Sprite}}},
        {"CurrencyParticle", {{"value", K::Reference, "TextRenderer"}}},
        {"ActionButton", ButtonFields({})},
        {"SoftCurrencyButton", ButtonFields({{"upgradePriceText", K::Reference, "TextRenderer"},
                                             {"currency", K::Choice, "coins|bolts", false},
                                             {"insufficientFundsBackground", K::Reference, "", false},
                                             {"arrow", K::Reference, "", false}})},
        {"DiamondsButton", ButtonFields({{"upgradePriceText", K::Reference, "TextRenderer"}})},
    };
    return table;
}

// Keeps only references and a pointer to what Validate was given, so it must not outlive that
// call. A problem shows up only as a new line in the error list.
class Checker {
public:
    Checker(const LevelTree& tree, const LevelTree* world,
            const std::function<bool(const std::string&)>& isTemplate, std::vector<std::string>& errors)
        : _tree(tree), _world(world), _isTemplate(isTemplate), _errors(errors) {}

    // Goes first from the component's keys to the table and then from the table to the keys, so it
    // catches both extra and missing fields. A misspelled required name gives two lines: indx in a
    // Stage is reported as not a field of Stage, and index as missing.
    void Check(const LevelNode& node, const json& spec, const std::string& type,
               const std::vector<F>& fields) {
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            // The type picked the field list and is not listed in it, so without this skip it
            // would be reported as unknown.
            if (it.key() == "type") continue;
            bool known = false;
            for (const F& f : fields) known = known || it.key() == f.name;
            if (!known) Error(node, it.key(), "is not a field of " + type);
        }
        for (const F& f : fields) {
            auto it = spec.find(f.name);
            // An absent optional field skips the value check. A field given as null counts as
            // present and is then refused by its kind, so null is no way to leave one out.
            if (it == spec.end()) {
                if (f.required) Error(node, f.name, "missing");
                continue;
            }
            CheckValue(node, f, *it);
        }
    }

private:
    void Error(const LevelNode& node, const std::string& field, const std::string& problem) {
        _errors.push_back("[Level] " + node.path + ", field " + field + ": " + problem);
    }

    // Reports at most one line per value, except for a ReferenceList, which can give one per
    // entry. There is no default branch: a Kind added without a case here would let any value
    // through.
    void CheckValue(const LevelNode& node, const F& f, const json& v) {
        switch (f.kind) {
            case K::Int:
                // The parser stores 3 as an integer and 3.0 as a float, so 3 passes and 3.0 is
                // refused.
                if (!v.is_number_integer()) Error(node, f.name, "must be a whole number");
                break;
            case K::Float:
                if (!v.is_number()) Error(node, f.name, "must be a number");
                break;
            case K::Bool:
                if (!v.is_boolean()) Error(node, f.name, "must be true or false");
                break;
            case K::Text:
                if (!v.is_string()) Error(node, f.name, "must be a text");
                break;
            case K::Sprite:
                // get<std::string> throws on any other JSON type, so the type test has to come
                // first. Whether the image exists is not looked up.
                if (!v.is_string() || v.get<std::string>().empty())
                    Error(node, f.name, "must be an image name");
                break;
            case K::Choice: {
                const std::string choices = f.target;
                std::string text = v.is_string() ? v.get<std::string>() : std::string();
                // Bars around both sides make the search match whole names only: in |Left|Right|
                // the text Left is found as |Left|, while Lef is not. A text with its own bar is
                // refused first, because Left|Right would otherwise match as one name.
                bool ok = v.is_string() && !text.empty() && text.find('|') == std::string::npos &&
                          ("|" + choices + "|").find("|" + text + "|") != std::string::npos;
                if (!ok) {
                    std::string readable = choices;
                    for (auto& c : readable)
                        if (c == '|') c = '/';
                    Error(node, f.name, "must be one of " + readable + ", not " + v.dump());
                }
                break;
            }
            case K::Reference:
                CheckReference(node, f, v, f.name);
                break;
            case K::ReferenceList:
                if (!v.is_array()) {
                    Error(node, f.name, "must be a list of paths");
                    break;
                }
                // The index goes into the reported field name, so a bad third entry of nests is
                // reported as nests[2]. An empty list passes.
                for (size_t i = 0; i < v.size(); ++i)
                    CheckReference(node, f, v[i], std::string(f.name) + "[" + std::to_string(i) + "]");
                break;
            case K::TemplateName:
                if (!v.is_string())
                    Error(node, f.name, "must be the name of a template");
                else if (!_isTemplate(v.get<std::string>()))
                    Error(node, f.name, "unknown template \"" + v.get<std::string>() + "\"");
                break;
            case K::SpriteTable: {
                bool ok = v.is_object() && !v.empty();
                // Starts at the end when the value is already refused, so entries are read only
                // from a real object, and stops at the first bad one: the whole table gets one
                // line.
                for (auto it = ok ? v.begin() : v.end(); ok && it != v.end(); ++it) {
                    const std::string& key = it.key();
                    // Keys are one to eight digits, so the largest, 99999999, still fits a 32-bit
                    // int. "10" passes, "-1" and "1a" do not.
                    ok = !key.empty() && key.size() < 9 &&
                         key.find_first_not_of("0123456789") == std::string::npos && it.value().is_string() &&
                         !it.value().get<std::string>().empty();
                }
                if (!ok) Error(node, f.name, "must be an object of level (\"1\", \"10\", ...) -> image name");
                break;
            }
            case K::FlagSpriteTable: {
                bool ok = v.is_object() && v.size() == 2;
                // contains must come before v[state], since reading a missing key of a const json
                // object is undefined.
                for (const char* state : {"false", "true"})
                    ok = ok && v.contains(state) && v[state].is_string() &&
                         !v[state].get<std::string>().empty();
                if (!ok) Error(node, f.name, "must be {\"false\": image name, \"true\": image name}");
                break;
            }
            case K::SpriteList: {
                bool ok = v.is_array() && !v.empty();
                for (size_t i = 0; ok && i < v.size(); ++i)
                    ok = v[i].is_string() && !v[i].get<std::string>().empty();
                if (!ok) Error(node, f.name, "must be a list of image names, at least one");
                break;
            }
            case K::Vector: {
                // The z may be left out, so [1, 2] and [1, 2, 3] pass, while [1] and a list of
                // four do not.
                bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
                for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
                if (!ok) Error(node, f.name, "must be [x, y] or [x, y, z]");
                break;
            }
        }
    }

    // Tests for a text, then an object, then a component, and stops at the first failure since the
    // next test needs its result. field is passed apart from f.name so that list entries can carry
    // their index.
    void CheckReference(const LevelNode& node, const F& f, const json& v, const std::string& field) {
        if (!v.is_string()) {
            Error(node, field, "must be a path to an object");
            return;
        }
        const std::string path = v.get<std::string>();
        const LevelNode* target = _tree.Resolve(node, path, _world);
        if (target == nullptr) {
            Error(node, field, "no object at \"" + path + "\"");
            return;
        }
        // An empty target accepts any object: busStop in Stage is such a field, while busStop in
        // StageView must lead to a SpriteRenderer.
        if (f.target[0] != '\0' && !target->HasComponent(f.target))
            Error(node, field, "\"" + path + "\" has no " + f.target);
    }

    const LevelTree& _tree;
    const LevelTree* _world;
    const std::function<bool(const std::string&)>& _isTemplate;
    std::vector<std::string>& _errors;
};

}  // namespace

// The switches are optional, so a button that gives none of them still passes.
std::vector<LevelSchema::Field> LevelSchema::ButtonFields(std::vector<Field> own) {
    // Every button may switch off parts of its tap feedback.
    std::vector<Field> fields = {{"disableTapAnimation", Kind::Bool, "", false},
                                 {"disableVibration", Kind::Bool, "", false},
                                 {"disableSound", Kind::Bool, "", false}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Replaces the whole list of a type already present, without merging, so a caller that wants to
// extend one must pass the old fields too. Iterators into the old list are no longer valid
// afterwards.
void LevelSchema::Register(const std::string& type, std::vector<Field> fields) { Table()[type] = std::move(fields); }

// Null means an unknown type, an empty list a known type without fields; Validate depends on the
// difference. The pointer stays good when other types are registered, because map entries do not
// move.
const std::vector<LevelSchema::Field>* LevelSchema::Find(const std::string& type) {
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> LevelSchema::Types() {
    std::vector<std::string> out;
    for (const auto& [type, fields] : Table()) out.push_back(type);
    return out;
}

// Appends to errors without clearing it and goes on after a problem. The tree passed when the list
// has not grown, which the caller has to find out itself.
void LevelSchema::Validate(const LevelTree& tree, const LevelTree* world,
                           const std::function<bool(const std::string&)>& isTemplate,
                           std::vector<std::string>& errors) {
    Checker checker(tree, world, isTemplate, errors);
    tree.ForEach([&](const LevelNode& node) {
        for (const json* spec : node.Components()) {
            // Without a type there is no field list to check against. The order matters: contains
            // and [] need an object, and get needs a text.
            if (!spec->is_object() || !spec->contains("type") || !(*spec)["type"].is_string()) continue;
            const std::string type = (*spec)["type"].get<std::string>();
            // TextRenderer, for example, is not in the built-in table, so unless it has been
            // registered its fields are not looked at.
            if (const std::vector<Field>* fields = Find(type)) checker.Check(node, *spec, type, *fields);
        }
    });
}

}  // namespace pv
