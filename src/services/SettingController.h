#pragma once
// The settings panel of the main menu: music and sound toggles whose state is the stored setting,
// mirrored in the hub and applied to the audio manager's channels. The panel slides in from the right
// and its images fade in each time it is shown; hidden, it waits off screen and transparent.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class Button;
class RectTransform;
class UiImage;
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

    void ToggleMusic();
    void ToggleSound();
    engine::Button* backButton() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SetUpSetting();
    void Hide();
    void ShowToggle(const engine::ComponentRef<engine::UiImage>& toggle, bool on) const;
};
