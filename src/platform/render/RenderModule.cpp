#include "platform/render/RenderModule.h"

#include "platform/input/InputModule.h"

#include "platform/Debug.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture.h"

namespace engine {

std::function<void(bool)> RenderModule::onFullscreenToggled;

namespace {
SdlRenderer* Window() {
    return dynamic_cast<SdlRenderer*>(Renderer::Current());
}
}  // namespace

bool RenderModule::WindowFullscreen() {
    SdlRenderer* w = Window();
    return w && w->fullscreen();
}

void RenderModule::SetWindowFullscreen(bool on) {
    if (SdlRenderer* w = Window()) w->SetFullscreen(on);
}

RenderModule::RenderModule(const AppOptions& o) : screenshotPath_(o.screenshot), screenshotFrame_(o.screenshotFrame) {
    if (!o.headless) {
        SdlRendererOptions so;
        so.width = o.width;
        so.height = o.height;
        so.fullscreen = o.fullscreen;
        std::string error;
        renderer_ = SdlRenderer::Create(so, &error);
        if (!renderer_) Debug::LogWarningf("No window ({}); drawing offscreen instead", error);
    }
    if (!renderer_) renderer_ = std::make_unique<OffscreenRenderer>(o.width, o.height);
    // Nobody looks at a headless run's frames: draw only the ones a screenshot asks for.
    if (o.headless) drawEveryFrame_ = false;
    Renderer::SetCurrent(renderer_.get());
}

RenderModule::RenderModule(std::unique_ptr<Renderer> renderer, std::string path, int frame)
    : renderer_(std::move(renderer)), screenshotPath_(std::move(path)), screenshotFrame_(frame) {
    Renderer::SetCurrent(renderer_.get());
}

RenderModule::~RenderModule() {
    if (Renderer::Current() == renderer_.get()) Renderer::SetCurrent(nullptr);
}

void RenderModule::BeginFrame() { frameStart_ = std::chrono::steady_clock::now(); }

void RenderModule::PreRender() {
    const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (Input::GetKeyDown(KeyCode::F11) ||
        (alt && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)))) {
        if (SdlRenderer* w = Window()) {
            w->SetFullscreen(!w->fullscreen());
            Debug::Logf("Fullscreen: {}", w->fullscreen() ? "on" : "off");
            if (onFullscreenToggled) onFullscreenToggled(w->fullscreen());
        }
    }
    App* app = App::current();
    bool shotDue = !pendingShot_.empty() || (!screenshotPath_.empty() && app &&
                                             static_cast<int>(app->framesRun()) + 1 == screenshotFrame_);
    renderer_->SetDrawingEnabled(drawEveryFrame_ || shotDue);
    Camera* cam = Camera::main();
    renderer_->BeginFrame(cam ? cam->backgroundColor : Color::black());
    // Touches and the UI work in the game view, which the bars may make smaller than the window.
    InputModule::SyncView();
}

void RenderModule::EndFrame() {
    App* app = App::current();
    // framesRun() counts finished frames, so this frame is number framesRun() + 1.
    if (!screenshotPath_.empty() && app && static_cast<int>(app->framesRun()) + 1 == screenshotFrame_)
        pendingShot_ = screenshotPath_;
    if (!pendingShot_.empty()) {
        std::string error;
        lastShotOk_ = renderer_->SaveScreenshot(pendingShot_, &error);
        if (lastShotOk_)
            Debug::Logf("Screenshot saved to {}", pendingShot_);
        else
            Debug::LogErrorf("Screenshot not saved: {}", error);
        pendingShot_.clear();
    }
    renderer_->EndFrame();
    // Pictures waiting for their pixels are painted a little every frame, so that a scene's art is
    // mostly ready before it is drawn and no frame pays for all of it.
    const double spentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_).count();
    if (spentMs > kBusyFrameMs && busyFramesSkipped_ < kMostBusyFramesSkipped) {
        ++busyFramesSkipped_;
        return;
    }
    busyFramesSkipped_ = 0;
    PictureQueue::PaintFor(kPictureBudgetMs);
}

}  // namespace engine
