/*
 * Flies an enemy with position tweens timed by an endless routine, while FixedUpdate separately
 * checks contact damage. Each round of DetectTowardPlayer draws fresh waypoints, makes the hops,
 * then launches one dive at the character's position at that moment, without following it
 * afterwards. MoveTo records the tween ids so that OnDisable can cancel the motion.
 */
#include "enemies/movement/FlyTowardPlayer.h"

#include "core/GameManager.h"
#include "enemies/movement/ContactDamage.h"
#include "enemies/movement/WaypointPath.h"
#include "platform/Entity.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/Collider2D.h"
#include "player/Player.h"

using engine::Vector3;

void FlyTowardPlayer::GeneratePos() {
    posList1.clear();
    WaypointPath::Generate(posList1, transform()->position(), MinRandom, MaxRandom);
}

void FlyTowardPlayer::Awake() {
    GeneratePos();
    gameManager = GameManager::Instance;
}

void FlyTowardPlayer::Start() {
    collider = entity()->GetComponent<engine::Collider2D>();
    _lastPosition = transform()->position() - transform()->up();
    player = Player::Instance;
    StartRoutine(DetectTowardPlayer());
}

// On the first enable started() is still false and Start launches the flight; without the test two
// routines would steer at once.
void FlyTowardPlayer::OnEnable() {
    // Taken again from a pool: its first frame does not run again, so the flight starts here.
    if (started()) StartRoutine(DetectTowardPlayer());
}

void FlyTowardPlayer::OnDisable() {
    KillMoves();
}

void FlyTowardPlayer::FixedUpdate() {
    Vector3 pos = transform()->position();
    ContactDamage::Check(*this, pos + Vector3{0, kContactLift, 0}, pos - _lastPosition, kContactDistance,
                         ScanRadius, playerLayer, true, TimeDealDamageRate, nextTimeDealDamage);
}

void FlyTowardPlayer::TryDoDamage(const engine::RaycastHit2D& hit) {
    ContactDamage::Try(*this, hit, true, TimeDealDamageRate, nextTimeDealDamage);
}

engine::Routine FlyTowardPlayer::DetectTowardPlayer() {
    while (true) {
        // Drawn around wherever the last dive has brought it, so the hopping area travels with the
        // diver.
        GeneratePos();
        co_await engine::WaitSeconds(kPickWait);
        for (int hop = 0; hop < kHops; ++hop) {
            // The upper end is left out of the pick, so the last waypoint is never flown to.
            int i = engine::Random::Range(0, static_cast<int>(posList1.size()) - 1);
            MoveTo(posList1[static_cast<size_t>(i)], kHopSeconds);
            co_await engine::WaitSeconds(kHopSeconds);
        }
        co_await engine::WaitSeconds(kPauseSeconds);
        Player* p = player ? player : Player::Instance;
        if (p) {
            Vector3 at = p->transform()->position();
            MoveTo(at, kDiveSeconds);
            // The 1.5 s dive outlasts the 1 s wait, and the next hop overwrites hopTween_; the
            // separate id lets KillMoves still reach the dive.
            diveTween_ = hopTween_;
        }
        co_await engine::WaitSeconds(kDiveWait);
    }
}

void FlyTowardPlayer::MoveTo(Vector3 to, float seconds) {
    engine::Tween* t = engine::TweenPosition(*transform(), to, seconds);
    t->SetClock(engine::TweenClock::Physics);
    hopTween_ = t->id();
}

// Ids are not cleared when a tween ends, and both are equal just after a dive starts, so Kill can
// be given a finished or repeated id; 0 means none was started.
void FlyTowardPlayer::KillMoves() {
    if (!scene()) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(*scene());
    if (hopTween_) tweens.Kill(hopTween_);
    if (diveTween_) tweens.Kill(diveTween_);
    hopTween_ = diveTween_ = 0;
}
