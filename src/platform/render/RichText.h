#pragma once
// Text layout with a small rich-text subset, measured and aligned inside a box:
//   <color=#rrggbb> ... </color>   (also #rrggbbaa; nests)
//   <br>                           a line break, as is "\n"
//   <sprite=N>                     picture N of the registered sprite list, one line tall
// Anything else in angle brackets is shown as written. Lines wrap at spaces when asked to; a word
// longer than the box stays whole on its own line.
//
// Layout coordinates are pixels from the box's top-left corner with y down (reading order); drawing
// places the box in screen pixels (bottom-left origin, y up) like every other Renderer call.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class Font;
class Renderer;

enum class TextAlignH : uint8_t { Left, Center, Right };
enum class TextAlignV : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    std::shared_ptr<Font> font;  // nullptr: the game's font
    int size = 32;               // pixels
    Color color = Color::white();
    int outline = 0;  // pixels
    Color outlineColor = Color::black();
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;
    bool richText = true;
    float lineSpacing = 1.0f;  // times the font's line height
};

class TextLayout {
public:
    struct Item {
        Rect rect;  // in layout coordinates, without the outline
        Color color;
        std::string text;  // a run of one colour on one line
        int sprite = -1;   // >= 0: a sprite instead of text
        std::shared_ptr<Texture> texture;
    };

    // The registered pictures for <sprite=N> (icons of coins, crystals, energy...).
    static void SetSprites(std::vector<Sprite> sprites);
    static const Sprite* SpriteAt(int index);

    // Lays out `text` in a box of `boxSize` pixels (a width of 0 never wraps). Rasterises each run
    // once through the shared text cache.
    void Build(std::string_view text, const TextStyle& style, Vector2 boxSize);

    const std::vector<Item>& items() const { return items_; }
    int lineCount() const { return lines_; }
    // The laid-out text's extent and where it sits in the box (layout coordinates).
    Vector2 size() const { return {bounds_.width, bounds_.height}; }
    const Rect& bounds() const { return bounds_; }
    const TextStyle& style() const { return style_; }

    // Draws the box at `box` (screen pixels); alpha multiplies the colours' alpha.
    void Draw(Renderer& r, const Rect& box, Color tint = Color::white()) const;
    // Draws with the layout point `anchor` (layout coordinates) at the screen point `at`, scaled and
    // turned (degrees, counter-clockwise) about it.
    void DrawAt(Renderer& r, Vector2 anchor, Vector2 at, float scale, float rotation,
                Color tint = Color::white()) const;

private:
    struct Token {
        enum Kind : uint8_t { Word, Space, Break, SpriteRef } kind;
        std::string_view text;
        Color color;
        int sprite = -1;
        int width = 0;
    };
    void Tokenize(std::string_view text);

    TextStyle style_;
    std::vector<Token> tokens_;
    std::vector<Item> items_;
    std::string colorStackScratch_;
    Rect bounds_{};
    int lines_ = 0;
    int outline_ = 0;
};

}  // namespace engine
