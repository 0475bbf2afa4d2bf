#pragma once
// The player's settings beyond music and sound on/off, kept in the preference store and applied at
// once: the music and effects volumes (a gain on each audio channel, under the fades the game runs),
// fullscreen, the screen-shake and vibration switches, and the keys of the four rebindable actions.
//
// Keys: "musicvolume", "soundvolume" (float 0..1, default 1), "fullscreen" (int, default 0), "shake"
// (int, 1 on, 0 off, default 1), "vibrate" (int, the first-launch value 1), "keyleft", "keyright",
// "keyjump", "keypause" (key names separated by commas; an empty slot is an empty name).
#include <array>
#include <string>

#include "platform/input/KeyCode.h"

namespace GameSettings {

constexpr const char* kMusicVolumeKey = "musicvolume";
constexpr const char* kSoundVolumeKey = "soundvolume";
constexpr const char* kFullscreenKey = "fullscreen";
constexpr const char* kShakeKey = "shake";

enum class Action { Left, Right, Jump, Pause };
constexpr int kActionCount = 4;
constexpr int kSlots = 3;  // keys per action
using Slots = std::array<engine::KeyCode, kSlots>;

float MusicVolume();
void SetMusicVolume(float v);
float SoundVolume();
void SetSoundVolume(float v);
bool Fullscreen();
// Stores the choice and switches the window (nothing to switch when headless).
void SetFullscreen(bool on);
// Switches the window and stores the new state (F11, Alt+Enter).
void ToggleFullscreen();
bool Shake();
void SetShake(bool on);
bool Vibration();
void SetVibration(bool on);

const char* ActionName(Action a);  // "LEFT", "RIGHT", "JUMP", "PAUSE"
const char* PreferenceKey(Action a);
Slots DefaultKeys(Action a);
// The stored keys, or the defaults when nothing (or nothing readable) is stored.
Slots Keys(Action a);
// Binds a key to one slot of an action. Refused, with the reason as one line, for a key the menus or
// the window need (Return, Backspace, F11, Escape outside PAUSE, K and keypad 9: the test keys) or one already
// bound elsewhere; KeyCode::None clears the slot, refused when it is the action's last key.
std::string Bind(Action a, int slot, engine::KeyCode key);
void ResetKeys();
// The stored keys to the input's "Horizontal" axis, "Jump" and "Pause" buttons.
void ApplyKeys();
// Everything stored to the audio channels, the window and the input (start of the game, a new scene).
void ApplyAll();
// Gains of the audio manager's channels from the stored volumes.
void ApplyVolumes();
// The window's fullscreen state, as the window module reports it.
bool WindowIsFullscreen();

// A short pad rumble when vibration is on (nothing without a pad).
void Rumble(float strength, int milliseconds);

}  // namespace GameSettings
