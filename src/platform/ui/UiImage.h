#pragma once
// A picture on a canvas: a sprite (or a flat colour when it has none) stretched over its rectangle,
// nine-sliced, or partly filled (progress bars, cooldown discs) by fillAmount.
#include <array>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class UiImage final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s) { sprite_ = std::move(s); }
    void SetTexture(std::shared_ptr<Texture> t) { sprite_ = Sprite(std::move(t)); }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Keep the sprite's proportions inside the rectangle (Simple and Filled).
    bool preserveAspect = false;
    // Sliced: the sprite's border in texture pixels (left, bottom, right, top) that keeps its size.
    std::array<float, 4> border{0, 0, 0, 0};
    // Texture pixels per canvas unit (pictures painted supersampled use more than 1).
    float pixelsPerUnitMultiplier = 1.0f;

    // Size the element to the sprite's pixel size (keeping its anchors).
    void SetNativeSize();

    void Draw(UiDrawContext& ctx, float groupAlpha) override;

    // The triangles to draw (three vertices each) in screen pixels; empty when nothing shows.
    void BuildMesh(std::vector<Vertex>& out, float groupAlpha) const;
    // The drawn area in the element's own frame (the rectangle, fitted when preserveAspect).
    Rect drawRect() const;

private:
    Sprite sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
