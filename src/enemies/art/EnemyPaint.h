#pragma once
// Shared by the enemy picture files: a painter that works in world units (origin at the picture's
// centre, y up, as the puppet sees it) and the parts a look is assembled from.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/art/EnemyArt.h"
#include "platform/render/Painter.h"

namespace enemy_paint {

using engine::Color;
using engine::Paint;
using engine::Vector2;

// The dark rim of every enemy picture, in world units (about 3 px on a 1080p screen).
constexpr float kOutline = 0.045f;
inline Color Ink() {
    return Color::RGBA8(26, 18, 34);
}
inline Color Hex(uint32_t rgb, float a = 1) {
    return Color::RGBA8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff).WithAlpha(a);
}

class Pic {
public:
    Pic(float w, float h, float ppu = EnemyArt::kPixelsPerUnit)
        : w_(w), h_(h), ppu_(ppu), p_(Px(w, ppu), Px(h, ppu)) {
        p_.Clear();
    }
    engine::Painter& painter() { return p_; }
    // World units (centre origin, y up) to picture pixels.
    Vector2 P(float x, float y) const { return {(x + w_ / 2) * ppu_, (h_ / 2 - y) * ppu_}; }
    Vector2 P(Vector2 v) const { return P(v.x, v.y); }
    float S(float d) const { return d * ppu_; }
    Vector2 size() const { return {w_, h_}; }  // world units

    // A vertical two-tone fill from top (y1) to bottom (y0).
    Paint Vertical(float yTop, float yBottom, Color top, Color bottom) const {
        return Paint::Linear(P(0, yTop), P(0, yBottom), top, bottom);
    }
    Paint Radial(float x, float y, float r, Color inner, Color outer) const {
        return Paint::Radial(P(x, y), S(r), inner, outer);
    }

    void Circle(float x, float y, float r, const Paint& paint) { p_.FillCircle(P(x, y), S(r), paint); }
    // rotation in degrees, counter-clockwise (y up).
    void Ellipse(float x, float y, float rx, float ry, const Paint& paint, float rotation = 0) {
        p_.FillEllipse(P(x, y), {S(rx), S(ry)}, paint, -rotation);
    }
    void RoundRect(float cx, float cy, float w, float h, float r, const Paint& paint) {
        Vector2 tl = P(cx - w / 2, cy + h / 2);
        p_.FillRoundedRect({tl.x, tl.y, S(w), S(h)}, S(r), paint);
    }
    void Polygon(std::initializer_list<Vector2> pts, const Paint& paint) {
        std::vector<Vector2> v;
        v.reserve(pts.size());
        for (Vector2 q : pts) v.push_back(P(q));
        p_.FillPolygon(v, paint);
    }
    void Line(std::initializer_list<Vector2> pts, float width, const Paint& paint) {
        std::vector<Vector2> v;
        v.reserve(pts.size());
        for (Vector2 q : pts) v.push_back(P(q));
        p_.StrokePolyline(v, S(width), paint);
    }
    void Curve(Vector2 a, Vector2 c, Vector2 b, float width, const Paint& paint) {
        p_.StrokeQuadratic(P(a), P(c), P(b), S(width), paint);
    }
    // An eye looking right: white, iris, pupil and a glint. r is the white's radius.
    void Eye(float x, float y, float r, Color iris = Hex(0x2a1a3a)) {
        Circle(x, y, r, Color::white());
        Circle(x + r * 0.3f, y - r * 0.05f, r * 0.55f, iris);
        Circle(x + r * 0.4f, y - r * 0.05f, r * 0.28f, Hex(0x0d0810));
        Circle(x + r * 0.55f, y + r * 0.3f, r * 0.16f, Color::white());
    }
    // An angry brow over an eye.
    void Brow(float x, float y, float r, float width) {
        Line({{x - r, y + r * 0.9f}, {x + r * 0.9f, y + r * 0.45f}}, width, Ink());
    }
    // A soft highlight on the upper left of a round body.
    void Sheen(float x, float y, float rx, float ry, float a = 0.35f) {
        Ellipse(x, y, rx, ry, Color(1, 1, 1, a), 20);
    }

    // Rim, then the texture (registered under name by the caller's cache).
    std::shared_ptr<engine::Texture> Done(const std::string& name, bool outline = true) {
        if (outline) p_.OutlinePass(Ink(), S(kOutline));
        return p_.ToTexture(name);
    }
    std::shared_ptr<engine::Texture> DoneGlow(const std::string& name, Color glow, float radius) {
        p_.OutlinePass(Ink(), S(kOutline));
        p_.GlowPass(glow, S(radius), 0.8f);
        return p_.ToTexture(name);
    }

private:
    static int Px(float units, float ppu) { return std::max(4, static_cast<int>(std::ceil(units * ppu))); }
    float w_, h_, ppu_;
    engine::Painter p_;
};

struct LookBone {
    std::string name, parent;
    Vector2 position{};
};

struct LookPart {
    std::string slot, bone;
    std::shared_ptr<engine::Texture> texture;
    Vector2 size{1, 1};  // world units
    Vector2 offset{};    // of the picture's centre from its bone
};

struct LookArt {
    std::vector<LookBone> bones;  // under "root", parents first
    std::vector<LookPart> parts;  // in draw order
    void Bone(std::string name, std::string parent, Vector2 at) {
        bones.push_back({std::move(name), std::move(parent), at});
    }
    void Part(std::string slot, std::string bone, std::shared_ptr<engine::Texture> tex, Vector2 size,
              Vector2 offset = {}) {
        parts.push_back({std::move(slot), std::move(bone), std::move(tex), size, offset});
    }
};

// Small and mid-size looks (EnemyPictures.cpp) and the three bosses (BossPictures.cpp).
LookArt PaintSmallLook(EnemyLook look);
LookArt PaintBossLook(EnemyLook look);

// A foot, a wing and a horn shared by several looks.
std::shared_ptr<engine::Texture> PaintFoot(const std::string& name, float w, float h, Color c);
std::shared_ptr<engine::Texture> PaintWing(const std::string& name, float w, float h, Color membrane,
                                           Color bones);
std::shared_ptr<engine::Texture> PaintBarrel(const std::string& name, float w, float h, Color c);

}  // namespace enemy_paint
