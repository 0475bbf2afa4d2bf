#pragma once
// The settings panel of the main menu (and of the pause): music and sound toggles whose state is the
// stored setting, mirrored in the hub and applied to the audio manager's channels; music and effects
// volume sliders; fullscreen, screen shake and vibration switches; and the keys of LEFT, RIGHT, JUMP
// and PAUSE, three each, rebound by pressing a key box and then the new key. The panel slides in from
// the right and its images fade in each time it is shown (in real time, so it works in the paused
// run); hidden, it waits off screen and transparent.
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine
class AudioManager;
class GameManager;

class SettingController : public engine::Component {
public:
    static constexpr float kHiddenX = 2000.0f;  // canvas units right of the centre: off screen

    GameManager* gameManager = nullptr;    // cached at the first frame
    AudioManager* audioManager = nullptr;  // cached at the first frame
    engine::EntityRef settingPanel;
    engine::ComponentRef<engine::UiImage> musicToggle;
    engine::ComponentRef<engine::UiImage> soundToggle;
    engine::Sprite On;
    engine::Sprite Off;
    engine::ComponentRef<engine::RectTransform> mainSettingRect;
    engine::ComponentRef<engine::RectTransform> backBtnRect;
    std::vector<engine::ComponentRef<engine::UiImage>> images;

    // Builds the panel under a canvas (or any screen element), inactive: the menu shows and hides the
    // returned controller's entity. The toggles are wired to ToggleMusic / ToggleSound; the back button
    // (on backBtnRect's entity) is left for the menu to bind to its close action.
    static SettingController* Build(engine::Entity* canvas);

    // The two volume sliders, 0..1, and the three switches.
    engine::ComponentRef<engine::Slider> musicVolume;
    engine::ComponentRef<engine::Slider> soundVolume;
    engine::ComponentRef<engine::UiImage> fullscreenToggle;
    engine::ComponentRef<engine::UiImage> shakeToggle;
    engine::ComponentRef<engine::UiImage> vibrateToggle;
    // Key boxes by action and slot, and the line that says what a key press did.
    std::array<std::array<engine::ComponentRef<engine::UiText>, 3>, 4> keyTexts;
    engine::ComponentRef<engine::UiText> statusText;

    void ToggleMusic();
    void ToggleSound();
    void ToggleFullscreen();
    void ToggleShake();
    void ToggleVibrate();
    // Waits for the next key for one slot of an action (Escape or B cancels, Delete clears the slot).
    void StartRebind(int action, int slot);
    void ResetKeys();
    bool rebinding() const { return rebindAction_ >= 0; }
    engine::Button* backButton() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SetUpSetting();
    void Hide();
    void ShowToggle(const engine::ComponentRef<engine::UiImage>& toggle, bool on) const;
    // Shows every stored value that is not music or sound on/off.
    void ShowSettings();
    void ShowKeys();
    void EndRebind(const std::string& status);

    int rebindAction_ = -1;
    int rebindSlot_ = 0;
    int rebindFrame_ = 0;
    bool releaseCapture_ = false;
};
