/*
 * Plays a list of bullet patterns against a clock of scaled time. StartPattern checks the list and
 * resets the counters; Update then fires each volley that has fallen due and lets Advance work out
 * the next due time, burst and shot. FireVolley finds the facing or aim, has VolleyAngles fill the
 * shared angle buffer and takes one bullet from the pool per angle. Since onBullet may stop or
 * restart the emitter, generation_ is compared after each callback before the old sequence goes
 * on.
 */
#include "platform/ai/PatternEmitter.h"

#include <cmath>

#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {
namespace {
// Safety net for fields edited while running: never loop a frame away.
constexpr int kMaxVolleysPerFrame = 1000;

float AngleOf(Vector2 v) {
    return std::atan2(v.y, v.x) * Mathf::Rad2Deg;
}

// Scaled seconds one pass over a shot takes, and whether it ever ends.
float ShotDuration(const PatternShot& s, bool& endless) {
    const int volleys = std::max(1, s.shotsPerBurst);
    const float burst = static_cast<float>(volleys - 1) * std::max(0.0f, s.shotInterval);
    endless = s.burstCount <= 0;
    // An endless shot has no total, so the time of one round is returned; zero means its bursts
    // would repeat with no time passing.
    if (endless) return burst + std::max(0.0f, s.burstInterval);
    const int bursts = s.burstCount;
    // Three volleys 0.1 s apart, in two bursts 0.5 s apart, with a waitAfter of 1 take 2 * 0.2 +
    // 0.5 + 1 = 1.9 s.
    return static_cast<float>(bursts) * burst +
           static_cast<float>(bursts - 1) * std::max(0.0f, s.burstInterval) + std::max(0.0f, s.waitAfter);
}
}  // namespace

void LookAt2D(Transform& t, Vector2 target, float offsetDeg) {
    const Vector2 d = target - Vector2(t.position());
    if (d.sqrMagnitude() < 1e-12f) return;  // on the target: any facing is as good, keep the current one
    // The whole rotation is replaced by a turn about z. For a target straight up, an offset of -90
    // gives 90 - 90 = 0 degrees.
    t.SetRotation(Quaternion::Euler(0, 0, AngleOf(d) + offsetDeg));
}

void PatternEmitter::SetBulletTemplate(const EntityTemplate* tpl) {
    // Only shots already in the list are changed. Clearing the flag below lets a missing template
    // be reported once more.
    for (PatternShot& s : shots) s.bullet = tpl;
    warnedNoTemplate_ = false;
}

bool PatternEmitter::Validate() const {
    if (shots.empty()) {
        Debug::LogWarningf("{}: no pattern shots to fire", DescribeComponent(this));
        return false;
    }
    float total = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
        const PatternShot& s = shots[i];
        if (s.count < 1) {
            Debug::LogErrorf("{}: pattern shot {} fires {} bullets; it needs at least 1",
                             DescribeComponent(this), i, s.count);
            return false;
        }
        bool endless = false;
        const float d = ShotDuration(s, endless);
        if (endless && d <= 0) {
            Debug::LogErrorf("{}: pattern shot {} repeats its bursts with no time between them",
                             DescribeComponent(this), i);
            return false;
        }
        total += d;
    }
    // A sequence that runs once may take no time, since it ends by itself; a looping one would
    // stay due for ever.
    if (loop && total <= 0) {
        Debug::LogErrorf("{}: the looping pattern sequence takes no time", DescribeComponent(this));
        return false;
    }
    return true;
}

bool PatternEmitter::StartPattern(float delay) {
    if (!Validate()) {
        // A refused start also ends a pattern that was running.
        running_ = false;
        return false;
    }
    running_ = true;
    ++generation_;
    clock_ = 0;
    nextAt_ = std::max(0.0f, delay);
    shotStart_ = nextAt_;
    shotIndex_ = 0;
    volley_ = burst_ = volleysOfShot_ = 0;
    return true;
}

void PatternEmitter::StopPattern() {
    running_ = false;
    ++generation_;
}

void PatternEmitter::Update() {
    if (!running_) return;
    // If the clock goes from 0.05 to 0.35 and volleys are due at 0.1, 0.2 and 0.3, all three fire
    // in this frame.
    clock_ += Time::deltaTime;
    // Volleys fall due at exact times, so a long frame catches up instead of slowing the pattern.
    for (int n = 0; running_ && clock_ + 1e-6f >= nextAt_ && n < kMaxVolleysPerFrame; ++n) {
        const uint32_t gen = generation_;
        FireVolley();
        if (gen != generation_) break;  // onBullet stopped or restarted the pattern
        Advance();
    }
}

void PatternEmitter::Advance() {
    // The callback may have shortened the list since the volley was fired.
    if (shotIndex_ >= shots.size()) {
        running_ = false;
        return;
    }
    const PatternShot& s = shots[shotIndex_];
    ++volleysOfShot_;
    if (++volley_ < std::max(1, s.shotsPerBurst)) {
        // Added to the due time, not to the clock, so the lateness of single frames does not build
        // up.
        nextAt_ += std::max(0.0f, s.shotInterval);
        return;
    }
    volley_ = 0;
    // With shotsPerBurst 3 and burstCount 2, this line is reached after volleys 3 and 6, and only
    // the sixth moves on to the next shot.
    if (s.burstCount <= 0 || ++burst_ < s.burstCount) {
        nextAt_ += std::max(0.0f, s.burstInterval);
        return;
    }
    burst_ = 0;
    volleysOfShot_ = 0;
    nextAt_ += std::max(0.0f, s.waitAfter);
    if (++shotIndex_ >= shots.size()) {
        if (!loop) {
            running_ = false;
            return;
        }
        shotIndex_ = 0;
    }
    shotStart_ = nextAt_;
}

Entity* PatternEmitter::FindTarget() {
    if (Entity* e = aimTarget.get())
        if (e->activeInHierarchy()) return e;
    if (aimTag.empty() || !scene()) return nullptr;
    Entity* e = scene()->FindWithTag(aimTag);
    // Kept, so later volleys skip the tag search while this entity stays active.
    if (e) aimTarget = e->ref();
    return e;
}

void PatternEmitter::VolleyAngles(const PatternShot& s, float base, float t, float mirror,
                                  std::vector<float>& out) {
    out.clear();
    const int n = std::max(1, s.count);
    auto fan = [&](float centre, float spread) {
        // One bullet goes down the centre, which also avoids dividing by n - 1 = 0.
        if (n == 1) {
            out.push_back(centre);
            return;
        }
        // Five bullets over 30 degrees are 7.5 apart, at -15, -7.5, 0, 7.5 and 15 from the centre.
        const float step = spread / static_cast<float>(n - 1);
        for (int i = 0; i < n; ++i)
            out.push_back(centre + mirror * (-spread * 0.5f + step * static_cast<float>(i)));
    };
    const float centre = base + mirror * s.angleDeg;
    switch (s.kind) {
        case PatternKind::Fan:
            fan(centre, s.spreadDeg);
            break;
        case PatternKind::Ring:
            // Divided by n, not n - 1, because 360 degrees would repeat the first bullet: four
            // give 0, 90, 180 and 270.
            for (int i = 0; i < n; ++i) out.push_back(centre + mirror * 360.0f * static_cast<float>(i) / n);
            break;
        case PatternKind::Spiral: {
            const float turn = s.turnSpeedDeg * t;
            for (int i = 0; i < n; ++i)
                out.push_back(centre + mirror * (turn + 360.0f * static_cast<float>(i) / n));
            break;
        }
        case PatternKind::Wave: {
            // An amplitude of 30 at frequency 1 swings to +30 at t = 0.25 and to -30 at t = 0.75.
            const float sweep = s.waveAmplitudeDeg * std::sin(2.0f * Mathf::PI * s.waveFrequency * t);
            fan(centre + mirror * sweep, s.spreadDeg);
            break;
        }
    }
}

void PatternEmitter::FireVolley() {
    if (shotIndex_ >= shots.size()) return;
    const PatternShot& s = shots[shotIndex_];
    if (!s.bullet) {
        if (!warnedNoTemplate_) {
            Debug::LogWarningf("{}: pattern shot {} has no bullet template", DescribeComponent(this),
                               shotIndex_);
            warnedNoTemplate_ = true;
        }
        // Update still advances the sequence, so the later shots keep their times.
        return;
    }
    Transform& tr = *transform();
    const Matrix4& m = tr.localToWorldMatrix();
    const Vector3 muzzle = tr.TransformPoint(Vector3(s.muzzleOffset));
    // A mirrored emitter (negative scale on one axis) turns its offsets the other way.
    const float det = m.m[0] * m.m[5] - m.m[4] * m.m[1];
    // A scale of (-1, 1) makes the determinant negative; (-1, -1) is only a half turn and keeps it
    // positive.
    const float mirror = det < 0 ? -1.0f : 1.0f;
    float base = AngleOf(Vector2(tr.TransformVector({1, 0, 0})));
    if (s.aimAtTarget)
        if (Entity* target = FindTarget()) {
            const Vector2 d = Vector2(target->transform().position()) - Vector2(muzzle);
            if (d.sqrMagnitude() > 1e-12f) base = AngleOf(d);
        }
    // Takes the due time, not the clock, so a volley fired late still gets its planned angles.
    VolleyAngles(s, base, nextAt_ - shotStart_, mirror, angles_);

    Transform* parent = nullptr;
    if (Entity* p = bulletParent.get()) parent = &p->transform();
    ObjectPool& pool = ObjectPool::Of(*scene());
    const uint32_t gen = generation_;
    // Copies: onBullet may edit the shot list.
    const EntityTemplate* tpl = s.bullet;
    const float speed = s.speed;
    const int shot = static_cast<int>(shotIndex_);
    for (size_t i = 0; i < angles_.size(); ++i) {
        const float a = angles_[i];
        Entity* b = pool.Take(tpl, muzzle, Quaternion::Euler(0, 0, a), parent);
        if (!b) continue;
        ++bulletsFired_;
        if (onBullet) {
            const float r = a * Mathf::Deg2Rad;
            PatternBullet info{{std::cos(r), std::sin(r)}, a, speed, shot, volleysOfShot_,
                               static_cast<int>(i)};
            onBullet(*b, info);
        }
        // The callback may have stopped, restarted or switched off the emitter.
        if (gen != generation_ || !isActiveAndEnabled()) return;
    }
}

}  // namespace engine
