/*
 * Owns the SDL surface that a software renderer draws into, and replaces both together when the
 * size changes.
 */
#include "platform/render/OffscreenRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height) { Make(width, height); }

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer draws into surface_, so it is detached before the surface is freed.
    Detach();
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Make(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " offscreen picture: " + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) throw std::runtime_error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
    Attach(r);
}

void OffscreenRenderer::Resize(int width, int height) {
    // Read before detaching, so that the rebuilt renderer can be made current again at the end.
    bool wasCurrent = Current() == this;
    Detach();
    if (surface_) SDL_FreeSurface(surface_);
    // Make may throw, and a null pointer then keeps the destructor from freeing the old surface
    // twice.
    surface_ = nullptr;
    Make(width, height);
    if (wasCurrent) SetCurrent(this);
}

}  // namespace engine
