#include "run/ui/UIController.h"

#include <memory>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "player/PlayerMovement.h"
#include "run/LevelSystem.h"

using Observer::Callback;
using Observer::EventDispatcher;

UIController* UIController::Instance = nullptr;

namespace {

void SetActive(const engine::EntityRef& ref, bool on) {
    if (engine::Entity* e = ref.get()) e->SetActive(on);
}

}  // namespace

UIController::~UIController() {
    if (Instance == this) Instance = nullptr;
}

void UIController::Awake() {
    if (!Instance) Instance = this;
    gameManager = GameManager::Instance;
    HookApplicationPause();
}

void UIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIController::HookApplicationPause() {
    // One hook per app, forwarding to whichever run screen is live: the app keeps its hooks for good,
    // and run scenes come and go with every map. The hook holds a token that dies with the app's hook
    // list, so a later app (tests make many) gets its own.
    static std::weak_ptr<int> hookAlive;
    static engine::App* hooked = nullptr;
    engine::App* app = engine::App::current();
    if (!app || (app == hooked && !hookAlive.expired())) return;
    auto token = std::make_shared<int>(0);
    hookAlive = token;
    hooked = app;
    app->onApplicationPause.push_back([token](bool paused) {
        if (Instance) Instance->OnApplicationPause(paused);
    });
}

void UIController::OnApplicationPause(bool paused) {
    // Coming back leaves the panel up: the player resumes from it, as on a phone.
    if (!paused || isPause || returning_) return;
    PauseGamee();
}

void UIController::Start() {
    if (!gameManager) gameManager = GameManager::Instance;
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::CompleteWave, Callback(this, &UIController::CompleteWave));
    bus.RegisterListener(EventID::DisableJoystick, Callback(this, &UIController::DisableJoystick));
    bus.RegisterListener(EventID::EnableJoystick, Callback(this, &UIController::EnableJoystick));
    // Every open hint closes when the pause panel goes.
    bus.RegisterListener(EventID::HideToolTipsEvent, Callback([] { engine::Tooltip::HideAll(); }));
    const int wave = DataGame::WaveIdData();
    if (wave >= 0 && static_cast<size_t>(wave) < colors.size())
        for (engine::UiImage* img : Btn)
            if (img) img->SetColor(colors[static_cast<size_t>(wave)]);
    bus.PostEvent(EventID::UpdateColorExpBar);
    if (wave >= 0 && static_cast<size_t>(wave) < colors.size())
        engine::FocusNavigator::SetRingColor(colors[static_cast<size_t>(wave)]);
}

void UIController::Update() {
    // Back (Escape, Backspace, B) also pauses, unless a panel's back button took it this frame or a
    // key binding screen is waiting for a key.
    const engine::FocusNavigator* nav = engine::FocusNavigator::current();
    if (nav && (nav->captured() || nav->backHandledThisFrame())) return;
    if (engine::Input::GetButtonDown("Pause") || engine::Input::GetButtonDown("Cancel")) PauseGamee();
}

void UIController::PauseGamee() {
    // A request while the panel is closing, or once the way home has begun, would undo that step.
    if (resuming_ || returning_) return;
    StartRoutine(PauseRoutine());
}

engine::Routine UIController::PauseRoutine() {
    if (!isPause) {
        if (gameManager) {
            state = gameManager->gameState;
            gameManager->gameState = GameState::Pausing;
        }
        SetActive(pausePanel, true);
        // Kept so that a pause taken while something else had slowed or stopped the game gives it back.
        storedTimeScale_ = engine::Time::timeScale;
        engine::Time::timeScale = 0;
        isPause = true;
        Wallet::Commit();  // a paused game may never come back: the fight's coins are stored now
        co_return;
    }
    resuming_ = true;
    if (gameManager) gameManager->gameState = state;
    engine::Time::timeScale = storedTimeScale_;
    if (engine::Entity* frame = pausePTrf.get())
        engine::TweenScale(frame->transform(), 0, kResumeTime)->SetUpdate(true);
    co_await engine::WaitRealSeconds(kResumeTime);
    SetActive(pausePanel, false);
    isPause = false;
    resuming_ = false;
    EventDispatcher::Instance().PostEvent(EventID::HideToolTipsEvent);
    if (engine::Entity* frame = pausePTrf.get()) {
        engine::TweenManager::Of(*frame->scene()).KillTarget(frame);
        frame->transform().SetLocalScale({1, 1, 1});
    }
}

void UIController::CompleteWave() {
    SetActive(CompletePanelP, true);
}

void UIController::DisableJoystick() {
    if (PlayerMovement::Instance) PlayerMovement::Instance->hAxis = 0;
    SetActive(joystick, false);
    SetActive(jumpBtn, false);
}

void UIController::EnableJoystick() {
    SetActive(joystick, true);
    SetActive(jumpBtn, true);
}

void UIController::ReturnHome() {
    if (returning_) return;
    returning_ = true;
    StartRoutine(ReturnHomeRoutine());
}

engine::Routine UIController::ReturnHomeRoutine() {
    SetActive(loadPanel, true);
    for (int i = 1; i <= kLoadSteps; ++i) {
        // Counted, not summed, so the bar ends exactly full.
        if (sliderLoad) sliderLoad->SetValue(static_cast<float>(i) / kLoadSteps);
        co_await engine::NextFrame();
    }
    engine::Time::timeScale = 1;
    // The experience bar outlives run scenes; its check, started now, finds the menu up and removes it.
    if (LevelSystem::Instance) LevelSystem::Instance->CheckEXPBarRestart();
    if (!engine::SceneManager::Get().LoadScene(kMenuScene)) {
        engine::Debug::LogError(std::string("UIController: the menu scene '") + kMenuScene +
                                "' is not registered");
        returning_ = false;
        SetActive(loadPanel, false);
    }
}
