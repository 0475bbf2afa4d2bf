// The screen UI's layout in a real game: the bot plays two waves headless (a fresh data folder in a
// temporary folder), and for every frame the number of elements the UI laid out is taken (by the
// frame's layout pass and by the layout setters the game called). Prints, for the menu's frames and the
// fight's frames (a map being played), the mean and largest count per frame next to the number of
// elements on the screen's canvases (what laying everything out once costs), then, on one menu frame
// and one fight frame, the time of the UI's pass (layout and gathering what to draw) beside the time of
// a full layout of the same canvases.
// Env: SEED (default 3), WAVES (default 2), REPS (default 2000, for the two timings).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/GameScenes.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The root canvases the UI lays out this frame.
std::vector<engine::RectTransform*> Roots() {
    std::vector<engine::RectTransform*> out;
    engine::SceneManager& sm = engine::SceneManager::Get();
    for (engine::Canvas* c : engine::Canvas::enabledCanvases()) {
        engine::Scene* s = c->scene();
        if ((s != sm.GetActiveScene() && s != &sm.persistentScene()) || !c->isActiveAndEnabled() ||
            !c->isRootCanvas())
            continue;
        if (engine::RectTransform* rt = c->rectTransform()) out.push_back(rt);
    }
    return out;
}

int CountElements(engine::Entity* e) {
    if (!e->GetComponent<engine::RectTransform>()) return 0;
    int n = 1;
    for (engine::Transform* c : e->transform().children()) n += CountElements(c->entity());
    return n;
}

struct Tally {
    uint64_t frames = 0, laidOut = 0, most = 0, elements = 0;
    void Add(uint64_t n, int onScreen) {
        ++frames;
        laidOut += n;
        if (n > most) most = n;
        elements += static_cast<uint64_t>(onScreen);
    }
    static double Mean(uint64_t sum, uint64_t n) {
        return n ? static_cast<double>(sum) / static_cast<double>(n) : 0;
    }
    void Print(const char* what) const {
        std::printf("%s_frames=%llu laid_out_mean=%.2f laid_out_max=%llu elements_mean=%.1f\n", what,
                    static_cast<unsigned long long>(frames), Mean(laidOut, frames),
                    static_cast<unsigned long long>(most), Mean(elements, frames));
    }
};

// Microseconds per call of the UI's pass and of a full layout of the same canvases.
void TimeOneFrame(const char* what, engine::UiSystem& ui, int reps) {
    using clock = std::chrono::steady_clock;
    const std::vector<engine::RectTransform*> roots = Roots();
    const uint64_t before = engine::RectTransform::laidOutCount();
    auto a = clock::now();
    for (int i = 0; i < reps; ++i) ui.Collect();
    const double passUs = std::chrono::duration<double, std::micro>(clock::now() - a).count() / reps;
    const uint64_t passLaidOut = engine::RectTransform::laidOutCount() - before;
    a = clock::now();
    for (int i = 0; i < reps; ++i)
        for (engine::RectTransform* rt : roots) rt->RelayoutTree();
    const double fullUs = std::chrono::duration<double, std::micro>(clock::now() - a).count() / reps;
    std::printf("# %s frame: ui_pass_us=%.2f (laid out %llu in %d passes) full_layout_us=%.2f items=%zu\n",
                what, passUs, static_cast<unsigned long long>(passLaidOut), reps, fullUs, ui.items().size());
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string dirTemplate = (fs::temp_directory_path() / "ui_layout.XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::perror("ui_layout: no temporary folder");
        return 1;
    }
    const std::string dataDir = dirTemplate;
    const std::string seed = Env("SEED", "3"), waves = Env("WAVES", "2");
    const int reps = std::max(1, std::atoi(Env("REPS", "2000").c_str()));
    std::vector<std::string> args{"ui_layout", "--headless",  "--autoplay", "--autoplay-waves",
                                  waves,       "--seed",      seed,         "--data-dir",
                                  dataDir,     "--log-level", "warning"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());

    engine::AppOptions options;
    GameFlags flags;
    auto parsed = engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options,
                                           [&flags](CLI::App& cli) { AddGameFlags(cli, flags); });
    if (parsed.kind != engine::CommandLineResult::Run) {
        std::fprintf(stderr, "ui_layout: %s\n", parsed.message.c_str());
        return 2;
    }
    if (std::string e = CheckGameFlags(flags, options); !e.empty()) {
        std::fprintf(stderr, "ui_layout: %s\n", e.c_str());
        return 2;
    }
    options.fixedDt = 1.0f / 60.0f;  // as the game's own headless bot run

    Tally menu, fight;
    // The game is gone (and its store closed) before its folder is removed.
    const int code = [&]() -> int {
        engine::PersistenceModule::Options persistOptions;
        persistOptions.dataDir = options.dataDir;
        std::string error;
        auto persistence = engine::PersistenceModule::Create(persistOptions, error);
        if (!persistence) {
            std::fprintf(stderr, "ui_layout: %s\n", error.c_str());
            return 1;
        }
        engine::App app(options);
        app.AddModule(std::make_unique<engine::InputModule>());
        auto uiModule = std::make_unique<engine::UiSystem>();
        engine::UiSystem& ui = *uiModule;
        app.AddModule(std::move(uiModule));
        app.AddModule(engine::ServicesModule::MakeLocal(persistence->folder().path(),
                                                        ServiceSettingsFor(options, flags)));
        app.AddModule(std::move(persistence));
        app.AddModule(std::make_unique<engine::AudioModule>(app, engine::AudioMode::Auto));
        app.AddModule(std::make_unique<engine::RenderModule>(options));
        if (std::string e = SetUpGame(app, options, flags); !e.empty()) {
            std::fprintf(stderr, "ui_layout: %s\n", e.c_str());
            return 1;
        }

        bool menuTimed = false, fightTimed = false, timedLast = false;
        while (!app.quitRequested()) {
            app.Frame(options.fixedDt);
            engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
            // The frame after a timing counts the timing's layouts too: left out.
            if (!active || std::exchange(timedLast, false)) continue;
            int onScreen = 0;
            for (engine::RectTransform* rt : Roots()) onScreen += CountElements(rt->entity());
            const uint64_t n = ui.laidOutLastFrame();
            if (active->name() == GameScenes::kMenu) {
                menu.Add(n, onScreen);
                // Two seconds into the first menu: its entrance has played.
                if (!menuTimed && menu.frames == 120) {
                    menuTimed = timedLast = true;
                    TimeOneFrame("menu", ui, reps);
                }
            } else if (active->name() == GameScenes::kRun && GameManager::Instance &&
                       GameManager::Instance->gameState == GameState::Playing) {
                fight.Add(n, onScreen);
                if (!fightTimed && fight.frames == 300) {
                    fightTimed = timedLast = true;
                    TimeOneFrame("fight", ui, reps);
                }
            }
        }
        return FinishGame(app, flags, 0);
    }();
    menu.Print("menu");
    fight.Print("fight");
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return code;
}
