#pragma once
// A picture in the world, placed by its entity's transform (position, rotation, scale; a mirrored
// transform mirrors the picture). The sprite's pivot sits on the entity's position.
#include "platform/render/Texture.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;
    // World size at scale 1; zero: the sprite's pixel size divided by its pixels per unit.
    Vector2 size{0, 0};

    Vector2 worldSize() const;
    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

private:
    void Corners(Vector2 out[4]) const;  // world, bottom-left first, counter-clockwise
};

}  // namespace engine
