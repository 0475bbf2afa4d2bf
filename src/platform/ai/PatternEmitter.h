#pragma once
// A data-driven bullet-pattern emitter: a sequence of pattern shots (fan, ring, spiral, wave), each
// fired in bursts of volleys, with bullets taken from the object pool. The emitter only places and
// turns the bullets; the bullet template's own components fly them, configured through onBullet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Resources.h"

namespace engine {

enum class PatternKind { Fan, Ring, Spiral, Wave };

struct PatternShot {
    PatternKind kind = PatternKind::Fan;
    const EntityTemplate* bullet = nullptr;
    int count = 1;                // bullets per volley (spiral: arms)
    float spreadDeg = 30;         // fan and wave: the arc the volley covers
    float angleDeg = 0;           // offset from the emitter's facing or from the aim
    float turnSpeedDeg = 90;      // spiral: degrees per second the arms turn
    float waveAmplitudeDeg = 30;  // wave: the volley sweeps +- this much...
    float waveFrequency = 1;      // ...this many times a second
    float speed = 5;              // handed to onBullet
    int shotsPerBurst = 1;        // volleys per burst
    float shotInterval = 0.1f;    // seconds between the volleys of a burst
    int burstCount = 1;           // 0: bursts repeat until the emitter is stopped
    float burstInterval = 0.5f;   // seconds from the last volley of a burst to the next burst
    float waitAfter = 0;          // seconds before the next shot of the sequence
    bool aimAtTarget = false;     // centre on the emitter's target instead of its facing
    Vector2 muzzleOffset{};       // spawn point in the emitter's local frame
};

// What onBullet is told about each bullet.
struct PatternBullet {
    Vector2 direction;  // unit vector of flight
    float angleDeg;     // the same as an angle about the view axis
    float speed;
    int shotIndex;  // which entry of the sequence
    int volley;     // volleys fired by this shot so far (0 for the first)
    int index;      // within the volley
};

class PatternEmitter : public Component {
public:
    std::vector<PatternShot> shots;
    bool loop = true;  // start the sequence again after its last shot
    // Who the aimed shots point at: an entity, or the first active entity with this tag.
    EntityRef aimTarget;
    std::string aimTag;
    // Bullets become children of this entity (none: scene roots).
    EntityRef bulletParent;
    std::function<void(Entity& bullet, const PatternBullet& info)> onBullet;

    // Gives every shot of the sequence the same bullet template.
    void SetBulletTemplate(const EntityTemplate* tpl);
    // Starts the sequence from its first shot after delay seconds of scaled time; a running pattern
    // starts over. A sequence that could fire endlessly without time passing is refused with a log line.
    bool StartPattern(float delay = 0);
    void StopPattern();
    bool isRunning() const { return running_; }
    int bulletsFired() const { return bulletsFired_; }

    // The angles of one volley (degrees about the view axis) for a shot, facing baseDeg, at t seconds
    // into the shot; mirror -1 flips the offsets for an emitter facing the other way.
    static void VolleyAngles(const PatternShot& shot, float baseDeg, float t, float mirror,
                             std::vector<float>& out);

    void Update() override;
    void OnDisable() override { StopPattern(); }

private:
    bool Validate() const;
    void FireVolley();
    void Advance();
    Entity* FindTarget();

    bool running_ = false;
    uint32_t generation_ = 0;  // bumped by every start and stop
    float clock_ = 0;          // scaled seconds since StartPattern
    float nextAt_ = 0;         // clock time of the next volley
    float shotStart_ = 0;      // clock time the current shot began (spiral and wave phase)
    size_t shotIndex_ = 0;
    int volley_ = 0;  // within the burst
    int burst_ = 0;
    int volleysOfShot_ = 0;
    int bulletsFired_ = 0;
    bool warnedNoTemplate_ = false;
    std::vector<float> angles_;  // reused per volley
};

// Turns an entity about the view axis so that its right axis points at target (plus an offset).
void LookAt2D(Transform& t, Vector2 target, float offsetDeg = 0);

}  // namespace engine
