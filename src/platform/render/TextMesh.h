#pragma once
// Text in the world (damage numbers, labels over things): drawn at the entity's position, turned and
// scaled with it, in the game's font with an optional outline. Rasterised at the size it shows on
// screen and laid out again only when the text, size or style changes.
#include <string>

#include "platform/render/RichText.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class TextMesh : public WorldRenderer {
public:
    // The em size in world units.
    float fontSize = 0.5f;
    Color color = Color::white();
    float outlineWidth = 0;  // world units
    Color outlineColor = Color::black();
    TextAlignH alignment = TextAlignH::Center;
    // The point of the text block that sits on the entity: 0..1 from its bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string t) {
        if (t != text_) {
            text_ = std::move(t);
            dirty_ = true;
        }
    }
    // The laid-out text (after the last draw).
    const TextLayout& layout() const { return layout_; }

    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

private:
    std::string text_;
    TextLayout layout_;
    bool dirty_ = true;
    int builtSize_ = 0, builtOutline_ = 0;
    Color builtColor_{}, builtOutlineColor_{};
    TextAlignH builtAlign_ = TextAlignH::Center;
    bool builtRich_ = true;
    float unitsPerPixel_ = 0;  // world units per laid-out pixel
};

}  // namespace engine
