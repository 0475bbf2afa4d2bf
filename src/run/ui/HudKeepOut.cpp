/*
 * Rebuilds the run context's list of covered screen rectangles from empty on every update, so a
 * part that was hidden or destroyed drops out without being removed by hand.
 */
#include "run/ui/HudKeepOut.h"

#include "core/RunContext.h"
#include "platform/ui/RectTransform.h"
#include "run/LevelSystem.h"

namespace {

void Add(std::vector<engine::Rect>& out, engine::Entity* e) {
    if (!e || !e->activeInHierarchy()) return;
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect r = rt->screenRect();
    // A part collapsed below 1 in width or height is left out.
    if (r.width >= 1 && r.height >= 1) out.push_back(r);
}

}  // namespace

void HudKeepOut::Update() {
    std::vector<engine::Rect>& rects = RunContext::Of(*scene()).hudKeepOut.rects;
    rects.clear();
    for (const engine::EntityRef& p : parts) Add(rects, p.get());
    // The experience bar lives on its own canvas, carried from map to map.
    if (LevelSystem* bar = LevelSystem::Instance) Add(rects, bar->entity()->FindChild("ExpBar"));
}
