#pragma once
// A TrueType font (SDL2_ttf) opened lazily at each pixel size it is asked for. The game's font is
// DejaVu Sans Bold from the asset folder (fonts/DejaVuSans-Bold.ttf), unless SetDefaultPath names
// another file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
public:
    static constexpr int kMinSize = 1, kMaxSize = 512;

    // nullptr and the reason when the file cannot be read as a font.
    static std::shared_ptr<Font> Open(const std::string& path, std::string* error = nullptr);
    // The game's font, opened on first use; nullptr (logged once) when it is missing.
    static std::shared_ptr<Font> Default();
    static void SetDefaultPath(std::string path);
    static std::string DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // Unique per opened font (never reused, unlike an address).
    uint64_t id() const { return id_; }

    // Metrics at a size in pixels (sizes are clamped to kMinSize..kMaxSize).
    int LineHeight(int size);  // baseline to baseline
    int Height(int size);      // one line's box
    int Ascent(int size);
    // Width of one line of UTF-8 text, without outline.
    int MeasureWidth(std::string_view text, int size);
    // One line in `color` (opaque; apply alpha when drawing) with an `outline` pixels wide rim in
    // outlineColor around the glyphs. The picture is Height + 2 * outline tall and the text starts
    // `outline` pixels in from the left and top. Empty for empty text.
    Image Render(std::string_view text, int size, Color color, int outline = 0, Color outlineColor = Color::black());

private:
    explicit Font(std::string path);
    TTF_Font* Face(int size);
    std::string path_;
    uint64_t id_;
    std::map<int, TTF_Font*> faces_;
    std::string scratch_;
};

}  // namespace engine
