#include "player/bullets/RecycleBullet.h"

#include "platform/ObjectPool.h"
#include "platform/Scene.h"

// The pattern emitter takes its bullets from the scene's pool.
void RecycleBullet::Start() { pool = &engine::ObjectPool::Of(*scene()); }
