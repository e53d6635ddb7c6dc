/*
 * Steps the host by a fixed amount per frame until it stops running, a quit signal comes or the
 * recorder reports a stall. A casual run is cut into sessions: at each break the device clock
 * jumps ahead between a pause and a resume. The recording follows the game frame by frame and is
 * written once the host has quit.
 */
#include "app/HeadlessRun.hpp"

#include <cmath>
#include <iostream>
#include <memory>

#include "app/SimulationRecorder.hpp"
#include "backends/posix/PosixFileSystem.hpp"
#include "backends/posix/QuitSignals.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/boot/GameManager.hpp"

namespace pv {

double CasualSessions::PlaySeconds(double hours) {
    if (!(hours > 0)) return 0;
    const double day = hours * 3600;
    // A day of 24 hours is 86400 s, so 8 periods of 10800 s: seven full sessions and min(300,
    // 10800) give 2400 s of play.
    const double sessions = std::ceil(day / PeriodSeconds);
    // The last session may be cut short by the end of the day.
    return (sessions - 1) * SessionSeconds + std::min(SessionSeconds, day - (sessions - 1) * PeriodSeconds);
}

int RunHeadless(const Options& options, const AppHost::Platform& platform,
                std::optional<InputScript> script) {
    AppHost host(options);
    host.Start(platform, std::move(script));
    std::unique_ptr<SimulationRecorder> recorder;
    // The recorder needs a bot to watch, so without one no recording is made.
    if (!options.record.empty() && host.GetBot() != nullptr) {
        SimulationRecorder::Settings settings;
        settings.player = options.player;
        recorder = std::make_unique<SimulationRecorder>(host.GetEngine(), *host.GetBot(), settings);
    }
    const bool casual = options.player == "casual";
    double nextBreak = CasualSessions::SessionSeconds;
    while (!QuitSignalReceived() && host.Running()) {
        host.Frame(options.step);
        if (recorder) {
            recorder->AfterFrame();
            if (recorder->Stalled()) break;
        }
        if (casual && host.GetEngine().GetTime().GameTime() + 1e-9 >= nextBreak) {
            // The phone goes away: the game is paused, the clock runs on, and the next session resumes it.
            nextBreak += CasualSessions::SessionSeconds;
            GameManager& manager = host.Manager();
            manager.OnApplicationPause(true);
            // Moves the clock by 10500 s, the period of 10800 s less the session of 300 s.
            host.GetEngine().Clock().Advance(CasualSessions::PeriodSeconds - CasualSessions::SessionSeconds);
            manager.OnApplicationPause(false);
        }
    }
    if (QuitSignalReceived()) Log::Info("[Game] Quit requested by signal");
    const int code = host.Quit();
    if (recorder) {
        PosixFileSystem files;
        // A failed write turns the exit code into 1, whatever the quit returned.
        if (!files.WriteFileDurably(options.record, recorder->Json())) {
            std::cerr << "plumvane: cannot write " << options.record << ": " << files.LastError() << "\n";
            return 1;
        }
    }
    return code;
}

}  // namespace pv
