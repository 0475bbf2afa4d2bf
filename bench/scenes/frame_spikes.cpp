// Frame hitches of a real game: the bot plays two waves headless from a fresh data folder (the real
// preference store and save files, in a temporary folder), and each frame's work is timed: update,
// physics, UI and the saves it triggers; nothing is drawn. Prints the 99th percentile and the slowest
// frame after the first menu is up (the start-up frames before it load and paint the game once).
// Env: SEED (default 3), WAVES (default 2), KEEP=1 keeps the data folder.
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiSystem.h"

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// q in [0, 1]: 1 is the largest.
float Percentile(std::vector<float> v, double q) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string dirTemplate = (fs::temp_directory_path() / "frame_spikes.XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::perror("frame_spikes: no temporary folder");
        return 1;
    }
    const std::string dataDir = dirTemplate;
    const std::string seed = Env("SEED", "3"), waves = Env("WAVES", "2");
    std::vector<std::string> args{"frame_spikes", "--headless",   "--autoplay", "--autoplay-waves", waves,
                                  "--seed",       seed,           "--data-dir", dataDir,            "--log-level",
                                  "warning"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());

    engine::AppOptions options;
    GameFlags flags;
    auto parsed = engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options,
                                           [&flags](CLI::App& cli) { AddGameFlags(cli, flags); });
    if (parsed.kind != engine::CommandLineResult::Run) {
        std::fprintf(stderr, "frame_spikes: %s\n", parsed.message.c_str());
        return 2;
    }
    if (std::string e = CheckGameFlags(flags, options); !e.empty()) {
        std::fprintf(stderr, "frame_spikes: %s\n", e.c_str());
        return 2;
    }
    options.fixedDt = 1.0f / 60.0f;  // as the game's own headless bot run

    engine::PersistenceModule::Options persistOptions;
    persistOptions.dataDir = options.dataDir;
    std::string error;
    auto persistence = engine::PersistenceModule::Create(persistOptions, error);
    if (!persistence) {
        std::fprintf(stderr, "frame_spikes: %s\n", error.c_str());
        return 1;
    }
    engine::App app(options);
    app.AddModule(std::make_unique<engine::InputModule>());
    app.AddModule(std::make_unique<engine::UiSystem>());
    app.AddModule(engine::ServicesModule::MakeLocal(persistence->folder().path(), ServiceSettingsFor(options, flags)));
    app.AddModule(std::move(persistence));
    app.AddModule(std::make_unique<engine::AudioModule>(app, engine::AudioMode::Auto));
    app.AddModule(std::make_unique<engine::RenderModule>(options));
    if (std::string e = SetUpGame(app, options, flags); !e.empty()) {
        std::fprintf(stderr, "frame_spikes: %s\n", e.c_str());
        return 1;
    }

    using clock = std::chrono::steady_clock;
    struct Frame {
        float wallMs, cpuMs;
        uint64_t index;
        std::string scene;
    };
    std::vector<float> ms, cpu;
    std::vector<Frame> slowest;  // the few slowest, to say where spikes come from
    ms.reserve(200000);
    cpu.reserve(200000);
    bool menuSeen = false;
    const auto t0 = clock::now();
    while (!app.quitRequested()) {
        const auto a = clock::now();
        const double c0 = ThreadCpuMs();
        app.Frame(options.fixedDt);
        const float spent = std::chrono::duration<float, std::milli>(clock::now() - a).count();
        const float spentCpu = static_cast<float>(ThreadCpuMs() - c0);
        engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
        if (!menuSeen) menuSeen = active && active->name().rfind("MainMenu", 0) == 0;
        if (!menuSeen) continue;
        ms.push_back(spent);
        cpu.push_back(spentCpu);
        if (slowest.size() < 8 || spent > slowest.back().wallMs) {
            if (slowest.size() == 8) slowest.pop_back();
            slowest.push_back({spent, spentCpu, app.framesRun(), active ? active->name() : ""});
            std::sort(slowest.begin(), slowest.end(), [](const Frame& x, const Frame& y) { return x.wallMs > y.wallMs; });
        }
    }
    const double wallS = std::chrono::duration<double>(clock::now() - t0).count();
    const int code = FinishGame(app, flags, 0);
    if (ms.empty()) {
        std::fprintf(stderr, "frame_spikes: the menu never came up\n");
        return 1;
    }
    std::printf("frames=%zu p99_update_ms=%.3f max_update_ms=%.3f\n", ms.size(), Percentile(ms, 0.99),
                Percentile(ms, 1.0));
    // The same from the thread's processor time: what a busy machine's scheduler adds is left out (and so
    // is time spent waiting for the disk).
    std::printf("# cpu: p99_update_ms=%.3f max_update_ms=%.3f wall_s=%.1f exit=%d\n", Percentile(cpu, 0.99),
                Percentile(cpu, 1.0), wallS, code);
    for (const Frame& f : slowest)
        std::printf("# slow frame %llu in %s: %.2f ms (cpu %.2f ms)\n", static_cast<unsigned long long>(f.index),
                    f.scene.c_str(), f.wallMs, f.cpuMs);
    if (Env("KEEP", "0") != "1") {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    } else {
        std::printf("# data_dir=%s\n", dataDir.c_str());
    }
    return code;
}
