#pragma once
// The reel window's clip: the opening graphic sits on the window and limits drawing to its rectangle,
// the closing one is the window's last child and lifts the limit, so the strip between them scrolls
// inside the window only. Neither draws anything or catches touches.
#include "platform/ui/Graphic.h"

class ReelClip final : public engine::Graphic {
public:
    ReelClip() { raycastTarget = false; }
    void Draw(engine::UiDrawContext& ctx, float groupAlpha) override;
};

class ReelClipEnd final : public engine::Graphic {
public:
    ReelClipEnd() { raycastTarget = false; }
    void Draw(engine::UiDrawContext& ctx, float groupAlpha) override;
};
