/*
 * Forwards static calls to the physics world of the active scene and holds the settings shared by
 * all worlds. Each query asks ActiveWorld for the world, which is looked up once per scene and
 * then cached, and passes its arguments on unchanged. Without an active scene a query gives an
 * empty hit, nullptr, false or 0 instead of failing. The layer matrix is kept symmetric by
 * IgnoreLayerCollision, and a version number tells readers when it changed.
 */
#include "platform/physics/Physics2D.h"

#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
// The active scene's world, so that the static queries skip the service lookup.
Scene* g_cachedScene = nullptr;
// Not owned. It is set and cleared together with g_cachedScene, and ForgetWorld has to run before
// a cached world is freed, or the next query would use a dangling pointer.
PhysicsWorld* g_cachedWorld = nullptr;
}  // namespace

bool Physics2D::queriesHitTriggers = true;
bool Physics2D::queriesStartInColliders = true;
int Physics2D::velocityIterations = 8;
int Physics2D::positionIterations = 3;
bool Physics2D::continuousCollision = true;
Vector2 Physics2D::defaultGravity{0.0f, -9.81f};
// Row a holds one bit per layer b, set while the two collide. LayersCollide reads a single row, so
// bit b of row a and bit a of row b must stay equal.
uint32_t Physics2D::layerMatrix_[32] = {
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
// Grows with each change of the matrix, so a copy of the number shows whether anything derived
// from the matrix is stale.
uint32_t Physics2D::layerMatrixVersion_ = 1;

// Ignoring layers 3 and 5 clears bit 5 of row 3 (0xFFFFFFDF) and bit 3 of row 5 (0xFFFFFFF7).
// Out-of-range layers are refused, since they would index past the table and shift too far.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogWarningf("Physics2D.IgnoreLayerCollision: layers {} and {} must be in 0..31", a, b);
        return;
    }
    // Both rows are kept so that a call that changes nothing leaves the version alone. With a
    // equal to b both entries are the same row, which works too.
    uint32_t before[2] = {layerMatrix_[a], layerMatrix_[b]};
    if (ignore) {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    } else {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    }
    if (before[0] != layerMatrix_[a] || before[1] != layerMatrix_[b]) ++layerMatrixVersion_;
}

// Out-of-range layers wrap here instead of warning: 33 is read as layer 1.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

// A row with every bit set comes back as -1.
int Physics2D::GetLayerCollisionMask(int layer) { return static_cast<int>(layerMatrix_[layer & 31]); }

// The values repeat the initialisers at the top and must be changed together with them. Only the
// default gravity is reset; no existing world is touched.
void Physics2D::ResetSettings() {
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    velocityIterations = 8;
    positionIterations = 3;
    continuousCollision = true;
    defaultGravity = {0.0f, -9.81f};
    for (uint32_t& row : layerMatrix_) row = 0xFFFFFFFFu;
    ++layerMatrixVersion_;
}

// Forgetting a world that is not cached leaves the cache alone.
void Physics2D::ForgetWorld(PhysicsWorld* w) {
    if (g_cachedWorld == w) {
        g_cachedWorld = nullptr;
        g_cachedScene = nullptr;
    }
}

PhysicsWorld* Physics2D::ActiveWorld() {
    Scene* s = SceneManager::Get().GetActiveScene();
    if (!s) return nullptr;
    // The null test matters after ForgetWorld: a new scene may get the address of the old one, and
    // comparing scenes alone would not notice.
    if (s != g_cachedScene || !g_cachedWorld) {
        g_cachedWorld = &PhysicsWorld::Of(*s);
        g_cachedScene = s;
    }
    return g_cachedWorld;
}

// Goes through the world of a, not the active one, so it also works for colliders of other scenes.
// Without a world the request is dropped.
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b) return;
    if (PhysicsWorld* w = a->world()) w->IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    if (!a || !b || !a->world()) return false;
    return a->world()->GetIgnoreCollision(a, b);
}

// Without an active scene this reads the default, while SetGravity does nothing and does not
// change that default.
Vector2 Physics2D::gravity() {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->gravity() : defaultGravity;
}

void Physics2D::SetGravity(Vector2 g) {
    if (PhysicsWorld* w = ActiveWorld()) w->SetGravity(g);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

RaycastHit2D Physics2D::Raycast(Vector2 o, Vector2 d, float dist, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->Raycast(o, d, dist, mask) : RaycastHit2D{};
}

bool Physics2D::RaycastAny(Vector2 o, Vector2 d, float dist, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->RaycastAny(o, d, dist, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 o, Vector2 d, float dist, int mask) {
    std::vector<RaycastHit2D> out;
    RaycastAll(o, d, out, dist, mask);
    return out;
}

int Physics2D::RaycastAll(Vector2 o, Vector2 d, std::vector<RaycastHit2D>& results, float dist, int mask) {
    // Cleared before the world is looked up, so a reused vector holds no old hits when there is no
    // scene.
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastAll(o, d, results, dist, mask) : 0;
}

// With no world the span is left as it was, so callers must go by the returned count and not by
// the contents.
int Physics2D::RaycastNonAlloc(Vector2 o, Vector2 d, std::span<RaycastHit2D> results, float dist, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastNonAlloc(o, d, results, dist, mask) : 0;
}

RaycastHit2D Physics2D::CircleCast(Vector2 o, float r, Vector2 d, float dist, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->CircleCast(o, r, d, dist, mask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 o, float r, Vector2 d, float dist, int mask) {
    std::vector<RaycastHit2D> out;
    CircleCastAll(o, r, d, out, dist, mask);
    return out;
}

int Physics2D::CircleCastAll(Vector2 o, float r, Vector2 d, std::vector<RaycastHit2D>& results, float dist,
                             int mask) {
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->CircleCastAll(o, r, d, results, dist, mask) : 0;
}

int Physics2D::CircleCastNonAlloc(Vector2 o, float r, Vector2 d, std::span<RaycastHit2D> results, float dist,
                                  int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->CircleCastNonAlloc(o, r, d, results, dist, mask) : 0;
}

RaycastHit2D Physics2D::BoxCast(Vector2 o, Vector2 size, float angle, Vector2 d, float dist, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->BoxCast(o, size, angle, d, dist, mask) : RaycastHit2D{};
}

int Physics2D::BoxCastAll(Vector2 o, Vector2 size, float angle, Vector2 d, std::vector<RaycastHit2D>& results,
                          float dist, int mask) {
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->BoxCastAll(o, size, angle, d, results, dist, mask) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vector2 p, float r, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapCircle(p, r, mask) : nullptr;
}

int Physics2D::OverlapCircleAll(Vector2 p, float r, std::vector<Collider2D*>& results, int mask) {
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapCircleAll(p, r, results, mask) : 0;
}

// As with the ray form, the returned count says how many entries of the span are valid; at 0 the
// old pointers may still be there.
int Physics2D::OverlapCircleNonAlloc(Vector2 p, float r, std::span<Collider2D*> results, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapCircleNonAlloc(p, r, results, mask) : 0;
}

Collider2D* Physics2D::OverlapBox(Vector2 p, Vector2 size, float angle, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBox(p, size, angle, mask) : nullptr;
}

int Physics2D::OverlapBoxAll(Vector2 p, Vector2 size, float angle, std::vector<Collider2D*>& results, int mask) {
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBoxAll(p, size, angle, results, mask) : 0;
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapPoint(p, mask) : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 p, std::vector<Collider2D*>& results, int mask) {
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapPointAll(p, results, mask) : 0;
}

}  // namespace engine
