#pragma once
// The window backend: an SDL window (resizable, high-density aware) with a hardware renderer when
// there is one, else SDL's software renderer. Drawing happens in drawable pixels, so a high-density
// screen gets full-resolution pictures and text.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

struct SDL_Window;

namespace engine {

struct SdlRendererOptions {
    std::string title = "Shardfall";
    int width = 1280;   // window size in points
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    bool resizable = true;
    bool allowSoftware = true;  // fall back to the software renderer when no hardware one is found
};

// Where a window of the asked size goes on a display whose usable area (the desktop less its panels) is
// given: shrunk to fit it when larger, and centred in it. An empty area leaves the size and centres on
// the display.
struct WindowPlacement {
    int x, y, width, height;
    bool shrunk;
};
WindowPlacement PlaceWindow(int width, int height, int usableX, int usableY, int usableWidth, int usableHeight);

class SdlRenderer final : public Renderer {
public:
    // nullptr and the reason in `error` when no window can be made (no display, no video driver).
    static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options, std::string* error = nullptr);
    ~SdlRenderer() override;

    const char* backendName() const override { return hardware_ ? "sdl-hardware" : "sdl-software"; }
    bool hardware() const { return hardware_; }
    SDL_Window* window() const { return window_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);
    // Drawable pixels per window point (2 on a typical high-density screen).
    float pixelsPerPoint() const;
    // Window points (as SDL mouse events give them) to game screen pixels, bottom-left origin.
    Vector2 WindowToScreen(Vector2 windowPoint) const;

private:
    SdlRenderer() = default;
    void Present() override;

    SDL_Window* window_ = nullptr;
    bool hardware_ = false;
    bool fullscreen_ = false;
    bool videoInit_ = false;
};

}  // namespace engine
