/*
 * Lets collision and ray hit results hand out their entity's transform, null without one.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/Entity.h"

namespace engine {

Transform* Collision2D::transform() const { return entity ? &entity->transform() : nullptr; }
Transform* RaycastHit2D::transform() const { return entity ? &entity->transform() : nullptr; }

}  // namespace engine
