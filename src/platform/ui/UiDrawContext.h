#pragma once
// What a canvas graphic draws with: the renderer and reusable vertex storage (nothing is allocated
// per frame once the buffers have grown).
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

struct UiDrawContext {
    explicit UiDrawContext(Renderer& r) : renderer(&r) {}
    Renderer* renderer;
    std::vector<Vertex> vertices;

    void DrawTriangles(Texture* tex, const std::vector<Vertex>& v) {
        if (!v.empty()) renderer->DrawTriangles(v.data(), static_cast<int>(v.size()), tex);
    }
};

}  // namespace engine
