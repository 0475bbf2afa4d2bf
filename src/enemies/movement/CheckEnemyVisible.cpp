#include "enemies/movement/CheckEnemyVisible.h"

#include "platform/Entity.h"
#include "platform/ai/PatternEmitter.h"
#include <algorithm>
#include <cmath>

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
    if (!cam) cam = engine::Camera::main();
    Vector3 target = enemy->transform().position();
    if (cam && ERenderer && rend) {
        if (cam->camera2D().Sees(ERenderer->bounds())) {
            rend->SetAlpha(0);
        } else {
            rend->SetAlpha(1);
            const engine::Rect view = cam->camera2D().worldRect();
            const Vector2 mid = view.center();
            const Vector2 dir{target.x - mid.x, target.y - mid.y};
            const float hx = std::max(0.0f, view.width / 2 - edgeInset), hy = std::max(0.0f, view.height / 2 - edgeInset);
            const float sx = std::fabs(dir.x) > 1e-6f ? hx / std::fabs(dir.x) : 1e9f;
            const float sy = std::fabs(dir.y) > 1e-6f ? hy / std::fabs(dir.y) : 1e9f;
            const float k = std::min(sx, sy);
            if (k < 1e8f) transform()->SetPosition({mid.x + dir.x * k, mid.y + dir.y * k, 0});
        }
    }
    engine::LookAt2D(*transform(), target);
    Vector3 s = transform()->localScale();
    if (enemy->transform().localScale().x != -1)
        transform()->SetLocalScale(localScaleTemp);
    else
        transform()->SetLocalScale({-localScaleTemp.x, s.y, s.z});
}
