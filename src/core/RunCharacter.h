#pragma once
// What the run controller needs of the character: loading the run record into it at map start, the
// health and perk hooks of the win path, and the attack's shot pause and last target. The character's
// body implements it; tests use a small stand-in. Kept to the calls the controller makes so the two
// sides can change independently.
#include "core/PlayerData.h"

namespace engine {
class Entity;
}

class IRunCharacter {
public:
    virtual ~IRunCharacter() = default;

    virtual engine::Entity* CharacterEntity() = 0;

    // Maximum health (the record's playerHealth) and current health.
    virtual float MaxHealth() const = 0;
    virtual void SetMaxHealth(float hp) = 0;
    virtual void SetCurrentHealth(float hp) = 0;
    // canGrabWall, the perk flags and the perk counters, copied by name from the run record.
    virtual void CopyPerks(const PlayerInfo& record) = 0;

    virtual void SetHPNextLv() = 0;  // health at map start, 0.1 s in
    virtual void BandAidBuff() = 0;  // map cleared
    virtual void savePerk() = 0;     // its state into the run record before the next map

    // The attack.
    virtual void StopShoot() = 0;
    virtual void SetDelayShotTime(float seconds) = 0;
    virtual engine::Entity* LastTarget() const = 0;
};
