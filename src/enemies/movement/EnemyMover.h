#pragma once
// What the character's hits do to an enemy's movement, whichever mover it has: the freeze shot stops it,
// the ice shot slows it, a zap (IMoving::FreezeFor) stops it for the given time. Each reaction restores
// the mover's own speed when it ends (SpeedReaction). The enemy's damage intake tells every mover on
// its entity and needs to know none of them.
#include "core/GameInterfaces.h"

class EnemyMover : public IMoving {
public:
    // A freeze-shot hit.
    virtual void FreezeShotActive() = 0;
    // An ice-shot hit.
    virtual void IceShotsActive() = 0;
};
