#include "platform/App.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/persist/BrowserStorage.h"
#endif

#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace engine {
namespace {
App* g_current = nullptr;
// At most this many physics steps run in one drawn frame; the rest of a long stall is dropped.
constexpr int kMaxStepsPerFrame = 5;
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
    g_current = this;
    Time::Reset();
    RoutineScheduler::fixedStepIndex = 0;
    RoutineScheduler::endOfFramePass = 0;
    Random::InitState(options_.seedGiven ? options_.seed
                                         : static_cast<uint64_t>(
                                               std::chrono::steady_clock::now().time_since_epoch().count()));
}

App::~App() {
    SceneManager::Get().Shutdown();
    modules_.clear();
    if (g_current == this) g_current = nullptr;
}

App* App::current() { return g_current; }

void App::AddModule(std::unique_ptr<AppModule> m) { modules_.push_back(std::move(m)); }

void App::NotifyFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    for (auto& cb : onApplicationPause) cb(!focused);
}

void App::RunScenes(void (*phase)(Scene&)) {
    SceneManager& sm = SceneManager::Get();
    phase(sm.persistentScene());
    if (Scene* s = sm.GetActiveScene()) phase(*s);
}

void App::Frame(float dt) {
    SceneManager& sm = SceneManager::Get();
    // A frame of a scene switch in steps runs its step and nothing else: no time passes, no scene runs,
    // nothing is drawn and input waits for the next frame, so the game plays as if the switch took none.
    // It is not counted either: frame limits and screenshot frames are the game's frames.
    lastFrameLoading_ = sm.loading();
    if (lastFrameLoading_) {
        sm.RunLoadingStep();
        return;
    }
    dt = std::clamp(dt, 0.0f, Time::maximumDeltaTime);
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;

    for (auto& m : modules_) m->BeginFrame();
    sm.AdvanceBackgroundLoads();
    FrameCost::Enter(Work::Update);
    RunScenes([](Scene& s) { s.RunStarts(); });

    // Physics steps are due by scaled time: none at time scale 0.
    accumulator_ += Time::deltaTime;
    int steps = 0;
    const float frameDelta = Time::deltaTime;
    while (accumulator_ + 1e-6f >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        if (steps == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= Time::fixedDeltaTime;
        ++steps;
        ++RoutineScheduler::fixedStepIndex;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        RunScenes([](Scene& s) {
            s.RunFixedUpdate();
            s.RunFixedServices(Time::fixedDeltaTime);
        });
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    if (accumulator_ < 0) accumulator_ = 0;

    RunScenes([](Scene& s) { s.RunStarts(); });
    RunScenes([](Scene& s) { s.RunUpdate(); });
    RunScenes([](Scene& s) { s.routines().RunFrame(); });
    RunScenes([](Scene& s) { s.RunUpdateServices(); });
    RunScenes([](Scene& s) { s.RunLateUpdate(); });
    RunScenes([](Scene& s) { s.RunLateServices(); });
    ++RoutineScheduler::endOfFramePass;
    RunScenes([](Scene& s) { s.routines().RunEndOfFrame(); });
    FrameCost::Leave(Work::Update);

    FrameCost::Enter(Work::Drawing);
    for (auto& m : modules_) m->PreRender();
    RunScenes([](Scene& s) { s.RunRender(); });
    for (auto& m : modules_) m->PostRender();
    FrameCost::Leave(Work::Drawing);

    RunScenes([](Scene& s) {
        s.RunDelayedDestroys();
        s.FlushDestroys();
    });
    sm.ApplyPendingSwitch();
    for (auto& m : modules_) m->EndFrame();
    ++framesRun_;
}

int App::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        if (FrameLimitReached()) break;
        float dt;
        if (options_.fixedDt > 0) {
            dt = options_.fixedDt;
        } else {
            auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (framesRun_ == 0) dt = 1.0f / 60.0f;
        }
        auto frameStart = clock::now();
        Frame(dt);
        // A loading frame showed nothing new: the next step follows at once.
        if (!options_.headless && options_.fixedDt <= 0 && !lastFrameLoading_) {
            if (!focused_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(16));  // idle while in the background
            } else if (targetFrameRate_ > 0) {
                auto budget = std::chrono::duration<float>(1.0f / static_cast<float>(targetFrameRate_));
                auto spent = clock::now() - frameStart;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
    }
    return exitCode_;
}

#ifdef __EMSCRIPTEN__
void App::RunInBrowser(std::function<int(int)> onExit) {
    onBrowserExit_ = std::move(onExit);
    lastBrowserFrameMs_ = -1;
    // fps 0: the browser's animation frames pace the loop (and stop it while the page is hidden).
    emscripten_set_main_loop_arg(&App::BrowserFrame, this, 0, 0);
}

void App::BrowserFrame(void* self) {
    auto* app = static_cast<App*>(self);
    if (app->quit_ || app->FrameLimitReached()) {
        emscripten_cancel_main_loop();
        int code = app->onBrowserExit_ ? app->onBrowserExit_(app->exitCode_) : app->exitCode_;
        BrowserStorage::FlushNow();
        EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
        return;
    }
    double now = emscripten_get_now();
    float dt = app->options_.fixedDt > 0 ? app->options_.fixedDt
               : app->lastBrowserFrameMs_ < 0 ? 1.0f / 60.0f
                                              : static_cast<float>((now - app->lastBrowserFrameMs_) / 1000.0);
    app->lastBrowserFrameMs_ = now;
    app->Frame(dt);
    BrowserStorage::FlushIfWritten();
}
#endif

}  // namespace engine
