#include "run/MapController.h"

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"
#include "core/RunCharacter.h"
#include "run/TiledMap.h"

std::string MapController::MapName(int waveId, int levelId) {
    return "Wave" + std::to_string(waveId + 1) + "/Map" + std::to_string(levelId);
}

void MapController::Awake() {
    gameManager = GameManager::Instance;
    StartRoutine(FadeIn());
}

engine::Routine MapController::FadeIn() {
    if (fadeImg) fadeImg->SetAlpha(1);
    co_await engine::WaitSeconds(0.2f);
    if (fadeImg) engine::TweenFade(*fadeImg, 0, 0.5f);
}

void MapController::Start() {
    if (!gameManager) gameManager = GameManager::Instance;
    const int wave = DataGame::WaveIdData();
    const int level = DataGame::LevelIdData();
    engine::Debug::Log("Wave" + std::to_string(gameManager ? gameManager->waveid : wave) + "/Map" +
                       std::to_string(gameManager ? gameManager->mapId : 0));
    if (!waveData) waveData = DataAssets::Waves();

    engine::Scene::Batch batch(*scene());  // the map wakes with the character already in place
    const std::string name = MapName(wave, level);
    if (const engine::EntityTemplate* tpl = TiledMap::LoadTemplate(name)) {
        engine::Entity* created = engine::Instantiate(tpl, {}, {}, nullptr, scene());
        created->SetName(name);
        map = engine::EntityRef(created);
    }
    playerPositions = waveData->waveInfos.at(static_cast<size_t>(wave)).playerPos;
    Observer::EventDispatcher::Instance().RegisterListener(EventID::NextMap,
                                                           Observer::Callback(this, &MapController::NextMap));
    playerAttack = scene()->FindObjectOfType<IRunCharacter>();
    if (playerAttack)
        if (engine::Entity* body = playerAttack->CharacterEntity())
            body->transform().SetPosition(playerPositions.at(static_cast<size_t>(level)));
    if (map) map->SetActive(true);
}

void MapController::NextMap() { StartRoutine(NextMapRoutine()); }

engine::Routine MapController::NextMapRoutine() {
    co_await engine::WaitSeconds(0.3f);
    if (fadeImg) engine::TweenFade(*fadeImg, 1, 0.3f);
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
    co_await engine::WaitSeconds(0.3f);
    if (map) map->SetActive(false);
    if (gameManager) gameManager->mapId += 1;
    co_await engine::WaitSeconds(0.1f);
    engine::SceneManager::Get().LoadScene(kRunScene);
}
