/*
 * Paints the pictures of the run's screens in code instead of loading image files. Each sprite
 * function hands PaintedPicture a name, a size and a lambda, and the lambda draws with a Painter
 * in the coordinates of that size, with y growing downwards. Shapes are laid from back to front,
 * and the outline, shadow or glow passes, where a picture has them, follow once the shapes are
 * down. The colours and helper shapes at the top are shared between pictures, so changing one
 * alters several sprites. The wave accents are a separate table that none of the pictures reads.
 */
#include "run/ui/RunUiArt.h"

#include <string>

#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"

using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Sprite;
using engine::Vector2;

namespace run_ui_art {

namespace {

const Color kBoardFill{0.13f, 0.15f, 0.22f, 1};
const Color kGold{0.98f, 0.72f, 0.2f, 1};
const Color kInk{0.1f, 0.09f, 0.14f, 1};
// kLight and kLightShade are the two ends of the top-to-bottom gradient on the light controls.
const Color kLight{0.96f, 0.96f, 0.94f, 1};
const Color kLightShade{0.78f, 0.79f, 0.8f, 1};
// Mostly transparent, so it lightens what lies below it and has to be painted after the body.
const Color kShine{1, 1, 1, 0.35f};

// A light disc with a lower shade and a top shine: the base of every round control.
void LightDisc(Painter& p, Vector2 c, float r) {
    // The gradient spans exactly the disc: with c.y 120 and r 104 it runs from y 16 to y 224.
    p.FillCircle(c, r, Paint::Linear({c.x, c.y - r}, {c.x, c.y + r}, kLight, kLightShade));
    // Offset and size scale with r, so every disc gets the same highlight; with r 104 its centre
    // lies 46.8 above the disc's.
    p.FillEllipse({c.x, c.y - r * 0.45f}, {r * 0.62f, r * 0.32f}, kShine);
}

// The heart of the life icons, shaded from top to bottom.
void FillHeart(Painter& p, Color top, Color bottom) {
    // The points are fixed for a 96 by 96 picture. The outline goes from the tip at (48, 84) up
    // the left lobe to the notch at (48, 26) and down the right one, mirrored about x 48, so a
    // change to one side needs its twin on the other.
    engine::Path heart;
    heart.MoveTo({48, 84});
    heart.CubicTo({8, 58}, {4, 28}, {26, 16});
    heart.CubicTo({38, 10}, {46, 18}, {48, 26});
    heart.CubicTo({50, 18}, {58, 10}, {70, 16});
    heart.CubicTo({92, 28}, {88, 58}, {48, 84});
    heart.Close();
    p.Fill(heart, Paint::Linear({0, 12}, {0, 84}, top, bottom));
}

// The tunic glyph both cloth armours share on their shard.
void FillTunic(Painter& p, Color c) {
    // Mirrored about x 64, the middle of a 128 wide shard.
    p.FillPolygon(
        {{48, 56}, {80, 56}, {92, 66}, {84, 74}, {80, 70}, {80, 96}, {48, 96}, {48, 70}, {44, 74}, {36, 66}},
        c);
}

}  // namespace

const std::vector<Color>& WaveColors() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The position in the list is the wave id, so the order matters.
    static const std::vector<Color> colors = {
        {0.3f, 0.78f, 0.68f, 1},   // forest dusk: teal
        {0.96f, 0.66f, 0.26f, 1},  // desert: amber
        {0.45f, 0.86f, 1.0f, 1},   // ice caves: cyan
        {1.0f, 0.42f, 0.28f, 1},   // lava works: orange glow
        {0.82f, 0.42f, 1.0f, 1},   // the void: violet
    };
    return colors;
}

Color WaveColor(int waveId) {
    const auto& c = WaveColors();
    // Ids 0 to 4 get their own colour, while -1 and 5 both get the teal of entry 0. The list must
    // never be empty, because front() would then be undefined.
    if (waveId < 0 || static_cast<size_t>(waveId) >= c.size()) return c.front();
    return c[static_cast<size_t>(waveId)];
}

Sprite Board() {
    return engine::PaintedPicture("UI/RunBoard", 128, 128, [](Painter& p) {
        // The rounded corners have to fit inside kBoardBorder or nine-slicing would stretch them.
        // On the left the curve ends at 10 + 30 = 40, within 44; at the bottom it starts at 116 -
        // 30 = 86, past the slice at 128 - 44 = 84.
        p.FillRoundedRect({10, 8, 108, 108}, 30,
                          Paint::Linear({0, 8}, {0, 116}, kBoardFill, Color(0.09f, 0.1f, 0.16f, 1)));
        // The rim is inset by 2 and its radius is 2 smaller than the fill's, which keeps the
        // distance even around the corners.
        p.StrokeRoundedRect({12, 10, 104, 104}, 28, 4, kGold);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 6, Color(0, 0, 0, 0.45f));
    });
}

Sprite JoystickBase() {
    return engine::PaintedPicture("UI/RunJoystickBase", 320, 320, [](Painter& p) {
        const Vector2 c{160, 160};
        p.FillCircle(c, 150, Color(0.05f, 0.06f, 0.1f, 0.35f));
        p.StrokeCircle(c, 146, 8, Color(kLight.r, kLight.g, kLight.b, 0.8f));
        p.StrokeCircle(c, 100, 3, Color(1, 1, 1, 0.25f));
        // Left and right chevrons: the stick steers sideways.
        for (float s : {-1.0f, 1.0f}) {
            // s mirrors the chevron about the centre: for -1, x is 42 with the tip at 26 and the
            // back at 52; for 1, x is 278 with the tip at 294 and the back at 268.
            const float x = 160 + s * 118;
            p.FillPolygon({{x + s * 16, 160}, {x - s * 10, 136}, {x - s * 10, 184}}, Color(1, 1, 1, 0.75f));
        }
        p.OutlinePass(Color(0.05f, 0.05f, 0.08f, 0.6f));
    });
}

Sprite JoystickKnob() {
    return engine::PaintedPicture("UI/RunJoystickKnob", 150, 150, [](Painter& p) {
        LightDisc(p, {75, 75}, 62);
        p.StrokeCircle({75, 75}, 40, 4, Color(0, 0, 0, 0.12f));
        p.OutlinePass();
        p.DropShadowPass({0, 4}, 5, Color(0, 0, 0, 0.4f));
    });
}

Sprite JumpButton() {
    return engine::PaintedPicture("UI/RunJumpButton", 240, 240, [](Painter& p) {
        // The disc goes down first, as it would cover the chevrons. For y 92 the apex is at 78 and
        // the arms end at 114; for y 138 they are at 124 and 160.
        LightDisc(p, {120, 120}, 104);
        // Two stacked chevrons pointing up.
        for (float y : {92.0f, 138.0f})
            p.StrokePolyline({{80, y + 22}, {120, y - 14}, {160, y + 22}}, 18, kInk, false,
                             engine::LineCap::Round);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 6, Color(0, 0, 0, 0.4f));
    });
}

Sprite PauseButton() {
    return engine::PaintedPicture("UI/RunPauseButton", 120, 120, [](Painter& p) {
        p.FillRoundedRect({8, 8, 104, 104}, 26, Paint::Linear({0, 8}, {0, 112}, kLight, kLightShade));
        // The bars cover x 38 to 52 and 68 to 82, so the pair is centred on 60, the middle of the
        // picture.
        p.FillRoundedRect({38, 32, 14, 56}, 5, kInk);
        p.FillRoundedRect({68, 32, 14, 56}, 5, kInk);
        p.OutlinePass();
        p.DropShadowPass({0, 4}, 4, Color(0, 0, 0, 0.4f));
    });
}

Sprite PillButton() {
    return engine::PaintedPicture("UI/RunPillButton", 420, 140, [](Painter& p) {
        // Radius 59 is half of the height 118, which makes the ends full half circles; change both
        // together.
        p.FillRoundedRect({8, 8, 404, 118}, 59, Paint::Linear({0, 8}, {0, 126}, kLight, kLightShade));
        p.FillRoundedRect({30, 16, 360, 34}, 17, kShine);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 5, Color(0, 0, 0, 0.45f));
    });
}

Sprite VideoGlyph() {
    return engine::PaintedPicture("UI/RunVideoGlyph", 96, 72, [](Painter& p) {
        p.FillRoundedRect({6, 10, 62, 52}, 10, kInk);
        // Starts at x 64, inside the body that ends at 68, so no gap shows between them.
        p.FillPolygon({{64, 36}, {90, 18}, {90, 54}}, kInk);
        p.FillPolygon({{28, 24}, {50, 36}, {28, 48}}, kLight);
    });
}

Sprite HomeGlyph() {
    return engine::PaintedPicture("UI/RunHomeGlyph", 80, 80, [](Painter& p) {
        // Roof and walls are one polygon; the eaves at x 4 and 76 reach 10 past the walls at 14
        // and 66.
        p.FillPolygon({{40, 8}, {76, 40}, {66, 40}, {66, 72}, {14, 72}, {14, 40}, {4, 40}}, kInk);
        p.FillRoundedRect({32, 48, 16, 24}, 3, kLight);
    });
}

Sprite ToggleOn() {
    return engine::PaintedPicture("UI/RunToggleOn", 220, 110, [](Painter& p) {
        p.FillRoundedRect({8, 10, 204, 90}, 45, kGold);
        p.FillRoundedRect({16, 16, 188, 38}, 19, Color(1, 1, 1, 0.18f));
        // Size, track and knob radius match ToggleOff, and the knob centres 165 and 55 mirror each
        // other about x 110, so swapping the two sprites moves only the knob.
        p.FillCircle({165, 55}, 36, kLight);
        p.OutlinePass();
    });
}

Sprite ToggleOff() {
    return engine::PaintedPicture("UI/RunToggleOff", 220, 110, [](Painter& p) {
        p.FillRoundedRect({8, 10, 204, 90}, 45, Color(0.36f, 0.38f, 0.44f, 1));
        p.FillCircle({55, 55}, 36, kLightShade);
        p.OutlinePass();
    });
}

Sprite MusicGlyph() {
    return engine::PaintedPicture("UI/RunMusicGlyph", 96, 96, [](Painter& p) {
        p.FillPolygon({{34, 20}, {80, 10}, {80, 24}, {40, 33}}, kGold);
        // The stems start under the beam's ends and stop at y 72 and 64, the centre heights of
        // their note heads.
        p.FillRect({34, 20, 8, 52}, kGold);
        p.FillRect({72, 10, 8, 54}, kGold);
        p.FillEllipse({28, 72}, {14, 11}, kGold, -20);
        p.FillEllipse({66, 64}, {14, 11}, kGold, -20);
        p.OutlinePass();
    });
}

Sprite SoundGlyph() {
    return engine::PaintedPicture("UI/RunSoundGlyph", 96, 96, [](Painter& p) {
        p.FillPolygon({{10, 36}, {28, 36}, {50, 16}, {50, 80}, {28, 60}, {10, 60}}, kGold);
        p.StrokeQuadratic({62, 32}, {74, 48}, {62, 64}, 7, kGold);
        p.StrokeQuadratic({72, 20}, {94, 48}, {72, 76}, 7, kGold);
        p.OutlinePass();
    });
}

Sprite GiftBox() {
    return engine::PaintedPicture("UI/RunGiftBox", 160, 160, [](Painter& p) {
        const Color red{0.9f, 0.27f, 0.3f, 1}, redShade{0.68f, 0.16f, 0.22f, 1};
        p.FillRoundedRect({22, 62, 116, 88}, 10, Paint::Linear({0, 62}, {0, 150}, red, redShade));
        // The lid overlaps the box by 10, from y 62 to 72, and hides its upper edge.
        p.FillRoundedRect({12, 40, 136, 32}, 8, red);
        p.FillRect({70, 40, 20, 110}, kGold);
        // Painted after the ribbon, so the shade falls across lid and ribbon alike.
        p.FillRect({12, 50, 136, 12}, Color(0, 0, 0, 0.12f));
        // The bow.
        p.FillEllipse({58, 30}, {22, 13}, kGold, 20);
        p.FillEllipse({102, 30}, {22, 13}, kGold, -20);
        // The knot comes last to cover the place where the loops meet.
        p.FillCircle({80, 36}, 10, Color(0.85f, 0.58f, 0.12f, 1));
        p.OutlinePass();
        p.DropShadowPass({0, 4}, 5, Color(0, 0, 0, 0.4f));
    });
}

Sprite CoinIcon() {
    return engine::PaintedPicture("UI/RunCoinIcon", 96, 96, [](Painter& p) {
        // The gradient's centre lies up and left of the coin's, so the light seems to come from
        // there.
        p.FillCircle({48, 48}, 40,
                     Paint::Radial({40, 38}, 46, Color(1, 0.88f, 0.4f, 1), Color(0.92f, 0.6f, 0.12f, 1)));
        p.StrokeCircle({48, 48}, 29, 4, Color(0.78f, 0.48f, 0.08f, 1));
        p.FillRoundedRect({42, 30, 12, 36}, 4, Color(0.78f, 0.48f, 0.08f, 1));
        p.OutlinePass();
    });
}

Sprite HeartIcon() {
    return engine::PaintedPicture("UI/RunHeartIcon", 96, 96, [](Painter& p) {
        FillHeart(p, Color(1, 0.4f, 0.42f, 1), Color(0.8f, 0.14f, 0.22f, 1));
        p.FillEllipse({32, 32}, {9, 6}, kShine, -30);
        p.OutlinePass();
    });
}

Sprite BrokenHeart() {
    return engine::PaintedPicture("UI/RunBrokenHeart", 96, 96, [](Painter& p) {
        FillHeart(p, Color(0.72f, 0.3f, 0.34f, 1), Color(0.45f, 0.12f, 0.18f, 1));
        // The crack runs from the notch to the tip.
        p.SetBlend(engine::PaintBlend::Erase);
        // The crack starts at y 24, above the notch at 26, and ends at 86, below the tip at 84, so
        // the cut splits the heart completely.
        p.StrokePolyline({{48, 24}, {40, 40}, {54, 52}, {42, 66}, {48, 86}}, 6, Color::white());
        // Without this the outline pass would start with erasing still switched on.
        p.SetBlend(engine::PaintBlend::Normal);
        p.OutlinePass();
    });
}

Sprite GunPicture(const char* name, int gunId) {
    // gunId is captured by value, so the painter keeps its own copy. Pictures are kept by name, so
    // a name should always come with the same gunId.
    return engine::PaintedPicture(name, 240, 120, [gunId](Painter& p) {
        const Color steel{0.62f, 0.66f, 0.72f, 1}, dark{0.32f, 0.35f, 0.4f, 1}, wood{0.62f, 0.4f, 0.22f, 1};
        switch (gunId) {
            case 0:  // stubby pistol
                p.FillRoundedRect({96, 40, 80, 18}, 4, dark);
                // Covers the barrel up to x 160, leaving only the muzzle from 160 to 176 in view.
                p.FillRoundedRect({60, 30, 100, 28}, 6, steel);
                p.FillPolygon({{70, 56}, {100, 56}, {92, 104}, {60, 104}}, dark);
                p.FillRoundedRect({66, 34, 88, 6}, 3, kShine);
                break;
            case 1:  // double-barrel shotgun
                p.FillRoundedRect({70, 38, 160, 14}, 4, steel);
                p.FillRoundedRect({70, 54, 160, 14}, 4, dark);
                p.FillRoundedRect({110, 68, 56, 14}, 4, wood);
                p.FillPolygon({{80, 40}, {80, 74}, {10, 92}, {6, 66}}, wood);
                break;
            // Negative ids land here too.
            default:  // rifle with a curved magazine
                p.FillRoundedRect({150, 48, 84, 10}, 3, dark);
                p.FillRoundedRect({60, 40, 104, 26}, 5, steel);
                p.FillRoundedRect({90, 30, 22, 10}, 3, dark);
                p.FillPolygon({{110, 64}, {132, 64}, {126, 100}, {104, 112}, {94, 104}}, wood);
                p.FillPolygon({{62, 44}, {62, 64}, {8, 78}, {8, 50}}, dark);
                break;
        }
        p.OutlinePass();
    });
}

Sprite SlotFrame() {
    return engine::PaintedPicture("UI/RunSlotFrame", 128, 128, [](Painter& p) {
        p.FillRoundedRect({8, 8, 112, 112}, 22, Color(0.07f, 0.08f, 0.12f, 0.8f));
        p.StrokeRoundedRect({10, 10, 108, 108}, 20, 4, Color(1, 1, 1, 0.55f));
        p.OutlinePass();
    });
}

std::vector<Sprite> ShardSprites() {
    struct Kind {
        const char* name;
        Color body, shade;
    };
    // Static, because the painters below hold references to these entries. The order fixes both
    // the order of the returned sprites and the case numbers of the glyph switch, so a new kind
    // needs changes in both places.
    static const Kind kinds[] = {
        {"UI/RunShardShotgun", {1.0f, 0.62f, 0.25f, 1}, {0.78f, 0.36f, 0.1f, 1}},
        {"UI/RunShardRifle", {0.95f, 0.35f, 0.35f, 1}, {0.66f, 0.15f, 0.2f, 1}},
        {"UI/RunShardCloth", {0.5f, 0.85f, 0.45f, 1}, {0.25f, 0.58f, 0.25f, 1}},
        {"UI/RunShardSilk", {0.55f, 0.75f, 1.0f, 1}, {0.28f, 0.45f, 0.85f, 1}},
        {"UI/RunShardIron", {0.75f, 0.78f, 0.85f, 1}, {0.45f, 0.48f, 0.56f, 1}},
    };
    std::vector<Sprite> out;
    int index = 0;
    for (const Kind& k : kinds) {
        // A fresh constant per round, copied into the lambda, so each painter keeps its own number
        // while index moves on.
        const int kind = index++;
        out.push_back(engine::PaintedPicture(k.name, 128, 128, [&k, kind](Painter& p) {
            // A cut gem: a crown of facets over a long point.
            const std::vector<Vector2> gem = {{64, 6}, {106, 34}, {94, 82}, {64, 122}, {34, 82}, {22, 34}};
            p.FillPolygon(gem, Paint::Linear({22, 6}, {106, 122}, k.body, k.shade));
            // The lighter crown shares the gem's upper corners and meets the facet lines at (64,
            // 46), so these points have to move together.
            p.FillPolygon({{64, 6}, {106, 34}, {64, 46}, {22, 34}}, Color(1, 1, 1, 0.28f));
            p.StrokePolyline({{22, 34}, {64, 46}, {106, 34}}, 2, Color(1, 1, 1, 0.4f));
            p.StrokePolyline({{64, 46}, {64, 122}}, 2, Color(0, 0, 0, 0.18f));
            // The item's glyph on the gem, so the kind reads without its colour.
            const Color g = kInk;
            switch (kind) {
                case 0:  // shotgun: two barrels over a stock
                    p.FillRoundedRect({36, 60, 48, 7}, 3, g);
                    p.FillRoundedRect({36, 70, 48, 7}, 3, g);
                    p.FillPolygon({{84, 60}, {98, 64}, {98, 84}, {84, 77}}, g);
                    break;
                case 1:  // rifle: barrel with a curved magazine
                    p.FillRoundedRect({32, 62, 64, 9}, 3, g);
                    p.StrokeQuadratic({60, 70}, {58, 86}, {68, 94}, 8, g);
                    break;
                case 2:  // cloth armour: a tunic
                    FillTunic(p, g);
                    break;
                case 3:  // silk armour: a tunic with a sash
                    FillTunic(p, g);
                    // The sash is the only difference in shape from the cloth shard, and it must
                    // be drawn over the tunic.
                    p.StrokePolyline({{50, 60}, {78, 92}}, 5, Color(1, 1, 1, 0.8f));
                    break;
                default:  // iron armour: a shield
                    p.FillPolygon({{44, 56}, {84, 56}, {84, 76}, {64, 100}, {44, 76}}, g);
                    p.StrokePolyline({{64, 60}, {64, 92}}, 4, Color(1, 1, 1, 0.7f));
                    break;
            }
            p.OutlinePass();
            // The glow takes the kind's body colour at 0.6 alpha, so it follows any change in the
            // table.
            p.GlowPass(Color(k.body.r, k.body.g, k.body.b, 0.6f), 6, 0.8f);
        }));
    }
    return out;
}

}  // namespace run_ui_art
