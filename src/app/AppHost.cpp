#include "app/AppHost.hpp"

#include <cstdio>

#include "app/ScriptPlayer.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/boot/GameManager.hpp"
#include "game/bot/Bot.hpp"
#include "game/core/Game.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {

AppHost::AppHost(const Options& options) : _options(options), _started(Clock::now()) {}

AppHost::~AppHost() {
    _bot.reset();
    _player.reset();
    _game.reset();
    _engine.reset();
    if (_sink != 0) Log::RemoveSink(_sink);
}

GameManager& AppHost::Manager() { return _game->Manager(); }

void AppHost::Start(const Platform& platform, std::optional<InputScript> script) {
    // One stream keeps the lines in order; the texts are the game's own and are printed as they are.
    _sink = Log::AddSink([](const LogLine& line) { std::fprintf(stdout, "%s\n", line.text.c_str()); });

    const uint64_t seed =
        _options.seed ? *_options.seed : static_cast<uint64_t>(_started.time_since_epoch().count());
    _engine = std::make_unique<Engine>(seed);
    if (platform.screen.width > 0) _engine->GetScreen() = platform.screen;
    if (platform.realClock)
        _engine->Clock().SetSource(platform.realClock);
    else
        _engine->Clock().Set(platform.simulatedStart);

    Resources::Configure(*platform.fileSystem, _options.shippedData);
    Engine& engine = *_engine;
    SaveModule::Configure(*platform.fileSystem, platform.dataFolder,
                          [&engine] { return engine.Clock().Now(); });
    LocalSdk::SetEventLogWriter(platform.eventLog);
    AdvertMode ads = _options.headless ? AdvertMode::Instant : AdvertMode::Placeholder;
    if (!_options.ads.empty()) LocalAdverts::ParseMode(_options.ads, ads);
    LocalAdverts::SetMode(ads);

    _game = std::make_unique<GameBoot>(engine);
    _gameBuilt = Clock::now();
    if (script) {
        GameManager& manager = _game->Manager();
        _player = std::make_unique<ScriptPlayer>(
            std::move(*script), [&manager](bool paused) { manager.OnApplicationPause(paused); });
    }
    if (_options.bot) _bot = std::make_unique<Bot>(engine);
}

void AppHost::Frame(double delta) {
    // A headless frame ends at each of the built-in player's looks and at each moment a timer or a
    // task's delay is due, so the player and the timers see the world as it is at their moments,
    // and a coarse step plays the same game as 60 fps (a window's frames follow real time).
    const Time& time = _engine->GetTime();
    if (!_options.headless || time.TimeScale() != 1.0f) {
        BeforeStep();
        _engine->Step(delta);
        return;
    }
    int64_t left = Time::ToNanos(delta);
    while (left > 0) {
        BeforeStep();
        const int64_t now = time.GameNanos();
        int64_t part = left;
        // A timer runs at the start of the step its moment falls in, before the world moves: that step
        // starts a nanosecond before the moment. The player looks between steps, at its moment.
        const int64_t due = _engine->NextGameDue(now + 1);
        for (const int64_t next :
             {_bot ? _bot->NextLook() : Time::kNever, due == Time::kNever ? due : due - 1})
            if (next > now && next - now < part) part = next - now;
        _engine->Step(static_cast<double>(part) / Time::kNanosPerSecond);
        left -= part;
    }
}

void AppHost::BeforeStep() {
    if (_player) _player->BeforeFrame(*_engine);
    if (_bot) _bot->BeforeFrame();
}

bool AppHost::Running() const {
    return !_quit && (!_options.seconds || _engine->GetTime().GameTime() + 1e-9 < *_options.seconds);
}

int AppHost::Quit() {
    if (_quit) return 0;
    _quit = true;
    _game->Manager().OnApplicationQuit();
    if (_bot) std::fprintf(stdout, "%s\n", _bot->Summary().Line().c_str());
    const double wall = std::chrono::duration<double>(Clock::now() - _started).count();
    std::fprintf(stdout, "run: session=%lld game_seconds=%.1f frames=%lld wall_seconds=%.3f\n",
                 static_cast<long long>(Game::Session()), _engine->GetTime().GameTime(),
                 static_cast<long long>(_engine->GetTime().FrameCount()), wall);
    std::fflush(stdout);
    LocalSdk::SetEventLogWriter({});
    return 0;
}

}  // namespace pv
