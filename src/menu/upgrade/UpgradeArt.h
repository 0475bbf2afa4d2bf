#pragma once
// Pictures of the upgrade panel, painted by code: one symbol per stat in a plain and a highlighted
// version (the highlighted ones under "SpritesUpgrade/icon" + stat index), the tile, the roulette
// frame and the spark on the chosen tile.
#include "platform/render/Texture.h"

class UpgradeArt {
public:
    static constexpr int kStats = 10;
    static engine::Sprite Icon(int stat, bool highlighted);
    static engine::Sprite Tile();
    static engine::Sprite Frame();
    static engine::Sprite Spark();
    // Paints and registers every highlighted icon, so the panel can load them by name.
    static void RegisterIcons();
};
