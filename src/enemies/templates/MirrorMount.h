#pragma once
// Keeps a shooter or a muzzle on the side its walker faces: when the walker's visual turns round
// (its horizontal scale changes sign), the mount's local x and, for fixed muzzles, its angle are
// mirrored. The mount sits under the unmirrored root, so its rotation stays a plain angle the
// shooters can read and aim with.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

class MirrorMount : public engine::Component {
public:
    engine::EntityRef visual;        // the mirrored visual of the walker
    engine::Vector2 baseLocal;       // while facing right
    float baseAngle = 0;             // degrees, while facing right
    bool mirrorAngle = true;         // false for shooters that aim themselves

    bool facingLeft() const { return left_; }

    void OnEnable() override { Apply(true); }
    void Update() override { Apply(false); }

private:
    void Apply(bool force);
    bool left_ = false;
};
