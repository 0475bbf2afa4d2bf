#pragma once
// The menu's pictures, painted by code the first time they are asked for and shared by name after
// that. The background, the counters' frames and the wave emblem take the palette of the wave the
// player has reached, so the menu carries the colour of the coming run.
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Texture.h"

namespace engine {
class SkeletonData;
}

struct MenuPalette {
    engine::Color skyTop, skyBottom, far, mid, near, accent, glow;
};

class MenuArt {
public:
    static constexpr int kWaves = 5;
    // Nine-slice borders (texture pixels) of the framed pictures.
    static constexpr float kPanelBorder = 44;
    static constexpr float kPillBorder = 30;

    // Waves past the last take the last palette.
    static const MenuPalette& Palette(int wave);

    static engine::Sprite Background(int wave);
    static engine::Sprite Panel(int wave);
    static engine::Sprite CounterPill(int wave);
    static engine::Sprite ButtonPill(int wave);
    static engine::Sprite BarFrame();
    static engine::Sprite BarFill();
    static engine::Sprite CoinIcon();
    static engine::Sprite CrystalIcon();
    static engine::Sprite EnergyIcon();
    static engine::Sprite GearButton(int wave);
    static engine::Sprite CloseButton();
    static engine::Sprite WaveEmblem(int wave);
    static engine::Sprite ShardHint();
    // The animated play button: clips "Idle" (a slow breathing pulse) and "Start_static" (held pressed).
    static std::shared_ptr<const engine::SkeletonData> PlayButton();
    // Colour ramps over a background particle's life, for ChangeColorBG.
    static std::vector<engine::ColorGradient> ParticleRamps(int wave);

    // Paints everything the menu of this wave shows, for a background load to do ahead of the scene.
    static void PaintAll(int wave);
};
