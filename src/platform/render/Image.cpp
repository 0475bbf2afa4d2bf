/*
 * Keeps a picture as a flat byte array, four bytes per pixel with no padding between rows, and
 * moves it to and from PNG files through SDL surfaces. Pixel access, filling and compositing work
 * on that array directly. Saving lends the array to SDL, while loading converts whatever the
 * decoder returns to the same byte order and copies it in.
 */
#include "platform/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

// Negative sizes become 0, which gives an empty picture with no bytes.
Image::Image(int width, int height, Color fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    // The vector starts zeroed, which already reads as clear, so a clear fill needs no pass.
    if (fill != Color::clear()) Fill(fill);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::RGBA8(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.R8();
    p[1] = c.G8();
    p[2] = c.B8();
    p[3] = c.A8();
}

void Image::Fill(Color c) {
    const uint8_t px[4] = {c.R8(), c.G8(), c.B8(), c.A8()};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

void Image::Blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= width_) continue;
            const uint8_t* s = &src.pixels_[(static_cast<size_t>(y) * src.width_ + x) * 4];
            uint8_t* d = &pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4];
            float sa = s[3] / 255.0f;
            // Clear source pixels change nothing, and skipping them keeps oa above 0 for the
            // division below.
            if (sa <= 0) continue;
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) {
                // Weights both colours by alpha, then divides by the result's alpha to get back to
                // straight colour. White at alpha 128 over opaque black gives 128 with alpha 255.
                float v = (s[k] * sa + d[k] * da * (1 - sa)) / oa;
                d[k] = static_cast<uint8_t>(std::min(255.0f, v + 0.5f));
            }
            d[3] = static_cast<uint8_t>(std::min(255.0f, oa * 255.0f + 0.5f));
        }
    }
}

bool Image::SavePNG(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot save an empty picture to '" + path + "'";
        return false;
    }
    // The surface borrows pixels_ without copying, so freeing it leaves the picture intact. The
    // cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

std::optional<Image> Image::LoadPNG(const std::string& path, std::string* error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        if (error) *error = "cannot read '" + path + "': " + IMG_GetError();
        return std::nullopt;
    }
    // Gives one known layout whatever the file held, such as palette or RGB without alpha.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        if (error) *error = "cannot convert '" + path + "': " + SDL_GetError();
        return std::nullopt;
    }
    Image img(s->w, s->h);
    // Rows are copied one at a time because a surface's pitch may be wider than w * 4 bytes.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.data() + static_cast<size_t>(y) * s->w * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace engine
