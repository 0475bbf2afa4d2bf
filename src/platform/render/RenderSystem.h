#pragma once
// Draws the world each frame: every enabled renderer of the active scene and of the persistent scene
// (survivors of scene loads), sorted by sorting layer, order in layer and registration order, with
// the main camera, onto the current renderer. Renderers outside the view are skipped.
#include <vector>

#include "platform/Scene.h"
#include "platform/render/DrawList.h"

namespace engine {

class WorldRenderer;

class RenderSystem final : public SceneService {
public:
    explicit RenderSystem(Scene& scene) : scene_(scene) {}
    ~RenderSystem() override;

    int order() const override { return 100; }  // after the scene's other services: UI draws later
    void OnRender() override;
    void OnEntityMoved(Entity* e, Scene& to) override;

    void Add(WorldRenderer* r);
    void Remove(WorldRenderer* r);
    // Renderers registered now, in registration order.
    size_t count() const { return live_; }
    // What the last frame drew, in order (for tests and tools).
    const DrawList& lastFrame() const { return list_; }

private:
    void Collect(DrawList& list);
    void Compact();
    Scene& scene_;
    std::vector<WorldRenderer*> renderers_;  // null slots are removed ones, dropped at the next draw
    size_t live_ = 0;
    DrawList list_;
};

}  // namespace engine
