/*
 * Start tests readiness once and either loads directly or leaves the wait to a routine; both paths
 * end in CheckLoad.
 */
#include "app/LoadFirstScene.h"

#include "core/GameManager.h"
#include "app/StartScene.h"
#include "platform/SceneManager.h"

namespace {
bool HubReady() {
    // A missing hub counts as ready, otherwise the wait would never end without one.
    return !GameManager::Instance || GameManager::Instance->started();
}
}  // namespace

void LoadFirstScene::Start() {
    if (HubReady())
        CheckLoad();
    else
        StartRoutine(LoadAfterHub());
}

engine::Routine LoadFirstScene::LoadAfterHub() {
    co_await engine::WaitUntil(HubReady);
    CheckLoad();
}

void LoadFirstScene::CheckLoad() {
    engine::SceneManager::Get().LoadScene(GameScenes::NextScene());
}
