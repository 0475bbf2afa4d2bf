#pragma once
// The headless backend: SDL's software renderer drawing into a picture of a given size. Needs no
// display; used by --headless runs, screenshots, tests and benchmarks.
#include <memory>

#include "platform/render/Renderer.h"

struct SDL_Surface;

namespace engine {

class OffscreenRenderer final : public Renderer {
public:
    // Throws std::runtime_error when SDL cannot make the picture or its renderer (out of memory).
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    const char* backendName() const override { return "offscreen"; }
    // A new picture of this size (textures upload again on their next draw).
    void Resize(int width, int height);

private:
    void Make(int width, int height);
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
