#pragma once
// The run's heads-up layer: the pause toggle, the on-screen joystick and jump button shown or hidden
// by the run's events, the completion panel, the loading bar of the way back to the menu, and the wave
// colour of the buttons. The pause also opens on its own when the window loses focus (a phone app sent
// to the background) and toggles with the "Pause" button (Escape).
#include <vector>

#include "core/GameEnums.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class ProgressBar;
class UiImage;
}  // namespace engine
class GameManager;
class PlayerMovement;

class UIController : public engine::Component {
public:
    static constexpr const char* kMenuScene = "MainMenu1";
    static constexpr int kLoadSteps = 100;
    static constexpr float kResumeTime = 0.1f;

    static UIController* Instance;

    GameManager* gameManager = nullptr;
    engine::EntityRef pausePanel;
    engine::EntityRef pausePTrf;
    bool isPause = false;
    GameState state = GameState::Opening;
    engine::EntityRef CompletePanelP;
    engine::EntityRef joystick;
    engine::EntityRef jumpBtn;
    engine::EntityRef loadPanel;
    engine::ProgressBar* sliderLoad = nullptr;
    std::vector<engine::UiImage*> Btn;
    std::vector<engine::Color> colors;
    PlayerMovement* variableJoystick =
        nullptr;  // kept for the movement's own use; the controller never reads it

    ~UIController() override;

    void PauseGamee();
    void CompleteWave();
    void DisableJoystick();
    void EnableJoystick();
    void ReturnHome();

    // The way back to the menu is under way (a second request is ignored).
    bool returningHome() const { return returning_; }
    // The pause panel is closing (the 0.1 s before it hides).
    bool resuming() const { return resuming_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PauseRoutine();
    engine::Routine ReturnHomeRoutine();
    // The window lost focus: open the pause panel unless it is already up.
    void OnApplicationPause(bool paused);
    static void HookApplicationPause();

    float storedTimeScale_ = 1;
    bool resuming_ = false;
    bool returning_ = false;
};
