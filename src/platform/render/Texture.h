#pragma once
// A picture that can be drawn: the CPU pixels plus a lazily made copy on the renderer that draws it.
// Shared by everything that shows it (sprites, puppets, UI images); the renderer uploads on first use
// and again after EditImage(), or when a different renderer (a recreated window) draws it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/Image.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Image image, std::string name = {}) {
        return std::make_shared<Texture>(std::move(image), std::move(name));
    }

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    Vector2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    // For changing the pixels; the next draw uploads them again.
    Image& EditImage() {
        ++version_;
        return image_;
    }
    void ReplaceImage(Image image) {
        image_ = std::move(image);
        ++version_;
    }

    // Bilinear filtering (default) or nearest, for pixel-exact drawing.
    bool smooth = true;

private:
    friend class Renderer;
    Image image_;
    std::string name_;
    uint32_t version_ = 1;
    // The renderer-side copy: valid only while the renderer with this serial lives.
    SDL_Texture* gpu_ = nullptr;
    uint64_t gpuSerial_ = 0;
    uint32_t gpuVersion_ = 0;
    int gpuWidth_ = 0, gpuHeight_ = 0;
};

// Part of a texture shown as one picture: the source rectangle (pixels, origin top-left as in the
// image; empty = the whole texture) and the pivot (0..1 from the bottom-left of the picture).
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect source{};
    Vector2 pivot{0.5f, 0.5f};
    // Texture pixels per world unit, for the default world size of a sprite renderer.
    float pixelsPerUnit = 100.0f;

    Sprite() = default;
    Sprite(std::shared_ptr<Texture> t, Rect src = {}, Vector2 pv = {0.5f, 0.5f}, float ppu = 100.0f)
        : texture(std::move(t)), source(src), pivot(pv), pixelsPerUnit(ppu) {}
    explicit operator bool() const { return texture != nullptr; }
    // The source rectangle with "empty" resolved to the whole texture.
    Rect pixelRect() const {
        if (!texture) return {};
        if (source.width > 0 && source.height > 0) return source;
        return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    Vector2 pixelSize() const {
        Rect r = pixelRect();
        return {r.width, r.height};
    }
};

}  // namespace engine
