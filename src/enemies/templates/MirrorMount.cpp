/*
 * Polls the sign of the visual's x scale each frame, but rewrites the transform only on a change
 * of side or on enabling.
 */
#include "enemies/templates/MirrorMount.h"

#include "platform/Transform.h"

void MirrorMount::Apply(bool force) {
    engine::Entity* v = visual.get();
    const bool left = v && v->transform().localScale().x < 0;
    if (!force && left == left_) return;
    left_ = left;
    transform()->SetLocalPosition({left ? -baseLocal.x : baseLocal.x, baseLocal.y, 0});
    // Facing left, 6 degrees becomes 174 and -6 becomes 186.
    if (mirrorAngle) transform()->SetLocalEulerAngles({0, 0, left ? 180 - baseAngle : baseAngle});
}
