/*
 * Opens fonts through SDL_ttf, measures text and renders it into RGBA pictures. Face() opens a
 * TTF_Font for a size on demand and caches it in faces_ until the destructor; measuring and
 * rendering go through it and give 0 or an empty picture when it fails. The default font is loaded
 * on first use and shared, and a failure to load it is remembered until SetDefaultPath() is
 * called.
 */
#include "platform/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/Debug.h"
#include "platform/Resources.h"

namespace engine {
namespace {
bool EnsureTtf(std::string* error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    return true;
}

std::string& defaultPathOverride() {
    static std::string p;
    return p;
}
std::shared_ptr<Font>& defaultFont() {
    static std::shared_ptr<Font> f;
    return f;
}
bool& defaultFailed() {
    static bool failed = false;
    return failed;
}

// Copies an SDL surface (any format) into a straight-alpha RGBA picture.
Image ToImage(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return {};
    Image img(c->w, c->h);
    SDL_LockSurface(c);
    // Rows are copied one by one because the surface's pitch may exceed its width times 4, while
    // the picture's rows are packed without gaps.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(img.data() + static_cast<size_t>(y) * c->w * 4, static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return img;
}
}  // namespace

Font::Font(std::string path) : path_(std::move(path)) {
    static uint64_t next = 1;
    id_ = next++;
}

std::shared_ptr<Font> Font::Open(const std::string& path, std::string* error) {
    if (!EnsureTtf(error)) return nullptr;
    // Opening once checks that the file is a font, with a message that names it.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        if (error) *error = "cannot open the font '" + path + "': " + TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font(path));
    // The probe becomes the cached size 16 face, so the destructor closes it with the others.
    f->faces_[16] = probe;
    TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
    return f;
}

void Font::SetDefaultPath(std::string path) {
    defaultPathOverride() = std::move(path);
    // Holders of the old font keep it alive through their shared_ptr; the next Default() opens the
    // new path, even after an earlier failure.
    defaultFont().reset();
    defaultFailed() = false;
}

std::string Font::DefaultPath() {
    if (!defaultPathOverride().empty()) return defaultPathOverride();
    return Resources::AssetDir() + "/fonts/DejaVuSans-Bold.ttf";
}

std::shared_ptr<Font> Font::Default() {
    if (defaultFont() || defaultFailed()) return defaultFont();
    std::string error;
    defaultFont() = Open(DefaultPath(), &error);
    if (!defaultFont()) {
        defaultFailed() = true;  // one message, not one per text
        Debug::LogError("Text will not be drawn: " + error);
    }
    return defaultFont();
}

Font::~Font() {
    // The library may already be shut down at process exit; its fonts went with it.
    if (TTF_WasInit() > 0)
        for (auto& [size, face] : faces_) TTF_CloseFont(face);
}

TTF_Font* Font::Face(int size) {
    // Clamped before the lookup, so sizes outside the range share the face at the nearest limit.
    // The face stays owned by this Font, and callers must not close it.
    size = std::clamp(size, kMinSize, kMaxSize);
    auto it = faces_.find(size);
    if (it != faces_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f) {
        Debug::LogErrorf("Cannot open the font '{}' at size {}: {}", path_, size, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    faces_[size] = f;
    return f;
}

int Font::LineHeight(int size) {
    TTF_Font* f = Face(size);
    return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Height(int size) {
    TTF_Font* f = Face(size);
    return f ? TTF_FontHeight(f) : 0;
}

int Font::Ascent(int size) {
    TTF_Font* f = Face(size);
    return f ? TTF_FontAscent(f) : 0;
}

int Font::MeasureWidth(std::string_view text, int size) {
    TTF_Font* f = Face(size);
    if (!f || text.empty()) return 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Draws the fill and, for a positive outline, a larger rim picture with the fill placed on top. If
// only the rim fails, the plain text is still returned. The alpha of both colours is ignored: the
// text is rendered at 255.
Image Font::Render(std::string_view text, int size, Color color, int outline, Color outlineColor) {
    TTF_Font* f = Face(size);
    if (!f || text.empty()) return {};
    scratch_.assign(text);
    SDL_Color fill{color.R8(), color.G8(), color.B8(), 255};
    SDL_Surface* body = TTF_RenderUTF8_Blended(f, scratch_.c_str(), fill);
    if (!body) {
        Debug::LogWarningf("Cannot draw the text '{}': {}", scratch_, TTF_GetError());
        return {};
    }
    Image img = ToImage(body);
    SDL_FreeSurface(body);
    if (outline <= 0) return img;
    TTF_SetFontOutline(f, outline);
    SDL_Color rim{outlineColor.R8(), outlineColor.G8(), outlineColor.B8(), 255};
    SDL_Surface* around = TTF_RenderUTF8_Blended(f, scratch_.c_str(), rim);
    // The outline is a setting of the cached face, so leaving it on would alter later measuring
    // and drawing at this size; it is reset before the result is checked.
    TTF_SetFontOutline(f, 0);
    if (!around) return img;
    Image out = ToImage(around);
    SDL_FreeSurface(around);
    // The rim starts outline pixels left of and above the fill, so an outline of 2 puts the fill
    // at (2, 2).
    out.Blit(img, outline, outline);
    return out;
}

}  // namespace engine
