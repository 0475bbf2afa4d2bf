#pragma once
// The pause panel: music and sound toggles (the stored settings, mirrored in the hub and applied to the
// audio channels), the icons of the perks taken this run, each with its description as a tooltip, and
// Resume, Settings (the full settings panel) and Home (after a question, the run ends as a defeat's
// Home ends it: back to the menu, nothing more spent).
#include <vector>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Routine.h"
#include "platform/render/Texture.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine
class AudioManager;
class GameController;
class GameManager;

class PauseController : public engine::Component {
public:
    static constexpr float kPopTime = 0.3f;

    GameManager* gameManager = nullptr;    // cached at creation
    AudioManager* audioManager = nullptr;  // cached at the first frame
    GameController* gameController = nullptr;
    std::vector<int> idPerks;
    engine::UiImage* musicToggle = nullptr;
    engine::UiImage* soundToggle = nullptr;
    engine::Sprite On;
    engine::Sprite Off;
    engine::EntityRef PausePanelRect;
    std::vector<engine::UiImage*> perkimg;
    std::vector<engine::Sprite> perkIcons;  // by perk id
    engine::Ease ease = engine::Ease::OutBack;
    // The settings panel and the leave question, both inside the pause and closed with it.
    engine::EntityRef settingsPanel;
    engine::EntityRef confirmPanel;
    // The band the perks' descriptions show in, and the line it shows while none does.
    engine::EntityRef tipArea;
    engine::UiText* tipHint = nullptr;
    static constexpr const char* kNoPerksText = "No perks yet";
    static constexpr const char* kReadPerkText = "Press a perk to read what it does";

    void OpenSettings();
    void CloseSettings();
    // Home: asks before the run is left; LeaveRun goes home the way the defeat screen does.
    void AskLeave();
    void CancelLeave();
    void LeaveRun();

    void ToggleMusic();
    void ToggleSound();
    void SetActivePerk();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SetUpSetting();
    void ScaleFrame(float to);
    // The run record's perk list as it is now (perks taken since the last pause included).
    void ReadPerks();
};
