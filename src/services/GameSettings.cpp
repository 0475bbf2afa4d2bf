/*
 * Keeps the player's settings in the preference store and passes them to the audio channels, the
 * input and the window. Nothing is cached here: getters read the store on each call, and the
 * volume and key setters write first and then apply what the store holds. When there is no store,
 * reads give defaults and writes are dropped. ApplyAll puts the stored volumes, keys and
 * fullscreen state into effect.
 */
#include "services/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DataGame.h"
#include "core/GameStorage.h"
#include "platform/Debug.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "services/AudioManager.h"

using engine::KeyCode;

namespace GameSettings {
namespace {

// Getting the store can throw; that becomes a warning and a null pointer, which the callers here
// test before use.
engine::PreferenceStore* Prefs() {
    try {
        return &GameStorage::Prefs();
    } catch (const std::exception& e) {
        engine::Debug::LogWarningf("Settings: no preference store ({})", e.what());
        return nullptr;
    }
}

float Volume(const char* key) {
    engine::PreferenceStore* p = Prefs();
    if (!p || !p->HasKey(key)) return 1.0f;
    float v = p->GetFloat(key, 1.0f);
    // The finite test is needed because clamp would let NaN through. A stored 3 reads as 1, -0.5
    // as 0 and NaN as 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void StoreVolume(const char* key, float v) {
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    if (engine::PreferenceStore* p = Prefs()) p->SetFloat(key, v);
    // Reads the levels back from the store, so it has to follow the write.
    ApplyVolumes();
}

int Flag(const char* key, int fallback) {
    engine::PreferenceStore* p = Prefs();
    if (!p || !p->HasKey(key)) return fallback;
    // Any non-zero number reads as 1, which lets callers compare with 1.
    return p->GetInt(key, fallback) != 0 ? 1 : 0;
}

void StoreFlag(const char* key, bool on) {
    if (engine::PreferenceStore* p = Prefs()) p->SetInt(key, on ? 1 : 0);
}

// Empty slots keep their comma, so positions survive a round trip: a key in the first and third
// slot gives two names with two commas between them.
std::string Join(const Slots& s) {
    std::string out;
    for (int i = 0; i < kSlots; ++i) {
        if (i) out += ',';
        if (s[i] != KeyCode::None) out += engine::KeyName(s[i]);
    }
    return out;
}

// Reverses Join. One unknown name rejects the whole text, and so does a text with no key at all,
// so an action cannot end up without a key. Slots the text does not reach stay None.
bool Parse(const std::string& text, Slots& out) {
    out.fill(KeyCode::None);
    size_t start = 0;
    int slot = 0;
    bool any = false;
    while (slot < kSlots) {
        size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) {
            KeyCode k = engine::KeyCodeFromName(name);
            if (k == KeyCode::None) return false;
            out[slot] = k;
            any = true;
        }
        ++slot;
        if (comma == std::string::npos) break;
        // After a trailing comma start equals the length of the text; substr then gives an empty
        // string and does not throw, so the last slot reads as empty.
        start = comma + 1;
    }
    return any;
}

// ApplyKeys reads the bindings from the store, so the write comes first.
void Store(Action a, const Slots& s) {
    if (engine::PreferenceStore* p = Prefs()) p->SetString(PreferenceKey(a), Join(s));
    ApplyKeys();
}

std::vector<KeyCode> Bound(const Slots& s) {
    std::vector<KeyCode> out;
    for (KeyCode k : s)
        if (k != KeyCode::None) out.push_back(k);
    return out;
}

}  // namespace

float MusicVolume() {
    return Volume(kMusicVolumeKey);
}
void SetMusicVolume(float v) {
    StoreVolume(kMusicVolumeKey, v);
}
float SoundVolume() {
    return Volume(kSoundVolumeKey);
}
void SetSoundVolume(float v) {
    StoreVolume(kSoundVolumeKey, v);
}

// The player's level goes to the gain while AudioManager's fades move the volume, so neither
// overwrites the other. Without a manager nothing happens.
void ApplyVolumes() {
    AudioManager* am = AudioManager::Instance;
    if (!am) return;
    if (am->music) am->music->SetGain(MusicVolume());
    if (am->sound) am->sound->SetGain(SoundVolume());
}

bool Fullscreen() {
    return Flag(kFullscreenKey, 0) == 1;
}

bool WindowIsFullscreen() {
    return engine::RenderModule::WindowFullscreen();
}

void SetFullscreen(bool on) {
    StoreFlag(kFullscreenKey, on);
    engine::RenderModule::SetWindowFullscreen(on);
}

void ToggleFullscreen() {
    // Starts from the window's real state and not the stored flag, as the two can differ.
    SetFullscreen(!WindowIsFullscreen());
}

bool Shake() {
    return Flag(kShakeKey, 1) == 1;
}
void SetShake(bool on) {
    StoreFlag(kShakeKey, on);
}

bool Vibration() {
    return DataGame::VibrateData() == 1;
}
void SetVibration(bool on) {
    // Stored before the buzz, because Rumble asks Vibration() and would otherwise still see the
    // old setting.
    DataGame::VibrateData(on ? 1 : 0);
    // A short buzz says the switch works (only when turned on, and only with a pad).
    if (on) Rumble(0.5f, 150);
}

void Rumble(float strength, int milliseconds) {
    if (!Vibration()) return;
    engine::InputModule::Rumble(strength, milliseconds);
}

const char* ActionName(Action a) {
    switch (a) {
        case Action::Left:
            return "LEFT";
        case Action::Right:
            return "RIGHT";
        case Action::Jump:
            return "JUMP";
        case Action::Pause:
            return "PAUSE";
    }
    return "";
}

// These strings name saved data: changing one would orphan the bindings players have already
// stored.
const char* PreferenceKey(Action a) {
    switch (a) {
        case Action::Left:
            return "keyleft";
        case Action::Right:
            return "keyright";
        case Action::Jump:
            return "keyjump";
        case Action::Pause:
            return "keypause";
    }
    return "";
}

Slots DefaultKeys(Action a) {
    switch (a) {
        case Action::Left:
            return {KeyCode::LeftArrow, KeyCode::A, KeyCode::None};
        case Action::Right:
            return {KeyCode::RightArrow, KeyCode::D, KeyCode::None};
        case Action::Jump:
            return {KeyCode::Space, KeyCode::UpArrow, KeyCode::W};
        case Action::Pause:
            return {KeyCode::Escape, KeyCode::P, KeyCode::None};
    }
    return {};
}

Slots Keys(Action a) {
    engine::PreferenceStore* p = Prefs();
    if (!p || !p->HasKey(PreferenceKey(a))) return DefaultKeys(a);
    Slots s;
    // Unreadable text is left in the store; the defaults stand in for it on each read until a new
    // binding or a reset replaces it.
    if (!Parse(p->GetString(PreferenceKey(a)), s)) {
        engine::Debug::LogWarningf("Settings: unreadable keys for {} ('{}'); using the defaults", ActionName(a),
                                   p->GetString(PreferenceKey(a)));
        return DefaultKeys(a);
    }
    return s;
}

// Returns an empty string on success, otherwise the message for the player, with nothing stored.
// KeyCode::None clears the slot.
std::string Bind(Action a, int slot, KeyCode key) {
    if (slot < 0 || slot >= kSlots) return "No such key slot";
    Slots mine = Keys(a);
    if (key == KeyCode::None) {
        // Counts the keys in the other slots. Clearing the only bound slot finds 0 and is refused,
        // while clearing an empty slot beside it finds 1 and passes.
        int left = 0;
        for (int i = 0; i < kSlots; ++i)
            if (i != slot && mine[i] != KeyCode::None) ++left;
        if (left == 0) return std::string(ActionName(a)) + " needs at least one key";
        mine[slot] = KeyCode::None;
        Store(a, mine);
        return {};
    }
    const std::string name = engine::KeyName(key);
    switch (key) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
        case KeyCode::Backspace:
            return name + " is kept for the menus";
        case KeyCode::F11:
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt:
            return name + " is kept for the fullscreen switch";
        case KeyCode::K:
            return "K is kept as the test fire key";
        case KeyCode::Keypad9:
            return "Keypad9 is kept as the test flash key";
        case KeyCode::Escape:
            // For pause, Escape goes on to the duplicate check below like an ordinary key.
            if (a != Action::Pause) return "Escape is kept for pause and back";
            break;
        default:
            break;
    }
    // Looks through every slot of every action, so one key cannot serve two. The slot being set is
    // skipped, so giving it the key it already has succeeds. With default keys, D for jump is
    // refused as used for RIGHT.
    for (int i = 0; i < kActionCount; ++i) {
        auto other = static_cast<Action>(i);
        Slots s = other == a ? mine : Keys(other);
        for (int j = 0; j < kSlots; ++j) {
            if (s[j] != key || (other == a && j == slot)) continue;
            if (other == a) return name + " is already a " + ActionName(a) + " key";
            return name + " is already used for " + ActionName(other);
        }
    }
    mine[slot] = key;
    Store(a, mine);
    return {};
}

void ResetKeys() {
    if (engine::PreferenceStore* p = Prefs())
        for (int i = 0; i < kActionCount; ++i) p->DeleteKey(PreferenceKey(static_cast<Action>(i)));
    ApplyKeys();
}

// The false and true pick the two directions of the same axis. No list is empty, since Keys
// returns either a parsed set with at least one key or the defaults.
void ApplyKeys() {
    engine::Input::SetAxisKeys("Horizontal", false, Bound(Keys(Action::Left)));
    engine::Input::SetAxisKeys("Horizontal", true, Bound(Keys(Action::Right)));
    engine::Input::SetButtonKeys("Jump", Bound(Keys(Action::Jump)));
    engine::Input::SetButtonKeys("Pause", Bound(Keys(Action::Pause)));
}

void ApplyAll() {
    ApplyVolumes();
    ApplyKeys();
    // F11 and Alt+Enter switch the window from anywhere; the new state is kept for the next start.
    engine::RenderModule::onFullscreenToggled = [](bool on) { StoreFlag(kFullscreenKey, on); };
    // Only ever switches to fullscreen: a window that is already fullscreen stays so even when the
    // stored flag is off.
    if (Fullscreen() && !WindowIsFullscreen()) engine::RenderModule::SetWindowFullscreen(true);
}

}  // namespace GameSettings
