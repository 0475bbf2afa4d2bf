#pragma once
// How a run's level looks: the backdrop behind everything (sky, three parallax strips, drifting motes),
// the ground drawn as shaded tiles with caps, one-way planks, decorations, and the gate and barrier that
// glow and move. Looks only: none of these collide or change the fight.
#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/render/WorldRenderer.h"
#include "run/LevelPictures.h"

class ScreenKeepOut;
namespace engine {
class Camera2D;
}

// Sky, parallax strips and motes, drawn across the whole view.
class LevelBackdrop : public engine::WorldRenderer {
public:
    LevelLook look = LevelLook::Forest;
    engine::Rect mapRect;  // the strips drift relative to the map's middle

    engine::Rect bounds() const override;
    void Draw(const engine::RenderContext& ctx) override;
};

struct LevelSolidLook {
    std::vector<engine::Vector2> points;  // world outline
    bool isBox = false;
    engine::Rect box;  // lower-left corner, size (boxes)
    bool oneWay = false;
};

struct LevelDecorLook {
    std::string kind;
    engine::Vector2 foot;  // bottom centre, world
    engine::Vector2 size{1, 1};
    bool flip = false;
};

// The ground, the walls, the one-way platforms and the decorations, plus the rock around the map.
class LevelTiles : public engine::WorldRenderer {
public:
    LevelLook look = LevelLook::Forest;
    engine::Rect mapRect;
    std::vector<LevelSolidLook> solids;
    std::vector<LevelDecorLook> decor;

    // Adds tufts on wide ground tops, away from `keepClear` (the gate), from a seed so a map always gets
    // the same ones.
    void ScatterDecor(uint32_t seed, engine::Vector2 keepClear);

    engine::Rect bounds() const override { return bounds_; }
    void Draw(const engine::RenderContext& ctx) override;
    void Refresh();  // after changing the lists

private:
    engine::Rect bounds_;
};

// The exit gate: a stone arch with a light inside that breathes, brighter and with a bouncing marker
// once the barrier has gone; an arrow at the screen's edge points at it when it is open and out of view.
class GateArt : public engine::WorldRenderer {
public:
    LevelLook look = LevelLook::Forest;
    engine::Vector2 size{1.5f, 2.5f};
    engine::EntityRef barrier;  // the barrier's root; open when it is gone or inactive
    bool startsOpen = false;

    bool open() const;
    engine::Rect bounds() const override;
    void Draw(const engine::RenderContext& ctx) override;

    // The open gate's marker on a view, in screen pixels: a chevron pointing at the gate (over it, or
    // beside it when the heads-up layer covers the place over it) and, while the gate is out of view, an
    // arrow at the view's edge; both kept off the heads-up layer's parts. `bounce` lifts the chevron
    // (world units, 0 to kBounce).
    struct Marker {
        engine::Vector2 chevronTip, chevronDir;  // the tip and the way it points (unit)
        float chevronArm = 0;                    // arm length
        bool edgeArrow = false;
        engine::Vector2 arrowAt, arrowDir;
        float arrowSize = 0;
        // The circles the two take up (the chevron's over its whole bounce).
        engine::Vector2 chevronCentre() const { return chevronTip - chevronDir * (chevronArm * 0.5f); }
        float chevronRadius(float ppu) const { return chevronArm * 1.15f + kBounce * ppu * 0.5f; }
        float arrowRadius() const { return arrowSize * 1.5f; }
    };
    static constexpr float kBounce = 0.35f;
    Marker PlaceMarker(const engine::Camera2D& cam, const ScreenKeepOut* keepOut, float bounce) const;
};

// The barrier in front of the gate: an energy field with running bands; follows its entity's scale (it
// shrinks away when the gate opens).
class BarrierArt : public engine::WorldRenderer {
public:
    engine::Vector2 size{1.5f, 2.5f};
    engine::Color color{1.0f, 0.42f, 0.26f, 1};

    engine::Rect bounds() const override;
    void Draw(const engine::RenderContext& ctx) override;
};
