/*
 * Turns marked-up text into positioned runs and pictures, then draws them as textured quads. Build
 * runs first: Tokenize cuts the text into words, spaces, breaks and sprites, each with its colour;
 * Build measures these, groups them into lines, aligns the lines and fills items_. Draw and DrawAt
 * only read items_ and outline_, so one Build can serve many draws at different places, scales and
 * angles. The sprite list is shared by every layout and is consulted in both stages.
 */
#include "platform/render/RichText.h"

#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"

namespace engine {
namespace {
// Built on first use, so it is ready whenever another static object first asks for it.
std::vector<Sprite>& sprites() {
    static std::vector<Sprite> s;
    return s;
}
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// Replacing the list ends the life of pointers SpriteAt gave out earlier.
void TextLayout::SetSprites(std::vector<Sprite> s) { sprites() = std::move(s); }

// A bad index and a sprite with no texture both give nullptr, so callers need a single test before
// using the texture.
const Sprite* TextLayout::SpriteAt(int index) {
    auto& s = sprites();
    if (index < 0 || index >= static_cast<int>(s.size()) || !s[static_cast<size_t>(index)].texture) return nullptr;
    return &s[static_cast<size_t>(index)];
}

// Tokens hold views into the caller's text rather than copies, so they are good only while that
// text lives; Build reads them before it returns.
void TextLayout::Tokenize(std::string_view text) {
    tokens_.clear();
    // The bottom entry is the style's colour and is never popped, so back() is valid even after
    // stray closing tags.
    std::vector<Color> colors{style_.color};
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (style_.richText && c == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "br" || tag == "br/" || tag == "br /") {
                    tokens_.push_back({Token::Break, {}, colors.back()});
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    colorStackScratch_.assign(tag.substr(6));
                    Color parsed;
                    if (Color::Parse(colorStackScratch_.c_str(), parsed))
                        colors.push_back(parsed);
                    else
                        known = false;
                } else if (tag.substr(0, 7) == "sprite=" && tag.size() > 7 && tag.size() <= 12 &&
                           tag.find_first_not_of("0123456789", 7) == std::string_view::npos) {
                    int idx = std::stoi(std::string(tag.substr(7)));
                    tokens_.push_back({Token::SpriteRef, {}, colors.back(), idx});
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        if (c == '\n') {
            tokens_.push_back({Token::Break, {}, colors.back()});
            ++i;
            continue;
        }
        if (IsSpace(c)) {
            tokens_.push_back({Token::Space, text.substr(i, 1), colors.back()});
            ++i;
            continue;
        }
        // Starting at i + 1 takes the current character unconditionally. That keeps an unknown
        // tag's '<' as text and guarantees progress: "<b>hi" becomes one word, shown as written.
        size_t j = i + 1;
        while (j < n && !IsSpace(text[j]) && text[j] != '\n' && !(style_.richText && text[j] == '<')) ++j;
        tokens_.push_back({Token::Word, text.substr(i, j - i), colors.back()});
        i = j;
    }
}

// With no font or empty text the layout is left with no items, no lines and empty bounds.
void TextLayout::Build(std::string_view text, const TextStyle& style, Vector2 box) {
    style_ = style;
    items_.clear();
    bounds_ = {};
    lines_ = 0;
    outline_ = std::max(style.outline, 0);
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    if (!font || text.empty()) return;
    if (!style_.font) style_.font = font;
    const int size = std::clamp(style.size, Font::kMinSize, Font::kMaxSize);
    Tokenize(text);

    const float lineH = static_cast<float>(font->LineHeight(size)) * style.lineSpacing;
    const float boxH = static_cast<float>(font->Height(size));
    const float spriteH = std::round(boxH * 0.85f);
    const int spaceW = font->MeasureWidth(" ", size);
    for (Token& t : tokens_) {
        if (t.kind == Token::Word) t.width = font->MeasureWidth(t.text, size);
        if (t.kind == Token::Space) t.width = spaceW;
        if (t.kind == Token::SpriteRef) {
            const Sprite* s = SpriteAt(t.sprite);
            Vector2 px = s ? s->pixelSize() : Vector2{};
            // The width keeps the picture's proportions: with boxH 40, spriteH is 34 and a 64x32
            // picture is 68 wide. A missing sprite gets 0 and takes no room.
            t.width = (s && px.y > 0) ? static_cast<int>(std::lround(spriteH * px.x / px.y)) : 0;
        }
    }

    // Lines as token ranges; a wrap happens before a group of words with no space between them.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    const bool wrap = style.wrap && box.x > 0;
    size_t lineStart = 0;
    float x = 0;
    bool lineHasWord = false;
    for (size_t i = 0; i < tokens_.size();) {
        Token& t = tokens_[i];
        if (t.kind == Token::Break) {
            lines.push_back({lineStart, i});
            lineStart = ++i;
            x = 0;
            lineHasWord = false;
            continue;
        }
        if (t.kind == Token::Space) {
            // This covers spaces at the start of the text or after a break. Spaces before a wrap
            // stay on the earlier line and are trimmed when it is placed.
            if (!lineHasWord && wrap && lineStart == i) {
                ++lineStart;  // no leading space on a wrapped line
                ++i;
                continue;
            }
            x += static_cast<float>(t.width);
            ++i;
            continue;
        }
        // A colour change or sprite inside a word splits it into several tokens, so the whole
        // group is measured before deciding. With box.x 100 and x 70, a group of 40 wraps; one of
        // 30 fits exactly and stays.
        size_t g = i;
        float gw = 0;
        while (g < tokens_.size() && (tokens_[g].kind == Token::Word || tokens_[g].kind == Token::SpriteRef))
            gw += static_cast<float>(tokens_[g++].width);
        if (wrap && lineHasWord && x + gw > box.x) {
            lines.push_back({lineStart, i});
            lineStart = i;
            x = 0;
        }
        x += gw;
        lineHasWord = true;
        i = g;
    }
    // The last line is added even when empty, so "a\n" counts as two lines.
    lines.push_back({lineStart, tokens_.size()});

    // The last line adds the font's height, not the line step: three lines with lineH 40 and boxH
    // 36 give 116.
    float textH = lines.empty() ? 0 : lineH * static_cast<float>(lines.size() - 1) + boxH;
    float top = 0;
    if (style.alignV == TextAlignV::Middle) top = std::round((box.y - textH) * 0.5f);
    if (style.alignV == TextAlignV::Bottom) top = box.y - textH;

    // Starting values are inverted, so bounds_ stays empty unless some line has width.
    float minX = 1e30f, maxX = -1e30f;
    std::string run;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line L = lines[li];
        while (L.end > L.begin && tokens_[L.end - 1].kind == Token::Space) --L.end;  // trailing spaces
        float y = top + lineH * static_cast<float>(li);
        size_t first = items_.size();
        float cx = 0;
        for (size_t i = L.begin; i < L.end;) {
            const Token& t = tokens_[i];
            if (t.kind == Token::SpriteRef) {
                if (t.width > 0) {
                    Item it;
                    it.rect = {cx, y + std::round((boxH - spriteH) * 0.5f), static_cast<float>(t.width), spriteH};
                    // Pictures keep their own colours and take just the alpha of the surrounding
                    // text.
                    it.color = Color::white().WithAlpha(t.color.a);
                    it.sprite = t.sprite;
                    items_.push_back(std::move(it));
                }
                cx += static_cast<float>(t.width);
                ++i;
                continue;
            }
            // One run: words and spaces of one colour.
            run.clear();
            Color c = t.color;
            size_t j = i;
            while (j < L.end && tokens_[j].kind != Token::SpriteRef && tokens_[j].color == c) run.append(tokens_[j++].text);
            // The joined run is measured again as one string, since it is rasterised as one,
            // instead of adding up the token widths.
            float w = static_cast<float>(font->MeasureWidth(run, size));
            Item it;
            it.rect = {cx, y, w, boxH};
            it.color = c;
            it.text = run;
            it.texture = TextCache::Shared().Get(*font, run, size, c, outline_, style.outlineColor);
            items_.push_back(std::move(it));
            cx += w;
            i = j;
        }
        float shift = 0;
        // Line width cx is known only now, so items are placed from 0 and shifted afterwards. For
        // box.x 200 and cx 75, centring gives 63 and right alignment 125. A line wider than the
        // box gets a negative shift.
        if (style.alignH == TextAlignH::Center) shift = std::round((box.x - cx) * 0.5f);
        if (style.alignH == TextAlignH::Right) shift = box.x - cx;
        for (size_t k = first; k < items_.size(); ++k) items_[k].rect.x += shift;
        if (cx > 0) {
            minX = std::min(minX, shift);
            maxX = std::max(maxX, shift + cx);
        }
    }
    lines_ = static_cast<int>(lines.size());
    if (maxX >= minX) bounds_ = {minX, top, maxX - minX, textH};
}

void TextLayout::Draw(Renderer& r, const Rect& box, Color tint) const {
    // The box's top-left corner is the layout origin; layout y runs down the screen.
    DrawAt(r, {0, 0}, {box.x, box.yMax()}, 1, 0, tint);
}

void TextLayout::DrawAt(Renderer& r, Vector2 anchor, Vector2 at, float scale, float rotation, Color tint) const {
    const float rad = rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Scales the offset from the anchor, flips y from down to up, then rotates. With anchor (0,
    // 0), at (100, 200) and scale 2, point (10, 5) lands on (120, 190), or on (110, 220) when
    // turned 90 degrees.
    auto place = [&](Vector2 layoutPoint) {
        Vector2 d = (layoutPoint - anchor) * scale;
        d.y = -d.y;
        return at + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    };
    const float o = static_cast<float>(outline_);
    for (const Item& it : items_) {
        if (it.sprite >= 0) {
            // Looked up again because the list may have changed since Build; the rectangle keeps
            // the size worked out then.
            const Sprite* s = SpriteAt(it.sprite);
            if (!s) continue;
            Color c{tint.r, tint.g, tint.b, tint.a * it.color.a};
            // Pivot {0, 1} is the quad's top-left corner, the same point place() computes. Turning
            // each quad about it by the same angle keeps the items aligned with one another.
            r.DrawTexture(*s->texture, s->source, place({it.rect.x, it.rect.y}),
                          Vector2{it.rect.width, it.rect.height} * scale, rotation, {0, 1}, kFlipNone, c);
            continue;
        }
        if (!it.texture) continue;
        Color c{tint.r, tint.g, tint.b, tint.a * it.color.a};
        // The item's rectangle leaves out the outline, so the corner moves back by its width on
        // both axes. The text colour was given to the cache in Build, so the tint takes only its
        // alpha here.
        r.DrawTexture(*it.texture, {}, place({it.rect.x - o, it.rect.y - o}), it.texture->size() * scale, rotation,
                      {0, 1}, kFlipNone, c);
    }
}

}  // namespace engine
