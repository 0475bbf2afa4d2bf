#pragma once

#include <chrono>
// Joins drawing to the frame. Makes the renderer the app asks for: the offscreen one when headless,
// else a window (falling back to offscreen, with a warning, when no window can be opened). Before the
// scenes draw it clears the view to the main camera's background; at the end of the frame it saves
// the --screenshot picture when its frame comes and presents, then paints waiting pictures for a few
// milliseconds (see PictureQueue).
#include <functional>
#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/render/Renderer.h"

namespace engine {

class RenderModule final : public AppModule {
public:
    explicit RenderModule(const AppOptions& options);
    // Uses a renderer made elsewhere (tests, tools).
    explicit RenderModule(std::unique_ptr<Renderer> renderer, std::string screenshotPath = {},
                          int screenshotFrame = -1);
    ~RenderModule() override;

    Renderer& renderer() { return *renderer_; }

    void BeginFrame() override;
    void PreRender() override;
    void EndFrame() override;

    // Saves the next finished frame to `path` (before it is presented).
    void RequestScreenshot(std::string path) { pendingShot_ = std::move(path); }
    // Whether the last screenshot attempt worked.
    bool lastScreenshotOk() const { return lastShotOk_; }
    // Off: only frames that are captured get drawn (a headless run that nobody watches); the scene's
    // renderers still run their culling, so visibility stays known.
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    // The window of the running render module (false / nothing when headless or offscreen). F11 and
    // Alt+Enter toggle it in every scene; onFullscreenToggled then hears the new state.
    static bool WindowFullscreen();
    static void SetWindowFullscreen(bool on);
    static std::function<void(bool)> onFullscreenToggled;

    // Painting of waiting pictures per frame: a fraction of a 60 Hz frame.
    static constexpr double kPictureBudgetMs = 3.0;
    // A frame that has already taken this long (a scene's first frame, a save) leaves the waiting
    // pictures to the next one, for at most a few frames in a row so that they still get painted.
    static constexpr double kBusyFrameMs = 4.0;
    static constexpr int kMostBusyFramesSkipped = 8;

private:
    std::unique_ptr<Renderer> renderer_;
    std::string screenshotPath_;
    int screenshotFrame_ = -1;
    std::string pendingShot_;
    bool lastShotOk_ = true;
    bool drawEveryFrame_ = true;
    std::chrono::steady_clock::time_point frameStart_{};
    int busyFramesSkipped_ = 0;
};

}  // namespace engine
