#pragma once
// The pictures of a run's level, painted by code once per look and kept: the backdrop's parallax strips,
// the ground tiles with their caps, the one-way planks, the decorations and the gate's frame. Each of the
// five looks has its own palette (forest dusk, desert, ice caves, lava works, the void).
#include <string>

#include "platform/Math.h"
#include "platform/render/Texture.h"

enum class LevelLook : int { Forest = 0, Desert = 1, Ice = 2, Lava = 3, Void = 4 };
constexpr int kLevelLookCount = 5;

struct LevelPalette {
    engine::Color skyTop, skyBottom;      // the backdrop's gradient
    engine::Color far, mid, near;         // the parallax strips, back to front
    engine::Color rockDark, rockMid, rockLight;
    engine::Color cap, capLight;          // the walkable top of the ground
    engine::Color plank, plankLight;      // one-way platforms
    engine::Color glow;                   // gate light, ambient motes
    engine::Color mote;                   // the drifting specks in the air
};

namespace level_pictures {

const LevelPalette& Palette(LevelLook look);
// "forest", "desert", "ice", "lava", "void".
const char* LookName(LevelLook look);
bool LookFromName(const std::string& name, LevelLook& out);
// The look of a map by its resource name: "WaveN/..." takes wave N's, anything else the first.
LevelLook LookForMap(const std::string& mapName);

// Texture pixels per world unit of the tiles (a 1x1 tile is this many pixels across).
constexpr int kTilePixels = 96;

// A parallax strip, 1024 wide, repeating along x; layer 0 is the farthest.
engine::Sprite Backdrop(LevelLook look, int layer);
constexpr int kBackdropLayers = 3;
// The body of the ground: one tile that repeats in both directions.
engine::Sprite GroundTile(LevelLook look);
// The walkable top: one tile wide, a third tall, with its fringe hanging below the top line.
engine::Sprite GroundCap(LevelLook look);
// A one-way plank, one tile wide; slats with gaps so it reads as something to jump through.
engine::Sprite Plank(LevelLook look);
// The stone arch of the exit gate.
engine::Sprite GateFrame(LevelLook look);

// Decorations: looks only, no collider. The names a map's "Decor" objects may use.
const std::vector<std::string>& DecorKinds();
bool IsDecorKind(const std::string& kind);
// The picture of a kind in a look; its bottom centre stands on the ground.
engine::Sprite Decor(LevelLook look, const std::string& kind);
// A kind that suits the look, for the tufts the level scatters on its own.
const char* AutoDecor(LevelLook look, int which);

// Asks for every picture of a look, so the picture queue paints them before a run of it first draws
// them (see engine::PictureQueue); the other looks let their pictures go.
void Prepare(LevelLook look);

}  // namespace level_pictures
