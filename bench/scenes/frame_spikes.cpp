// Frame hitches of a real game: the bot plays two waves headless from a fresh data folder (the real
// preference store and save files, in a temporary folder), and each frame's work is timed: update,
// physics, UI and the saves it triggers; nothing is drawn. Prints the 99th percentile and the slowest
// frame after the first menu is up (the start-up frames before it load and paint the game once).
// Env: SEED (default 3), WAVES (default 2), KEEP=1 keeps the data folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSetup.h"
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
    std::vector<float> ms;
    ms.reserve(200000);
    bool menuSeen = false;
    const auto t0 = clock::now();
    while (!app.quitRequested()) {
        const auto a = clock::now();
        app.Frame(options.fixedDt);
        const float spent = std::chrono::duration<float, std::milli>(clock::now() - a).count();
        if (!menuSeen) {
            engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
            menuSeen = active && active->name().rfind("MainMenu", 0) == 0;
        }
        if (menuSeen) ms.push_back(spent);
    }
    const double wallS = std::chrono::duration<double>(clock::now() - t0).count();
    const int code = FinishGame(app, flags, 0);
    if (ms.empty()) {
        std::fprintf(stderr, "frame_spikes: the menu never came up\n");
        return 1;
    }
    std::vector<float> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())));
    const auto worst = std::max_element(ms.begin(), ms.end());
    std::printf("frames=%zu p99_update_ms=%.3f max_update_ms=%.3f\n", ms.size(), sorted[p99], *worst);
    std::printf("# slowest_frame=%td wall_s=%.1f exit=%d\n", worst - ms.begin(), wallS, code);
    if (Env("KEEP", "0") != "1") {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    } else {
        std::printf("# data_dir=%s\n", dataDir.c_str());
    }
    return code;
}
