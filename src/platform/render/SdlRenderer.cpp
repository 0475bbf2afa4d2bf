/*
 * Opens an SDL window with a renderer on it and ties both to one object's life. Create works in a
 * fixed order: video subsystem, window placement, window, renderer, then Attach, which hands the
 * renderer to the base class. The destructor undoes this in reverse, also when Create gives up
 * halfway. Later calls switch fullscreen and convert window points to game pixels.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/Debug.h"

namespace engine {

// Each axis shrinks separately, so the asked proportions may change. In a usable area of 1440x875
// at (0, 25), 1280x720 opens at (80, 102), while 1920x1080 becomes 1440x875 at (0, 25).
WindowPlacement PlaceWindow(int width, int height, int ux, int uy, int uw, int uh) {
    WindowPlacement p{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      std::max(width, 1), std::max(height, 1), false};
    if (uw <= 0 || uh <= 0) return p;
    if (p.width > uw || p.height > uh) {
        p.width = std::min(p.width, uw);
        p.height = std::min(p.height, uh);
        p.shrunk = true;
    }
    p.x = ux + (uw - p.width) / 2;
    p.y = uy + (uh - p.height) / 2;
    return p;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& o, std::string* error) {
    // Reads SDL's last error, so it has to run before another SDL call can replace it.
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // Tells the destructor that there is a subsystem start to balance.
    r->videoInit_ = true;
    // Batching lets SDL merge our many small draws into few backend calls.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A window larger than the screen's usable area would open partly off screen.
    SDL_Rect usable{0, 0, 0, 0};
    // On failure the area is empty, which makes PlaceWindow keep the asked size and let SDL centre
    // it.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowPlacement place = PlaceWindow(o.width, o.height, usable.x, usable.y, usable.w, usable.h);
    if (place.shrunk)
        Debug::Logf("Window size {}x{} does not fit the screen's usable area {}x{}; using {}x{}", o.width, o.height,
                    usable.w, usable.h, place.width, place.height);
    const int x = place.x, y = place.y, w = place.width, h = place.height;
    r->window_ = SDL_CreateWindow(o.title.c_str(), x, y, w, h, flags);
    if (!r->window_) return fail("cannot open a window");
    r->fullscreen_ = o.fullscreen;
    SDL_SetWindowMinimumSize(r->window_, 320, 180);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sdl = SDL_CreateRenderer(r->window_, -1, rflags);
    // Recorded before the fallback, so a software renderer is reported as such.
    r->hardware_ = sdl != nullptr;
    if (!sdl && o.allowSoftware) {
        Debug::LogWarningf("No hardware renderer ({}); drawing in software", SDL_GetError());
        sdl = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) return fail("cannot make a renderer");
    r->Attach(sdl);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) Debug::Logf("Renderer: {} ({}x{} pixels)", info.name,
                                                          r->outputWidth(), r->outputHeight());
    return r;
}

SdlRenderer::~SdlRenderer() {
    // The renderer draws into the window, so it is let go first.
    Detach();
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::Present() { SDL_RenderPresent(sdl()); }

void SdlRenderer::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarningf("Cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Changed only once SDL has accepted the switch, so a failure leaves the flag matching the
    // window.
    fullscreen_ = on;
    RefreshOutputSize();
}

void SdlRenderer::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

float SdlRenderer::pixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A drawable 2560 wide in a 1280-point window gives 2. A width of zero falls back to 1 instead
    // of dividing.
    return w > 0 ? static_cast<float>(outputWidth()) / static_cast<float>(w) : 1.0f;
}

Vector2 SdlRenderer::WindowToScreen(Vector2 p) const { return OutputToScreen(p * pixelsPerPoint()); }

}  // namespace engine
