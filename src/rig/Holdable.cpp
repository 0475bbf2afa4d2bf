/*
 * Takes the weapon from the same entity when none was assigned beforehand.
 */
#include "rig/Holdable.h"

#include "platform/Entity.h"
#include "player/Weapon.h"

void Holdable::Awake() {
    if (!weapon) weapon = entity()->GetComponent<Weapon>();
}
