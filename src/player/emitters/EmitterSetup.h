#pragma once
// The parts of the shot emitters the character template does not lay out itself: the second barrel,
// the cross shot's four aim points, the flame's trigger and look, the gun's picture and the held gun's
// test bullet. Call once the attack's emitter and gun references are set.
class PlayerAttack;
class Flamethrower;

namespace EmitterSetup {

constexpr float kFlameLength = 3.5f;
constexpr float kFlameWidth = 1.0f;

void ConfigureShotEmitters(PlayerAttack& attack, int gunId);
// The flame's own kinematic body, trigger box along its +x and fire particles.
void BuildFlame(Flamethrower& flame);

}  // namespace EmitterSetup
