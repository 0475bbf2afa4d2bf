/*
 * Each frame shows or hides the arrow by whether the camera sees the enemy's bounds, places it at
 * the view's edge and turns it to the enemy. EdgePlace does the geometry without touching any
 * member: it works in world units and goes through screen space only to avoid the heads-up areas.
 */
#include "enemies/movement/CheckEnemyVisible.h"

#include "platform/Entity.h"
#include "platform/ai/PatternEmitter.h"
#include <algorithm>
#include <cmath>

#include "core/RunContext.h"
#include "core/ScreenKeepOut.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldRenderer.h"
#include "player/Player.h"

using engine::Vector2;
using engine::Vector3;

void CheckEnemyVisible::Start() {
    cam = engine::Camera::main();
    if (engine::Entity* enemy = entity()->parentEntity())
        if (!ERenderer) ERenderer = enemy->GetComponent<engine::WorldRenderer>();
    if (!rend) rend = entity()->GetComponent<engine::WorldRenderer>();
    player = Player::Instance;
    localScaleTemp = transform()->localScale();
}

void CheckEnemyVisible::Update() {
    engine::Entity* enemy = entity()->parentEntity();
    if (!enemy) return;
    // Looks the camera up again when Start found none.
    if (!cam) cam = engine::Camera::main();
    Vector3 target = enemy->transform().position();
    if (cam && ERenderer && rend) {
        if (cam->camera2D().Sees(ERenderer->bounds())) {
            rend->SetAlpha(0);
        } else {
            rend->SetAlpha(1);
            const RunContext* run = RunContext::Find(scene());
            const Vector2 at =
                EdgePlace(cam->camera2D(), {target.x, target.y}, edgeInset, run ? &run->hudKeepOut : nullptr);
            transform()->SetPosition({at.x, at.y, 0});
        }
    }
    engine::LookAt2D(*transform(), target);
    Vector3 s = transform()->localScale();
    // The arrow is a child, so an enemy mirrored with x scale -1 mirrors it too; negating its own
    // x cancels that.
    if (enemy->transform().localScale().x != -1)
        transform()->SetLocalScale(localScaleTemp);
    else
        transform()->SetLocalScale({-localScaleTemp.x, s.y, s.z});
}

Vector2 CheckEnemyVisible::EdgePlace(const engine::Camera2D& cam, Vector2 target, float edgeInset,
                                     const ScreenKeepOut* keepOut) {
    const engine::Rect view = cam.worldRect();
    const Vector2 mid = view.center();
    const Vector2 dir = target - mid;
    // Clamped at 0, so an inset larger than half the view puts the arrow on the centre line
    // instead of across it.
    const float hx = std::max(0.0f, view.width / 2 - edgeInset), hy = std::max(0.0f, view.height / 2 - edgeInset);
    const float sx = std::fabs(dir.x) > 1e-6f ? hx / std::fabs(dir.x) : 1e9f;
    const float sy = std::fabs(dir.y) > 1e-6f ? hy / std::fabs(dir.y) : 1e9f;
    // The smaller factor belongs to the edge the line meets first. With hx = 7.5, hy = 4 and dir =
    // (15, 2), the factors are 0.5 and 2, so the arrow stands at mid + (7.5, 1).
    const float k = std::min(sx, sy);
    // Both factors are the 1e9 placeholder when the target is on the view's centre, which leaves
    // no direction to follow.
    if (k >= 1e8f) return mid;
    const Vector2 edge = mid + dir * k;
    if (!keepOut || keepOut->rects.empty()) return edge;
    const Vector3 s = cam.WorldToScreenPoint({edge.x, edge.y, 0});
    const Vector3 m = cam.WorldToScreenPoint({mid.x, mid.y, 0});
    // The inset is scaled to pixels because SlideClear gets its points in screen coordinates here.
    const Vector2 clear = keepOut->SlideClear({s.x, s.y}, {m.x, m.y}, edgeInset * cam.pixelsPerUnit());
    const Vector3 w = cam.ScreenToWorldPoint({clear.x, clear.y, s.z});
    return {w.x, w.y};
}
