#pragma once
// The character's shot templates, registered with the resources at start-up (before the hub is built,
// as the hub looks the chain bullet up when it is made):
//   "PBullet/BulletNormal<g>", "PBullet/BulletBounce<g>", "PBullet/BulletPiercing<g>" and
//   "FxCharacterBullet/Glow<g>" for gun ids g = 0, 1, 2; "PBullet/ChainBullet";
//   "PBullet/IceExplode" and "PBullet/BlastExplode" (death explosions); "PBullet/TestBullet" (Weapon).

namespace PlayerBulletTemplates {

// Layer of the character's shots: they never touch the character or each other.
constexpr int kPlayerBulletLayer = 10;
constexpr float kPlayerBulletLifetime = 3;  // seconds a missing shot flies before it goes back
constexpr float kBulletRadius = 0.12f;
constexpr float kScanRadius = 0.15f;
constexpr float kExplodeRadius = 1.6f;

constexpr const char* kTestBullet = "PBullet/TestBullet";
constexpr const char* kIceExplode = "PBullet/IceExplode";
constexpr const char* kBlastExplode = "PBullet/BlastExplode";

// What a character shot's scan sees: everything but the character, the shots and "Ignore Raycast".
int PlayerShotScanMask();

}  // namespace PlayerBulletTemplates

void RegisterPlayerBulletTemplates();
