#pragma once
// Base of everything a canvas draws (images, texts): a colour, whether pointers hit it, and a hit
// area that may be larger than what is drawn (touch targets).
#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class RectTransform;
struct UiDrawContext;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Set by widget transitions (a pressed button darkens); multiplies the colour when drawn.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // Whether pointers hit this graphic (a fully transparent graphic still does).
    bool raycastTarget = true;
    // Grows the hit area beyond the drawn rectangle: left, bottom, right, top, in canvas units.
    std::array<float, 4> hitPadding{0, 0, 0, 0};
    void SetHitPadding(float all) { hitPadding = {all, all, all, all}; }

    RectTransform* rectTransform() const;
    // Whether a screen point hits this graphic's (padded) area.
    virtual bool HitTest(Vector2 screen) const;
    // Draws with the alpha of the canvas groups above multiplied in.
    virtual void Draw(UiDrawContext& ctx, float groupAlpha) = 0;

    // The colour to draw: colour x tint, alpha x groups.
    Color drawColor(float groupAlpha) const {
        Color c = color_ * tint_;
        c.a *= groupAlpha;
        return c;
    }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace engine
