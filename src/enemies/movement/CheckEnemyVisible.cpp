#include "enemies/movement/CheckEnemyVisible.h"

#include "platform/Entity.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Physics2D.h"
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
            Vector3 from = cam->transform()->position();
            Vector2 dir{target.x - from.x, target.y - from.y};
            engine::RaycastHit2D hit =
                engine::Physics2D::Raycast(from, dir.normalized(), kEdgeRayLength, camLayer);
            if (hit) transform()->SetPosition({hit.point.x, hit.point.y, 0});
        }
    }
    engine::LookAt2D(*transform(), target);
    Vector3 s = transform()->localScale();
    if (enemy->transform().localScale().x != -1)
        transform()->SetLocalScale(localScaleTemp);
    else
        transform()->SetLocalScale({-localScaleTemp.x, s.y, s.z});
}
