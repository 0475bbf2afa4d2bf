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
#include "bench_game.h"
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

using bench::Env;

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
    bench::GameRun game("ui_layout");
    if (int code = game.Prepare({"--headless", "--autoplay", "--autoplay-waves", Env("WAVES", "2"), "--seed",
                                 Env("SEED", "3"), "--log-level", "warning"}))
        return code;
    const int reps = std::max(1, std::atoi(Env("REPS", "2000").c_str()));
    const engine::AppOptions& options = game.options;

    Tally menu, fight;
    // The game is gone (and its store closed) before its folder is removed.
    const int code = [&]() -> int {
        engine::App app(options);
        auto uiModule = std::make_unique<engine::UiSystem>();
        engine::UiSystem& ui = *uiModule;
        if (!game.SetUp(app, std::move(uiModule))) return 1;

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
        return FinishGame(app, game.flags, 0);
    }();
    menu.Print("menu");
    fight.Print("fight");
    game.Finish();
    return code;
}
