#pragma once
// A picture that can be drawn: the CPU pixels plus a lazily made copy on the renderer that draws it.
// Shared by everything that shows it (sprites, puppets, UI images); the renderer uploads on first use
// and again after EditImage(), or when a different renderer (a recreated window) draws it.
//
// A painted picture may come without its pixels yet: its size is known, and its source paints them in
// slices (a few rows at a time) from the picture queue, or all at once when someone first needs them
// (a draw, a read of image()). A run that never draws a picture never pays for painting it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/Image.h"

struct SDL_Texture;

namespace engine {

class Renderer;

// Makes a picture's pixels in steps.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Paints the next slice into `into` (width x height, made by the texture); true when it is complete.
    virtual bool PaintSlice(Image& into) = 0;
    // About how much work the next slice is (supersampled pixels), to plan a frame's painting.
    virtual size_t NextSliceWork() const = 0;
};

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    // A picture of this size whose pixels `source` paints when they are first needed.
    Texture(int width, int height, std::string name, std::unique_ptr<PictureSource> source);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Image image, std::string name = {}) {
        return std::make_shared<Texture>(std::move(image), std::move(name));
    }

    int width() const { return source_ ? width_ : image_.width(); }
    int height() const { return source_ ? height_ : image_.height(); }
    Vector2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    const std::string& name() const { return name_; }
    // The pixels, painted first if they are still to come.
    const Image& image() const {
        if (source_) const_cast<Texture*>(this)->FinishPainting();
        return image_;
    }
    // For changing the pixels; the next draw uploads them again.
    Image& EditImage() {
        if (source_) FinishPainting();
        ++version_;
        return image_;
    }
    void ReplaceImage(Image image) {
        source_.reset();
        image_ = std::move(image);
        ++version_;
    }
    // Pixels still to be painted.
    bool pending() const { return source_ != nullptr; }
    // Paints one more slice; true when the picture is complete.
    bool PaintSlice();
    size_t NextSliceWork() const { return source_ ? source_->NextSliceWork() : 0; }
    void FinishPainting();

    // Bilinear filtering (default) or nearest, for pixel-exact drawing.
    bool smooth = true;

private:
    friend class Renderer;
    Image image_;
    std::string name_;
    std::unique_ptr<PictureSource> source_;
    int width_ = 0, height_ = 0;  // while the pixels are to come
    uint32_t version_ = 1;
    // The renderer-side copy: valid only while the renderer with this serial lives.
    SDL_Texture* gpu_ = nullptr;
    uint64_t gpuSerial_ = 0;
    uint32_t gpuVersion_ = 0;
    int gpuWidth_ = 0, gpuHeight_ = 0;
};

// The pictures waiting for their pixels, oldest first: painted a slice at a time between frames so
// that no frame paints more than its budget, and so that most are ready before they are first drawn.
class PictureQueue {
public:
    static void Add(const std::shared_ptr<Texture>& tex);
    // Paints slices while another is likely to end within `budgetMs` (at least one) or until nothing
    // waits; true when none is left.
    static bool PaintFor(double budgetMs);
    // One slice of the oldest waiting picture; false when nothing waits.
    static bool PaintOne();
    // The work of that slice (0 when nothing waits).
    static size_t NextWork();
    static bool empty();
    static void Clear();  // tests

private:
    static std::deque<std::weak_ptr<Texture>>& queue();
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
