#pragma once
// A picture by resource name: the one the content code registered under that name, or, the first time
// it is asked for, one painted by `paint` and registered for later callers.
#include "platform/Resources.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace engine {

template <typename Paint>
Sprite PaintedPicture(const char* name, int w, int h, Paint paint) {
    if (auto tex = Resources::Get<Texture>(name)) return Sprite(tex);
    Painter p(w, h);
    paint(p);
    auto tex = p.ToTexture(name);
    Resources::Register<Texture>(name, tex);
    return Sprite(tex);
}

}  // namespace engine
