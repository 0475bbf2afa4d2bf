/*
 * Paints the torso once for each state and hands out sprites from the shared texture store. Alive
 * and Dead both go through Cached, which calls Paint only when no texture is registered under the
 * state's path.
 */
#include "player/PlayerArt.h"

#include "platform/Resources.h"
#include "platform/render/Painter.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Rect;
using engine::Vector2;

namespace {

engine::Sprite Cached(const char* path, bool alive, engine::Sprite (*paint)(bool)) {
    // On a hit only the texture is shared; the sprite is built anew, with the same centre pivot
    // and scale that Paint uses, so both routes give the same size.
    if (auto tex = engine::Resources::Get<engine::Texture>(path))
        return engine::Sprite(tex, {}, {0.5f, 0.5f}, PlayerArt::kPixelsPerUnit);
    engine::Sprite s = paint(alive);
    engine::Resources::Register<engine::Texture>(path, s.texture);
    return s;
}

}  // namespace

engine::Sprite PlayerArt::Alive() {
    return Cached(kAlivePath, true, &PlayerArt::Paint);
}
engine::Sprite PlayerArt::Dead() {
    return Cached(kDeadPath, false, &PlayerArt::Paint);
}

engine::Sprite PlayerArt::Paint(bool alive) {
    // Shapes are given as shares of the side, so they scale with kSize: 0.5 is 64 of 128 pixels.
    const float s = kSize;
    Painter p(kSize, kSize, 2);
    p.Clear();
    Color top = alive ? Color::RGBA8(255, 214, 92) : Color::RGBA8(150, 128, 104);
    Color bottom = alive ? Color::RGBA8(240, 118, 28) : Color::RGBA8(96, 80, 70);
    Rect body{s * 0.14f, s * 0.12f, s * 0.72f, s * 0.78f};
    p.FillRoundedRect(body, s * 0.3f, Paint::Linear({0, body.y}, {0, body.y + body.height}, top, bottom));
    // Belly highlight: the second tone of the shading.
    Color sheen = alive ? Color(1, 0.93f, 0.7f, 0.55f) : Color(0.8f, 0.75f, 0.7f, 0.25f);
    p.FillEllipse({s * 0.4f, s * 0.3f}, {s * 0.16f, s * 0.08f}, sheen, -20);
    const Vector2 eyeL{s * 0.38f, s * 0.44f};
    const Vector2 eyeR{s * 0.62f, s * 0.44f};
    const Color ink = Color::RGBA8(32, 22, 30);
    if (alive) {
        for (Vector2 e : {eyeL, eyeR}) {
            p.FillEllipse(e, {s * 0.085f, s * 0.1f}, Color::white());
            // Pupil and glint are drawn after the white and shifted from its centre, which gives
            // the eye its gaze.
            p.FillCircle(e + Vector2{s * 0.025f, s * 0.01f}, s * 0.04f, ink);
            p.FillCircle(e + Vector2{s * 0.04f, -s * 0.025f}, s * 0.013f, Color::white());
        }
    } else {
        // Half the width of each cross, about 7 pixels at a side of 128.
        const float k = s * 0.055f;
        for (Vector2 e : {eyeL, eyeR}) {
            p.StrokePolyline({e + Vector2{-k, -k}, e + Vector2{k, k}}, s * 0.035f,
                             Color(0.9f, 0.9f, 0.9f, 1));
            p.StrokePolyline({e + Vector2{-k, k}, e + Vector2{k, -k}}, s * 0.035f,
                             Color(0.9f, 0.9f, 0.9f, 1));
        }
    }
    // Comes after all the shapes, so that the outline follows the finished figure.
    p.OutlinePass();
    return engine::Sprite(p.ToTexture(alive ? kAlivePath : kDeadPath), {}, {0.5f, 0.5f}, kPixelsPerUnit);
}
