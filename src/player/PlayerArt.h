#pragma once
// The character's torso, drawn by code: a warm orange / gold rounded body with white eyes (alive) and
// a dimmed body with crossed-out eyes (dead). Painted once and shared through Resources.
#include "platform/Math.h"
#include "platform/render/Texture.h"

class PlayerArt {
public:
    static constexpr const char* kAlivePath = "Player/TorsoAlive";
    static constexpr const char* kDeadPath = "Player/TorsoDead";
    // Texture pixels of the picture's side, and how many of them make one world unit.
    static constexpr int kSize = 128;
    static constexpr float kPixelsPerUnit = 200.0f;

    // The limbs' colour: the body's warm gold, so arms and legs read as one character.
    static engine::Color LimbColor() { return engine::Color::RGBA8(255, 176, 46); }

    static engine::Sprite Alive();
    static engine::Sprite Dead();

private:
    static engine::Sprite Paint(bool alive);
};
