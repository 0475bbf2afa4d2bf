#pragma once
// The app loop: one frame = input, physics steps, starts, updates, routines, late updates, tweens,
// end-of-frame routines, render, deferred destroys and the scene switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    float fixedDt = 0;  // > 0: a hand-driven clock advancing this much per frame
    uint64_t seed = 0;
    bool seedGiven = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string dataDir;
    std::string startScene;
    int frames = -1;  // stop after this many frames (-1: until quit)
    std::string screenshot;
    int screenshotFrame = -1;
};

// Platform pieces that join the frame: input, window and renderer, audio, UI.
class AppModule {
public:
    virtual ~AppModule() = default;
    virtual void BeginFrame() {}   // poll input and window events
    virtual void PreRender() {}    // clear, set the camera
    virtual void PostRender() {}   // UI on top, screenshot, present
    virtual void EndFrame() {}
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* current();

    const AppOptions& options() const { return options_; }
    void AddModule(std::unique_ptr<AppModule> m);
    template <typename T>
    T* FindModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // One frame of unscaled length dt (clamped to Time::maximumDeltaTime).
    void Frame(float dt);
    // Runs frames until Quit() or the frame limit; the clock is real unless fixedDt is set.
    int Run();
    // In the browser the page owns the loop: one frame per animation frame. Returns at once; onExit
    // gets the exit code when the game quits or reaches its frame limit (what follows Run() on the
    // desktop) and returns the final code. Only in the browser build.
    void RunInBrowser(std::function<int(int)> onExit);
    void Quit(int code = 0) {
        quit_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quit_; }

    // The window lost or regained focus / was minimised or restored: the game pauses like a phone app.
    void NotifyFocus(bool focused);
    bool focused() const { return focused_; }
    std::vector<std::function<void(bool /*paused*/)>> onApplicationPause;

    uint64_t framesRun() const { return framesRun_; }

    // Frames per second the real-clock loop aims at (-1: as fast as presenting allows). Headless and
    // hand-driven runs ignore it.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

private:
    void RunScenes(void (*phase)(class Scene&));
    bool FrameLimitReached() const {
        return options_.frames >= 0 && framesRun_ >= static_cast<uint64_t>(options_.frames);
    }
#ifdef __EMSCRIPTEN__
    static void BrowserFrame(void* self);
    std::function<int(int)> onBrowserExit_;
    double lastBrowserFrameMs_ = -1;
#endif

    AppOptions options_;
    bool lastFrameLoading_ = false;
    std::vector<std::unique_ptr<AppModule>> modules_;
    float accumulator_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool focused_ = true;
    uint64_t framesRun_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
