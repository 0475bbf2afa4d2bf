/*
 * Brackets the strip's drawing by pushing the window's current screen rectangle as a clip and
 * popping it afterwards.
 */
#include "perks/ReelClip.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

void ReelClip::Draw(engine::UiDrawContext& ctx, float) {
    if (engine::RectTransform* rt = rectTransform()) ctx.renderer->PushClip(rt->screenRect());
}

void ReelClipEnd::Draw(engine::UiDrawContext& ctx, float) {
    ctx.renderer->PopClip();
}
