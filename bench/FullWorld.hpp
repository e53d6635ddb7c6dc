#pragma once

// The fullest school the shipped data can make: the first location with every stage bought, every
// nest, manager and the pilot hired, three kinds per desk, and the whole road busy (nests, queues, the
// bus and the school). The desktop's and the browser's frame benchmarks both draw it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DateTime.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Resources.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Bus.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pvbench {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kDataFolder = "/save";
constexpr const char* kShippedFolder = "/shipped";

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How busy the road is at one moment. The bus drains the stop of the stage it visits, and that stage's
// nests and queue refill behind it, so the road is never full everywhere at once: the fullest world
// has every other stage full, the bus out and the school training with trainees standing.
struct Census {
    int birds = 0;
    int stages = 0;
    int fullStages = 0;
    int nests = 0;
    int busyNests = 0;
    int queuePlaces = 0;
    int queued = 0;
    bool busOut = false;
    bool training = false;
    int trainees = 0;

    bool Full() const { return fullStages + 1 >= stages && busOut && training && trainees > 0; }
    std::string Text() const {
        std::ostringstream out;
        out << birds << " birds alive; " << fullStages << "/" << stages << " stages full; " << busyNests
            << "/" << nests << " nests busy; " << queued << "/" << queuePlaces << " queue places taken; bus "
            << (busOut ? "on a trip" : "at the school") << "; school " << (training ? "training" : "idle")
            << " with " << trainees << " trainees";
        return out.str();
    }
};

// The shipped game booted on an in-memory save, with a fixed seed and a simulated device clock, at
// a 720x1280 screen so the camera settings fit the level's cameras to it.
class FullWorld {
public:
    // The shipped data from `dataFolder`, on a screen of `screen` (the camera settings fit it).
    explicit FullWorld(const std::string& dataFolder, pv::Screen screen = pv::Screen{720, 1280, 320.0f})
        : _engine(7), _world(_engine) {
        _errorSink = pv::Log::AddSink([this](const pv::LogLine& line) {
            if (line.level == pv::LogLevel::Error && ++_errors <= 5)
                std::fprintf(stderr, "game error: %s\n", line.text.c_str());
        });
        _engine.Clock().Set(pv::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        _engine.GetScreen() = screen;
        _fs.CreateDirectories(kDataFolder);
        // Every shipped file, in memory, so the run touches no disk.
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder, error)) {
            const std::string relative = std::filesystem::relative(entry.path(), dataFolder).generic_string();
            std::string path = kShippedFolder;
            path += '/';
            path += relative;
            if (entry.is_directory())
                _fs.CreateDirectories(path);
            else
                _fs.Put(path, ReadText(entry.path().string()));
        }
        _fs.CreateDirectories(kShippedFolder);
        pv::Resources::Configure(_fs, kShippedFolder);
        pv::SaveModule::Configure(_fs, kDataFolder, [this] { return _engine.Clock().Now(); });
        _boot = std::make_unique<pv::GameBoot>(_engine);
        _ok = Fill();
    }
    ~FullWorld() {
        _boot.reset();
        pv::Log::RemoveSink(_errorSink);
    }
    FullWorld(const FullWorld&) = delete;
    FullWorld& operator=(const FullWorld&) = delete;

    bool Ok() const { return _ok; }
    pv::Engine& GetEngine() { return _engine; }

    Census Count() {
        Census c;
        for (pv::Bird* bird : _engine.GetWorld().FindAllObjectsOfType<pv::Bird>())
            if (!bird->IsDestroyed()) ++c.birds;
        for (pv::Stage* stage : _world.Stages()) {
            int idle = 0;
            for (int n = 0; n <= stage->PurchasedNests() && n < static_cast<int>(stage->nests.size()); ++n) {
                const bool empty = stage->nests[static_cast<std::size_t>(n)]->IsEmpty();
                ++c.nests;
                c.busyNests += empty ? 0 : 1;
                idle += empty ? 1 : 0;
            }
            for (const auto& place : stage->reception->queuePositions) {
                ++c.queuePlaces;
                c.queued += place->IsEmpty() ? 0 : 1;
                idle += place->IsEmpty() ? 1 : 0;
            }
            ++c.stages;
            c.fullStages += idle == 0 ? 1 : 0;
        }
        std::vector<pv::Bus*> buses = _engine.GetWorld().FindAllObjectsOfType<pv::Bus>();
        if (!buses.empty()) {
            const pv::Bus& bus = *buses.front();
            c.busOut = bus.IsCycleRunning() && (!bus.OnBoard().empty() || bus.CurrentStage() != nullptr);
        }
        if (pv::FlyingSchool* school = _world.School()) {
            c.training = school->IsTraining();
            c.trainees = static_cast<int>(school->Trainees().size());
        }
        return c;
    }

private:
    void Run(double seconds, double step) {
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) _engine.Step(step);
    }

    // Coins the play would have earned by now, then the price.
    bool Pay(double price) {
        pv::Currency* coins = _world.Coins();
        if (coins == nullptr || !std::isfinite(price)) return false;
        if (coins->Current() < price) coins->Add(price - coins->Current(), true);
        return coins->Spend(price);
    }

    bool Hire(pv::ManagerBase& manager) {
        pv::ExperienceModule* ranks = _world.Ranks();
        while (ranks->Rank() < manager.Params().unlockRank && !ranks->IsMaxRank()) {
            ranks->AddExperience(ranks->CurrentRankThreshold() - ranks->Experience());
            if (!ranks->IsWaitingForClaim()) return false;
            ranks->RankUp();
        }
        if (!Pay(manager.Params().hirePrice)) return false;
        manager.Unlock();
        return manager.IsUnlocked();
    }

    bool Fill() {
        for (int i = 0; i < 300 && !(_boot->WorldLoaded() && _world.Ready()); ++i) _engine.Step(kFrame);
        if (!_boot->WorldLoaded() || !_world.Ready()) return Fail("the game did not get ready");
        // A returning player: the first-time steps are behind them.
        for (const char* step : {"stage_purchase", "core_loop", "reception_upgrade", "nest_upgrade",
                                 "school_upgrade", "second_nest_purchase", "draw_new_bird",
                                 "stage_manager_purchase", "first_mission", "second_stage_purchase"})
            pv::SaveModule::SaveGlobalValue<bool>(std::string(step) + "_is_completed", true);
        pv::TutorialProgress::OnStepCompleted().Invoke();

        pv::BirdsModule* catalogue = _world.Catalogue();
        for (pv::Stage* stage : _world.Stages()) {
            if (!Pay(stage->BalanceParams().coinsPrice)) return Fail("a stage could not be paid");
            stage->Unlock();
            pv::Reception& desk = *stage->reception;
            while (!desk.UnlockedAllBirds()) {
                if (desk.MathParams() == nullptr || !Pay(desk.MathParams()->NextBirdPrice()))
                    return Fail("a bird draw could not be paid");
                const std::string kind = catalogue->GetUniqueBird(desk.UnlockedBirds());
                if (kind.empty()) return Fail("no kind left to draw");
                desk.UnlockBird(kind);
                catalogue->AddUnlockedBird(kind);
            }
            while (stage->PurchasedNests() + 1 < static_cast<int>(stage->nests.size())) {
                if (stage->GetNestsMath() == nullptr || !Pay(stage->GetNestsMath()->NestNestPrice()))
                    return Fail("a nest could not be paid");
                stage->PurchaseNest();
            }
            if (!Hire(*stage->manager)) return Fail("a stage manager could not be hired");
        }
        pv::FlyingSchool* school = _world.School();
        if (school == nullptr || !school->pilot || !Hire(*school->pilot)) return Fail("no pilot hired");

        // Coarse steps: two minutes for the road to fill and the school to get its first birds, then on
        // until the road is at its fullest, then a second of frames of the real length.
        const double start = _engine.GetTime().GameTime();
        Run(120.0, 0.1);
        while (!(_reached = Count()).Full() && _engine.GetTime().GameTime() - start < 1800) _engine.Step(0.1);
        Run(1.0, kFrame);
        if (!_reached.Full())
            std::fprintf(stderr, "the road never reached its fullest; measuring it as it is\n");
        std::fprintf(stderr, "fullest world after %.0f s of play: %s\n", _engine.GetTime().GameTime() - start,
                     _reached.Text().c_str());
        std::fprintf(stderr, "a second later: %s\n", Count().Text().c_str());
        return true;
    }

    bool Fail(const char* why) {
        std::fprintf(stderr, "could not build the fullest world: %s\n", why);
        return false;
    }

    pv::MemoryFileSystem _fs;
    pv::Engine _engine;
    pv::BotWorld _world;
    std::unique_ptr<pv::GameBoot> _boot;
    Census _reached;
    int _errorSink = 0;
    int _errors = 0;
    bool _ok = false;
};

}  // namespace pvbench
