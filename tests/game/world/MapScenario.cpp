/*
 * Boots the game, puts fake buttons on the map and its tiles, and gives tests short ways to reach,
 * read and drive them. BootWithButtons has to run first, because the button getters expect the
 * fakes it installs. A purchase passes through payment, the build button's signal and then the
 * pack window. Helpers that return references throw when something is missing, since GoogleTest's
 * fatal assertions work only in functions returning void.
 */
#include "MapScenario.hpp"

#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/UnlockStageWindow.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Location.hpp"
#include "game/world/LocationModule.hpp"
#include "game/world/Map.hpp"

namespace pv::test {

namespace {

// The level's own button on the object makes way for the stand-in.
template <class Fake, class Seam>
void StandIn(GameObject& object) {
    // The seam is an interface, so the cast finds the component behind it, or null if there is
    // none. Removal comes before the fake is added; afterwards the same lookup could find the
    // fake.
    if (auto* real = dynamic_cast<Component*>(object.GetComponent<Seam>())) object.GetWorld().Destroy(*real);
    object.AddComponent<Fake>();
}

}  // namespace

void MapScenario::BootWithButtons() {
    game->Boot();
    if (!playsTutorial) SkipTutorial();
    // The objects exist only after Boot, and the fakes must be in place before the frames that
    // finish loading.
    StandIn<FakeTapButton, ITapButton>(Object("/World/Interface/Map Button/Button"));
    for (Location* location : game->GetEngine().GetWorld().FindAllObjectsOfType<Location>()) {
        StandIn<FakeTapButton, ITapButton>(*location->GetGameObject().FindChild("School/Enter Button"));
        StandIn<FakePurchaseButton, IPurchaseButton>(
            *location->GetGameObject().FindChild("Construction/Build Button"));
    }
    Run(1.1);
    // A fatal failure leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(game->Booted().WorldLoaded());
    Map::_audio = &sounds;
}

Map& MapScenario::map() {
    auto maps = game->GetEngine().GetWorld().FindAllObjectsOfType<Map>();
    if (maps.size() != 1) throw std::runtime_error("the level must hold one map");
    return *maps.front();
}

Location& MapScenario::tile(int index) {
    // A negative index turns into a huge one in the cast, so at() throws for it just as for one
    // past the end.
    Location* found = map().locations.at(static_cast<std::size_t>(index)).Get();
    if (found == nullptr || found->index != index) throw std::runtime_error("tiles must be listed by index");
    return *found;
}

LocationModule& MapScenario::dressing() {
    auto* module = LevelLoader::Reference("locationModule")->GetComponent<LocationModule>();
    if (module == nullptr) throw std::runtime_error("no location module");
    return *module;
}

FakeTapButton& MapScenario::mapButton() {
    return *Object("/World/Interface/Map Button/Button").GetComponent<FakeTapButton>();
}

FakeTapButton& MapScenario::enterButton(int index) {
    return *tile(index).enterButton.Object()->GetComponent<FakeTapButton>();
}

FakePurchaseButton& MapScenario::buildButton(int index) {
    return *tile(index).buildButton.Object()->GetComponent<FakePurchaseButton>();
}

GameObject& MapScenario::Object(const std::string& path) {
    // The leading slash is dropped, so "/World/Interface" is looked up as "World/Interface". An
    // empty path makes substr throw.
    GameObject* object = game->GetEngine().GetWorld().FindObject(path.substr(1));
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
}

bool MapScenario::Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }

bool MapScenario::Shown(const Handle<GameObject>& object) const {
    // An empty handle counts as not shown, so a missing object cannot be told from a hidden one
    // here.
    return object && object->ActiveInHierarchy();
}

std::string MapScenario::TextOf(const Handle<TextRenderer>& text) const {
    return text ? text->Text() : "<none>";
}

std::string MapScenario::SpriteOf(const std::string& path) {
    const SpriteRenderer* renderer = Object(path).GetComponent<SpriteRenderer>();
    return renderer != nullptr ? renderer->Sprite() : "<none>";
}

void MapScenario::SetRankOf(int location, int rank) {
    // The loaded location's rank goes through the live module, so its listeners react at once; for
    // another location only the saved value changes.
    if (location == SaveModule::CurrentLocationId())
        Ranks().SetRank(rank);
    else
        SaveModule::SaveNLocationValue<int>(location, ExperienceModule::RankKey, rank);
}

void MapScenario::BuyLocation(int index) {
    // The price is dereferenced unchecked, so the tile must be one that has a price.
    Pay(*tile(index).Price());
    buildButton(index).purchased.Invoke();
    OpenThePack();
}

void MapScenario::OpenThePack() {
    // The new school comes in a pack over everything: a tap once the screen has dimmed opens it, a
    // second one skips the display.
    std::vector<UnlockStageWindow*> found =
        game->GetEngine().GetWorld().FindAllObjectsOfType<UnlockStageWindow>();
    // No window, or an inactive one, is accepted silently, so a purchase without a pack passes
    // through.
    if (found.empty() || !found.front()->IsActive()) return;
    UnlockStageWindow& pack = *found.front();
    // RunUntil gives a negative result when the condition is not met within the limit, which is
    // what each of these assertions catches.
    ASSERT_GE(RunUntil([&] { return !pack.IsTapLocked(); }, 2), 0) << "the pack stays locked";
    Tap(pack.vegetableToUnlock->GetGameObject());
    ASSERT_GE(RunUntil([&] { return pack.CanSkip(); }, 2), 0) << "the pack did not open";
    Tap(pack.skipHandler->GetGameObject());
    ASSERT_GE(RunUntil([&] { return !pack.IsActive(); }, 2), 0) << "the display did not go";
}

int MapScenario::Reported(const std::string& event, const nlohmann::json& parameters) {
    int count = 0;
    for (const auto& call : LocalSdk::Calls()) {
        if (call.operation != "MVXAnalytics.LogEvent") continue;
        // Exceptions are switched off for parsing, so a detail that is not JSON becomes a
        // discarded value and fails the is_object test.
        const nlohmann::json line = nlohmann::json::parse(call.detail, nullptr, false);
        if (line.is_object() && line.value("event", "") == event && line["parameters"] == parameters) ++count;
    }
    return count;
}

int MapScenario::LinesWith(const std::string& text) {
    int count = 0;
    // The comparison adds 0 or 1, so a line counts once even if it holds the text twice.
    for (const LogLine& line : game->Logs().Lines()) count += line.text.find(text) != std::string::npos;
    return count;
}

}  // namespace pv::test
