#pragma once
// A CPU picture: RGBA8 with straight (not premultiplied) alpha, rows from the top. What the painter
// produces, what textures upload and what screenshots capture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // width * height * 4 bytes, R G B A per pixel.
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    // x from the left, y from the top; outside the picture reads as clear and writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    // Straight-alpha "over" of another image placed with its top-left at (x, y).
    void Blit(const Image& src, int x, int y);

    bool SavePNG(const std::string& path, std::string* error = nullptr) const;
    static std::optional<Image> LoadPNG(const std::string& path, std::string* error = nullptr);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
