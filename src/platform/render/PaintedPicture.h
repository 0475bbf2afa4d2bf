#pragma once
// A picture by resource name: the one the content code registered under that name, or, the first time
// it is asked for, one that `paint` paints when it is first needed (see Painter::Deferred) and that is
// registered for later callers. `paint` is kept and may run several times, once per band of rows, so it
// must capture by value.
#include <functional>

#include "platform/Resources.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace engine {

template <typename Paint>
Sprite PaintedPicture(const char* name, int w, int h, Paint paint) {
    if (auto tex = Resources::Get<Texture>(name)) return Sprite(tex);
    auto tex = Painter::Deferred(w, h, name, std::function<void(Painter&)>(std::move(paint)));
    Resources::Register<Texture>(name, tex);
    return Sprite(tex);
}

}  // namespace engine
