// The page's entry points: the page owns the loop (the browser's animation frames) and calls in here
// once its files, its art and its storage are ready. The game runs on the same AppHost as the desktop.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/AppHost.hpp"
#include "backends/posix/LocalClock.hpp"
#include "backends/web/WebAudioOutput.hpp"
#include "backends/web/WebBridge.hpp"
#include "backends/web/WebCanvasRenderer.hpp"
#include "backends/web/WebFileSystem.hpp"
#include "engine/AudioOutput.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/TapPoint.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/core/SaveTransfer.hpp"
#include "game/economy/Currency.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageView.hpp"

namespace {

using namespace pv;

constexpr const char* kShipped = "/data";
constexpr const char* kSaveFolder = "/save";  // the page keeps it in the browser's database

struct Page {
    Options options;
    std::unique_ptr<WebFileSystem> files;
    std::unique_ptr<AppHost> host;
    WebAudioOutput audio;
    WebCanvasRenderer renderer;
    DrawList drawList;
    std::unique_ptr<BotWorld> probe;
    std::string reply;
    // Set once another save has been written in: this game must not write its own over it.
    bool stopped = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

bool Live() { return ThePage().host && ThePage().host->Started() && !ThePage().stopped; }

}  // namespace

extern "C" {

// Starts the game on a screen of `width` x `height` pixels. `seed` < 0 picks one; `bot` lets the
// built-in player play.
PV_WEB_EXPORT void pv_start(int width, int height, float dpi, double seed, int bot) {
    Page& page = ThePage();
    if (page.host) return;
    page.options.shippedData = kShipped;
    if (seed >= 0) page.options.seed = static_cast<uint64_t>(seed);
    page.options.bot = bot != 0;
    page.files = std::make_unique<WebFileSystem>([] { pv_js_storage_changed(0); });
    page.files->CreateDirectories(kSaveFolder);
    AudioOutput::Install(&page.audio);

    AppHost::Platform platform;
    platform.fileSystem = page.files.get();
    platform.dataFolder = kSaveFolder;
    platform.screen = Screen{width, height, dpi};
    platform.realClock = [] { return LocalNow(); };  // a page lives in real time, like a window
    page.host = std::make_unique<AppHost>(page.options);
    page.host->Start(platform, std::nullopt);
    page.probe = std::make_unique<BotWorld>(page.host->GetEngine());
}

// One frame: `delta` real seconds since the last one, then the picture.
PV_WEB_EXPORT void pv_frame(double delta) {
    if (!Live()) return;
    Page& page = ThePage();
    Engine& engine = page.host->GetEngine();
    page.host->Frame(delta);
    BuildDrawList(engine.GetWorld(), engine.GetScreen(), page.drawList);
    page.renderer.Draw(page.drawList, engine.GetScreen());
}

PV_WEB_EXPORT void pv_resize(int width, int height, float dpi) {
    if (Live()) ThePage().host->GetEngine().GetScreen() = Screen{width, height, dpi};
}

// A finger in screen pixels: 0 down, 1 move, 2 up (a cancelled touch lifts where it was).
PV_WEB_EXPORT void pv_finger(int kind, int index, float x, float y) {
    if (!Live()) return;
    Input& input = ThePage().host->GetEngine().GetInput();
    if (kind == 0)
        input.QueueFingerDown(index, {x, y});
    else if (kind == 1)
        input.QueueFingerMove(index, {x, y});
    else
        input.QueueFingerUp(index, {x, y});
}

PV_WEB_EXPORT void pv_back() {
    if (Live()) ThePage().host->GetEngine().GetInput().QueueBackKeyReleased();
}

// The page was hidden (1) or shown again (0): a phone's pause, with the save written.
PV_WEB_EXPORT void pv_pause(int paused) {
    if (Live()) ThePage().host->Manager().OnApplicationPause(paused != 0);
}

// What the page and its tests read back: coins, the first stage and where its price button is.
PV_WEB_EXPORT const char* pv_state() {
    Page& page = ThePage();
    page.reply = "{}";
    if (!Live()) return page.reply.c_str();
    Engine& engine = page.host->GetEngine();
    char buffer[256];
    const Currency* coins = page.probe->Coins();
    std::string out = "{\"ready\":" + std::string(page.probe->Ready() ? "true" : "false");
    std::snprintf(buffer, sizeof buffer, ",\"coins\":%.17g,\"gameTime\":%.3f",
                  coins ? coins->Current() : -1.0, engine.GetTime().GameTime());
    out += buffer;
    const std::vector<Stage*> stages = page.probe->Stages();
    if (!stages.empty() && stages.front() != nullptr) {
        Stage& first = *stages.front();
        out += ",\"firstStageUnlocked\":";
        out += first.IsUnlocked() ? "true" : "false";
        const GameObject* button = first.View() ? first.View()->coinsPurchaseButton.Object() : nullptr;
        if (button != nullptr && button->ActiveInHierarchy()) {
            if (std::optional<Vector2> at = TapPoint::Of(engine.GetWorld(), engine.GetScreen(), *button)) {
                std::snprintf(buffer, sizeof buffer, ",\"firstStagePrice\":{\"x\":%.2f,\"y\":%.2f}", at->x,
                              at->y);
                out += buffer;
            }
        }
    }
    out += "}";
    page.reply = out;
    return page.reply.c_str();
}

// The save as the player downloads it: written out first, so it holds this moment's progress.
// Empty, with the reason from pv_reply, when there is none.
PV_WEB_EXPORT const char* pv_export_save() {
    Page& page = ThePage();
    if (Live()) SaveModule::SyncMemoryFile();
    std::string why;
    std::optional<std::string> text =
        page.files ? SaveTransfer::Export(*page.files, kSaveFolder, why) : std::nullopt;
    if (!text) {
        page.reply = "!" + why;
        return page.reply.c_str();
    }
    page.reply = *text;
    return page.reply.c_str();
}

// A file the player picked: made the save when it is one ("ok: ..."), else refused with the reason.
// After a success the game stops writing, and the page reloads to play the imported save.
PV_WEB_EXPORT const char* pv_import_save(const char* text, const char* name) {
    Page& page = ThePage();
    if (!page.files) return "refused: the game has not started";
    SaveTransfer::Result result =
        SaveTransfer::Import(*page.files, kSaveFolder, text, std::string("the file ") + name);
    if (result.ok) {
        page.stopped = true;
        Log::Info("[Save] " + result.message);
    }
    page.reply = (result.ok ? "ok: " : "refused: ") + result.message;
    return page.reply.c_str();
}

// The page is closing for good (it rarely is told): the game's quit path.
PV_WEB_EXPORT void pv_quit() {
    if (Live()) ThePage().host->Quit();
}

}  // extern "C"
