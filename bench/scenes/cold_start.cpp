// Cold start: from a fresh data folder, the work until the first frame that shows the main menu. Runs
// headless at a steady 60 frames per second of game time but as fast as it can, so the loading bar's
// frames cost only what they compute; the loading frames are not drawn (as in any headless run) and the
// first menu frame is drawn offscreen in full. Prints `menu_frame=N wall_ms=X cpu_ms=Y`: the wall time
// from main() to the end of that frame and the processor time of the whole process (every thread, from
// its start) at that point; then the heaviest frames. Env: KEEP=1 keeps the data folder, DRAW_ALL=1 draws
// every frame (as a window would, but with the software renderer).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench_game.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiSystem.h"

namespace {

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

}  // namespace

int main() {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    bench::GameRun game("cold_start");
    if (int code = game.Prepare({"--headless", "--log-level", "warning"})) return code;
    const engine::AppOptions& options = game.options;
    auto app = std::make_unique<engine::App>(options);
    auto renderModule = std::make_unique<engine::RenderModule>(options);
    engine::RenderModule* render = renderModule.get();
    const bool drawAll = std::getenv("DRAW_ALL") && std::string(std::getenv("DRAW_ALL")) == "1";
    render->SetDrawEveryFrame(drawAll);
    if (!game.SetUp(*app, nullptr, std::move(renderModule))) return 1;

    struct Frame {
        double ms;
        uint64_t index;
        std::string scene;
    };
    std::vector<Frame> frames;
    bool menuActive = false;
    uint64_t menuFrame = 0;
    while (!app->quitRequested() && app->framesRun() < 2000) {
        engine::Scene* before = engine::SceneManager::Get().GetActiveScene();
        const std::string scene = before ? before->name() : "";
        const auto a = clock::now();
        app->Frame(options.fixedDt);
        frames.push_back({std::chrono::duration<double, std::milli>(clock::now() - a).count(), app->framesRun(), scene});
        // A scene switches in at the end of a frame: the frame after that draws it.
        if (menuActive) {
            menuFrame = app->framesRun();
            break;
        }
        engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
        menuActive = active && active->name().rfind("MainMenu", 0) == 0;
        if (menuActive) render->SetDrawEveryFrame(true);
    }
    const double wallMs = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    const double cpuMs = ProcessCpuMs();
    if (menuFrame == 0) {
        std::fprintf(stderr, "cold_start: the menu never came up\n");
        return 1;
    }
    std::printf("menu_frame=%llu wall_ms=%.1f cpu_ms=%.1f\n", static_cast<unsigned long long>(menuFrame), wallMs,
                cpuMs);
    double sum = 0;
    for (const Frame& f : frames) sum += f.ms;
    std::printf("# frames: %.1f ms in all; set-up before the first frame %.1f ms\n", sum, wallMs - sum);
    std::vector<Frame> slow = frames;
    std::sort(slow.begin(), slow.end(), [](const Frame& x, const Frame& y) { return x.ms > y.ms; });
    for (size_t i = 0; i < std::min<size_t>(6, slow.size()); ++i)
        std::printf("# frame %llu in %s: %.2f ms\n", static_cast<unsigned long long>(slow[i].index),
                    slow[i].scene.c_str(), slow[i].ms);
    FinishGame(*app, game.flags, 0);
    app.reset();  // closes the data folder's files before it goes
    game.Finish();
    return 0;
}
