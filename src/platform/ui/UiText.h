#pragma once
// A label on a canvas: text in the game's font with an optional outline, aligned in its rectangle,
// with the rich-text subset (<color=#rrggbb>, <br>, <sprite=N>). Sizes are canvas units; the text is
// laid out at the screen's pixel size so it stays sharp, and laid out again only when something that
// shapes it changes (fading its alpha does not).
#include <algorithm>
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/RichText.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UiText final : public Graphic {
public:
    UiText() { raycastTarget = false; }  // labels do not catch touches unless asked to

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    float fontSize = 36;
    // Outline rim in canvas units (0: none).
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Wrap at the rectangle's width (otherwise lines run past it).
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    // nullptr: the game's font.
    std::shared_ptr<Font> font;

    // The size the text wants, in canvas units, wrapped at maxWidth (0: one line per break).
    Vector2 PreferredSize(float maxWidth = 0) const;

    void Draw(UiDrawContext& ctx, float groupAlpha) override;

private:
    TextStyle StyleAt(float pixelsPerUnit) const;
    struct Shape {
        int size = 0, outline = 0;
        Color color, outlineColor;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, rich = false;
        float lineSpacing = 0;
        int boxW = -1, boxH = -1;
        const Font* font = nullptr;
        bool operator==(const Shape&) const = default;
    };

    std::string text_;
    TextLayout layout_;
    Shape built_;
    std::string builtText_;
};

}  // namespace engine
