#pragma once
// The program's icon for the desktop (256 px, freedesktop's hicolor size), painted like the rest of the
// game's art: a falling shard over a night-blue tile.
#include <string>

#include "platform/render/Image.h"

namespace GameIcon {

constexpr int kSize = 256;

engine::Image Paint(int size = kSize);
// Writes the icon as a PNG; false with the reason in error.
bool Write(const std::string& path, std::string* error = nullptr);

}  // namespace GameIcon
