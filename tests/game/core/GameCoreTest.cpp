/*
 * Tests the module registry and hook dispatch with small stand-alone tables, then checks the
 * game's own default tables. Registration takes provided modules first, then creates the listed
 * classes, fills the static references and only then runs the initialisers. Notification walks the
 * listener table in order and, for object listeners, the objects below the registered roots. The
 * fake modules and listeners append to one shared trace, which is how the tests see order. Tables
 * must be set before modules are registered, and the registry's state is static, so it is reset
 * around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/HookOrder.hpp"
#include "support/GameHarness.hpp"

namespace pv::test {
namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class AlphaModule : public IModule, public IInitializableModule {
public:
    void Initialize() override { Trace().push_back("init Alpha"); }
};
// Has no initialiser, so it is registered and injected but leaves no entry in the trace.
class BetaModule : public IModule {};
class GammaModule : public IModule, public IInitializableModule {
public:
    // Defined below Refs, because its body reads the references declared there.
    void Initialize() override;
};
// The pure method makes it impossible to create, so the registry has to refuse it and carry on
// with the classes after it.
class AbstractModule : public IModule {
public:
    virtual void Pure() = 0;
};
// Reaches the registry as a pointer from a table callback; the test that supplies one keeps it on
// its own stack.
class ProvidedModule : public IModule, public IInitializableModule {
public:
    void Initialize() override { Trace().push_back("init Provided"); }
};

// Injection writes through the addresses of these fields, so they are static and keep their values
// from one test to the next unless cleared.
struct Refs {
    static inline AlphaModule* _alphaModule = nullptr;
    static inline BetaModule* _betaModule = nullptr;
    static inline GammaModule* _gammaModule = nullptr;
    static inline BetaModule* _missingModule = nullptr;
    static inline ProvidedModule* _providedModule = nullptr;
};

// Gamma runs last: every reference must already be filled when it does.
void GammaModule::Initialize() {
    Trace().push_back(std::string("init Gamma refs ") +
                      (Refs::_alphaModule && Refs::_betaModule ? "filled" : "empty"));
}

class Listener : public Component {
public:
    void Hear() { Trace().push_back("hear " + GetGameObject().Name()); }
};
// Found through a registration made for Listener, which shows that lookup by component type
// includes derived classes.
class DerivedListener : public Listener {};
// No object can carry this class; it is there for its table row, and "abstract" must never show up
// in the trace.
class AbstractListenerProbe : public Component {
public:
    virtual void Pure() = 0;
    void Hear() { Trace().push_back("abstract"); }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test in the same process left registered; without it,
        // RegisterModules would refuse to run again.
        ResetGameStatics();
        Trace().clear();
        Refs::_alphaModule = nullptr;
        Refs::_betaModule = nullptr;
        Refs::_gammaModule = nullptr;
        Refs::_providedModule = nullptr;
    }
    void TearDown() override { ResetGameStatics(); }

    // Builds a table that mixes good rows with one of each refused kind. With no argument the
    // provider returns null, which stands for a provided module that is empty.
    static GameTables Tables(IModule* provided = nullptr) {
        GameTables t;
        t.providedModules.push_back(
            {"ProvidedModule", "providedModule", [provided](GameManager&) { return provided; }});
        t.moduleClasses.push_back(ModuleClass<AlphaModule>("AlphaModule", "pv::test::AlphaModule"));
        // Placed between good classes on purpose: the refusal must not keep Beta and Gamma from
        // being registered.
        t.moduleClasses.push_back(ModuleClass<AbstractModule>("AbstractModule", "pv::test::AbstractModule"));
        t.moduleClasses.push_back(ModuleClass<BetaModule>("BetaModule", "pv::test::BetaModule"));
        t.moduleClasses.push_back(ModuleClass<GammaModule>("GammaModule", "pv::test::GammaModule"));
        t.moduleReferences.push_back(
            ModuleRef(&Refs::_alphaModule, "AlphaModule", "_alphaModule", "Refs", "pv::test::Refs"));
        t.moduleReferences.push_back(
            ModuleRef(&Refs::_missingModule, "MissingModule", "_missingModule", "Refs", "pv::test::Refs"));
        // Describes a field that belongs to each object, which has no single address to fill, so
        // the registry can only report it.
        t.moduleReferences.push_back(
            PerObjectModuleRef("BetaModule", "_perObject", "Refs", "pv::test::Refs"));
        t.moduleReferences.push_back(
            ModuleRef(&Refs::_betaModule, "BetaModule", "_betaModule", "Refs", "pv::test::Refs"));
        t.moduleReferences.push_back(
            ModuleRef(&Refs::_providedModule, "ProvidedModule", "_providedModule", "Refs", "pv::test::Refs"));
        // Declared as Gamma but registered under Beta's name: the class check refuses it.
        t.moduleReferences.push_back(
            ModuleRef(&Refs::_gammaModule, "BetaModule", "_gammaAsBeta", "Refs", "pv::test::Refs"));
        return t;
    }

    Engine engine{1};
    GameManager manager;
    LogCapture logs;
};

TEST_F(RegistryTest, RegistersInjectsAndInitialisesInTableOrder) {
    ProvidedModule provided;
    // The provided module is a local, so it must outlive every use of the registry in this test.
    GameCore::UseTables(Tables(&provided));
    GameCore::RegisterModules(manager, {});

    std::vector<std::string> names;
    for (auto& [name, module] : GameCore::Modules()) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ProvidedModule", "AlphaModule", "BetaModule", "GammaModule"}));
    // Provided modules are initialised before created ones, and Gamma's entry says "filled" only
    // if injection had finished before the first initialiser could depend on it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"init Provided", "init Alpha", "init Gamma refs filled"}));
    EXPECT_EQ(Refs::_providedModule, &provided);
    EXPECT_NE(Refs::_alphaModule, nullptr);
    EXPECT_EQ(Refs::_missingModule, nullptr);
    // GammaModule itself is registered, but this reference asks for the name BetaModule; the
    // object found there is of another class, so the field stays null.
    EXPECT_EQ(Refs::_gammaModule, nullptr);

    EXPECT_TRUE(logs.Contains("[Inject] Module cannot be abstract! Class pv::test::AbstractModule"));
    EXPECT_TRUE(
        logs.Contains("[Inject] Couldn't load MissingModule _missingModule in class Refs. Make sure "
                      "MissingModule is registered as module in GameManager!"));
    EXPECT_TRUE(logs.Contains("[Inject] Couldn't load BetaModule _gammaAsBeta in class Refs."));
    EXPECT_TRUE(
        logs.Contains("[Inject] Injectable variable must be static! Value won't be loaded. Incorrect field: "
                      "_perObject in class pv::test::Refs"));
    // The duration line closes the registration.
    ASSERT_FALSE(logs.Lines().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the next line checks the unit at the end, leaving the measured time free.
    EXPECT_EQ(logs.Lines().back().text.rfind("[Game Core] Modules loaded in ", 0), 0u);
    EXPECT_EQ(logs.Lines().back().text.substr(logs.Lines().back().text.size() - 2), "ms");
}

TEST_F(RegistryTest, SecondRegistrationAndDuplicateNamesAreRefused) {
    GameCore::UseTables(Tables());
    GameCore::RegisterModules(manager, {});
    IModule* alpha = GameCore::FindModule("AlphaModule");
    // Emptied so that an initialiser run by the second registration would be the only thing in it.
    Trace().clear();

    GameCore::RegisterModules(manager, {});
    EXPECT_TRUE(logs.Contains("[Inject] Modules already registered!"));
    EXPECT_TRUE(Trace().empty()) << "no Initialize may run twice";
    EXPECT_EQ(GameCore::FindModule("AlphaModule"), alpha);

    BetaModule other;
    // A taken name keeps its first module: the newcomer is logged and dropped, not swapped in.
    GameCore::AddModule("AlphaModule", &other);
    EXPECT_TRUE(logs.Contains("[Inject] Module AlphaModule already registered!"));
    EXPECT_EQ(GameCore::FindModule("AlphaModule"), alpha);
}

TEST_F(RegistryTest, EmptyProvidedModuleIsRegisteredEmptyAndInjectedEmpty) {
    GameCore::UseTables(Tables(nullptr));
    GameCore::RegisterModules(manager, {});
    // The name is present with a null module. That differs from an unregistered name: the
    // reference is left null without the "Couldn't load" line.
    EXPECT_TRUE(GameCore::HasModule("ProvidedModule"));
    EXPECT_EQ(GameCore::FindModule("ProvidedModule"), nullptr);
    EXPECT_EQ(Refs::_providedModule, nullptr);
    EXPECT_FALSE(logs.Contains("_providedModule"));
    // There is no object to initialise behind the provided name, so the first entry comes from the
    // first created class.
    EXPECT_EQ(Trace().front(), "init Alpha");
}

// Order comes from two levels: table rows first, then within an object row the world's tree, each
// parent before its children.
TEST_F(RegistryTest, NotifiesListenersInTableOrderOverTheWorldOrder) {
    World& world = engine.GetWorld();
    GameObject& a = world.CreateObject("a");
    GameObject& a1 = world.CreateObject("a1", &a);
    GameObject& b = world.CreateObject("b");
    a.AddComponent<Listener>();
    a1.AddComponent<DerivedListener>();
    b.AddComponent<Listener>();
    b.SetActive(false);  // hidden objects still hear hooks

    GameTables t;
    t.hookListeners.push_back(
        StaticListener(HookKind::OnGameReady, "Before", "Run", [] { Trace().push_back("static"); }));
    t.hookListeners.push_back(
        ObjectListener<Listener, &Listener::Hear>(HookKind::OnGameReady, "Listener", "Hear"));
    t.hookListeners.push_back(ObjectListener<AbstractListenerProbe, &AbstractListenerProbe::Hear>(
        HookKind::OnGameReady, "AbstractListenerProbe", "Hear"));
    // Carries names but no function to call, so dispatch must log it and move on to the next row.
    HookListenerInfo broken;
    broken.hook = HookKind::OnGameReady;
    broken.className = "PlainClass";
    broken.functionName = "Member";
    t.hookListeners.push_back(broken);
    // Same method under another hook; if dispatch ignored the hook, every listener would be heard
    // twice below.
    t.hookListeners.push_back(
        ObjectListener<Listener, &Listener::Hear>(HookKind::OnLocationLoad, "Listener", "Hear"));
    GameCore::UseTables(std::move(t));
    // The roots are handed over as they stand now, which is why a top-level object made afterwards
    // is not visited.
    GameCore::RegisterModules(manager, world.RootHandles());

    // Created later: below a registered top-level object it counts, as a new top-level object it does not.
    world.CreateObject("a2", &a).AddComponent<Listener>();
    world.CreateObject("late root").AddComponent<Listener>();
    Trace().clear();
    GameCore::NotifyListeners(HookKind::OnGameReady);
    // "a2" was created after "b" yet is heard before it, because its place in the tree decides,
    // not its age.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"static", "hear a", "hear a1", "hear a2", "hear b"}));
    EXPECT_TRUE(
        logs.Contains("[Remote Config] Methods in abstract classes are not supported! Hear() in class "
                      "AbstractListenerProbe"));
    EXPECT_TRUE(logs.Contains("[Remote Config]"));
    EXPECT_TRUE(logs.Contains("Member() in class PlainClass"));

    // Objects are looked up again on each notification, so a destroyed one drops out at once, with
    // no engine step in between.
    world.Destroy(a1);
    Trace().clear();
    GameCore::NotifyListeners(HookKind::OnGameReady);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"static", "hear a", "hear a2", "hear b"}));
}

// Dispatch does not catch: the exception from the second row leaves NotifyListeners, and the third
// row is not run.
TEST_F(RegistryTest, AThrowingListenerStopsTheRestAndReachesTheSender) {
    GameTables t;
    t.hookListeners.push_back(
        StaticListener(HookKind::OnGameReady, "A", "F", [] { Trace().push_back("first"); }));
    t.hookListeners.push_back(
        StaticListener(HookKind::OnGameReady, "B", "F", [] { throw std::runtime_error("boom"); }));
    t.hookListeners.push_back(
        StaticListener(HookKind::OnGameReady, "C", "F", [] { Trace().push_back("third"); }));
    GameCore::UseTables(std::move(t));
    GameCore::RegisterModules(manager, {});
    EXPECT_THROW(GameCore::NotifyListeners(HookKind::OnGameReady), std::runtime_error);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first"}));
}

TEST(GameTablesTest, TheGameBindsOnlyListenersOfTheOrderTable) {
    LogCapture logs;
    GameTables tables = GameTables::Default();
    EXPECT_FALSE(logs.Contains("missing from the binding order table"));
    // The pairs leave out the hook, so the check below proves that a listener is named in the
    // order table, not that it is bound to the same hook there.
    std::set<std::pair<std::string, std::string>> ordered;
    for (const auto& row : HookListenerOrder()) ordered.insert({row.className, row.functionName});
    for (const auto& listener : tables.hookListeners)
        EXPECT_TRUE(ordered.count({listener.className, listener.functionName})) << listener.className;

    // Indexed by the hook's enum value, so a hook whose value reaches 6 needs a larger array.
    int counts[6] = {};
    for (const auto& row : HookListenerOrder()) ++counts[static_cast<int>(row.hook)];
    EXPECT_EQ(counts[static_cast<int>(HookKind::OnLocationLoad)], 6);
    EXPECT_EQ(counts[static_cast<int>(HookKind::OnLocationReady)], 16);
    EXPECT_EQ(counts[static_cast<int>(HookKind::OnLocationDestroy)], 8);
    EXPECT_EQ(counts[static_cast<int>(HookKind::OnGameReady)], 21);
    EXPECT_EQ(counts[static_cast<int>(HookKind::OnRemoteVariablesInitialized)], 5);
    EXPECT_EQ(ModuleOrder().size(), 14u);
    // Must stop the test on a mismatch, since the lines below index the first and the last of the
    // six.
    ASSERT_EQ(tables.providedModules.size(), 6u);
    EXPECT_EQ(tables.providedModules[0].className, "BirdsModule");
    EXPECT_EQ(tables.providedModules[5].className, "InterfaceModule");
}

}  // namespace
}  // namespace pv::test
