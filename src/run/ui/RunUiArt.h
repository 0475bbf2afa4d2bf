#pragma once
// Pictures of the run's screens, painted on first use and kept under "UI/Run..." names. Buttons and
// controls are painted in light neutral tones so that the wave colour tints them; panels keep the
// game's dark board with the gold rim.
#include <vector>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace run_ui_art {

// The accent of each wave (forest dusk, desert, ice caves, lava works, the void).
const std::vector<engine::Color>& WaveColors();
// The accent of a wave id, the first one for an id outside the list.
engine::Color WaveColor(int waveId);

// A board nine-sliced by kBoardBorder.
inline constexpr float kBoardBorder = 44;
engine::Sprite Board();
engine::Sprite JoystickBase();
engine::Sprite JoystickKnob();
engine::Sprite JumpButton();
engine::Sprite PauseButton();
// A wide rounded button; the label is a text on top.
engine::Sprite PillButton();
engine::Sprite VideoGlyph();
engine::Sprite HomeGlyph();
engine::Sprite ToggleOn();
engine::Sprite ToggleOff();
engine::Sprite MusicGlyph();
engine::Sprite SoundGlyph();
engine::Sprite GiftBox();
engine::Sprite CoinIcon();
engine::Sprite HeartIcon();
// The heart with a crack, for the defeat panel.
engine::Sprite BrokenHeart();
// The picture of a gun id (0 pistol, 1 shotgun, 2 rifle; larger ids draw the rifle), registered under
// `name` so the run controller's lookup by the hub's gun picture names finds it.
engine::Sprite GunPicture(const char* name, int gunId);
// A slot frame for the gun picture and the perk icons.
engine::Sprite SlotFrame();
// The shard of each kind (shotgun, rifle, cloth, silk and iron armour): a gem with the item's glyph.
std::vector<engine::Sprite> ShardSprites();

}  // namespace run_ui_art
