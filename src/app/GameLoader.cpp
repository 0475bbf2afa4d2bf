/*
 * Start begins LoadVisual, which fills the bar over a fixed number of frames and starts the scene
 * load as its last step. The two routines therefore run one after the other.
 */
#include "app/GameLoader.h"

#include "app/StartScene.h"
#include "platform/SceneManager.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UiImage.h"

void GameLoader::Start() {
    StartRoutine(LoadVisual());
}

engine::Routine GameLoader::LoadVisual() {
    for (int i = 0; i < kBarSteps; ++i) {
        // 100 steps of 0.01 add 1.0 in all; without a bar the frames still pass.
        if (engine::ProgressBar* bar = slider.get()) bar->SetValue(bar->value() + kBarStep);
        co_await engine::NextFrame();
    }
    StartRoutine(LoadYourAsyncScene(GameScenes::NextScene()));
}

engine::Routine GameLoader::LoadYourAsyncScene(std::string /*sceneName*/) {
    const std::shared_ptr<engine::AsyncOperation> op =
        engine::SceneManager::Get().LoadSceneAsync(GameScenes::NextScene());
    // The switch to the new scene ends this routine with the start scene.
    while (!op->isDone()) {
        if (engine::UiImage* img = load.get()) img->SetFillAmount(op->progress());
        co_await engine::NextFrame();
    }
}
