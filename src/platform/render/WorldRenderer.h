#pragma once
// Base of the components the RenderSystem draws in the world: a sorting layer and order, a material
// colour that multiplies what is drawn (fades go through its alpha), world bounds for culling and
// visibility tests. Enabled renderers register with their scene's RenderSystem.
//
// Subclasses that override OnEnable / OnDisable call the base versions.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Renderer;
class Camera2D;
class RenderSystem;

struct RenderContext {
    Renderer& renderer;
    const Camera2D& camera;
};

class WorldRenderer : public Component {
public:
    ~WorldRenderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color materialColor = Color::white();
    float alpha() const { return materialColor.a; }
    void SetAlpha(float a) { materialColor.a = a; }

    // The world rectangle the renderer covers now.
    virtual Rect bounds() const = 0;
    virtual void Draw(const RenderContext& ctx) = 0;
    // Whether the bounds overlapped the main camera's view when the world was last drawn.
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    int systemIndex_ = -1;
    bool visible_ = false;
};

}  // namespace engine
