/*
 * Takes the run scene from a black screen to a playable map and on to the next one. Awake starts
 * the fade-in, while Start checks the stored wave and level against the wave table, instantiates
 * the map's template, moves the character to that level's start position and begins listening for
 * EventID::NextMap. That event runs a timed routine that fades out, posts the save event, steps
 * the map counter and reloads the scene, so a fresh MapController repeats the cycle. When the
 * checks or the load fail, Start leaves early through Unplayable.
 */
#include "run/MapController.h"

#include <fmt/format.h>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "core/RunCharacter.h"
#include "run/TiledMap.h"
#include "run/ui/UIController.h"

// The wave id counts from 0 and is raised by one, while the level id is used as it is: wave 0,
// level 2 gives "Wave1/Map2".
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
    // A stored place the wave table does not have, or a map file that does not load, ends the run here.
    std::string why;
    const auto& waves = waveData->waveInfos;
    // Both indices are checked before the table is read. Levels count from 0, so with three start
    // positions level 3 is already out.
    if (wave < 0 || static_cast<size_t>(wave) >= waves.size())
        why = fmt::format("Map '{}': wave {} is not in the wave table ({} waves)", name, wave + 1,
                          waves.size());
    else if (level < 0 || static_cast<size_t>(level) >= waves[static_cast<size_t>(wave)].playerPos.size())
        why = fmt::format("Map '{}': map {} is not in wave {} of the wave table", name, level, wave + 1);
    // The load is skipped once why holds a reason, so the earlier message reaches the notice.
    const engine::EntityTemplate* tpl = why.empty() ? TiledMap::LoadTemplate(name, &why) : nullptr;
    if (!tpl) {
        Unplayable(why);
        return;
    }
    engine::Entity* created = engine::Instantiate(tpl, {}, {}, nullptr, scene());
    created->SetName(name);
    map = engine::EntityRef(created);
    playerPositions = waves.at(static_cast<size_t>(wave)).playerPos;
    // Registered after the early return above, so an unplayable map does not react to NextMap.
    Observer::EventDispatcher::Instance().RegisterListener(EventID::NextMap,
                                                           Observer::Callback(this, &MapController::NextMap));
    playerAttack = scene()->FindObjectOfType<IRunCharacter>();
    if (playerAttack)
        if (engine::Entity* body = playerAttack->CharacterEntity())
            body->transform().SetPosition(playerPositions.at(static_cast<size_t>(level)));
    if (map) map->SetActive(true);
}

void MapController::Unplayable(const std::string& why) {
    const std::string& text = why;  // names the map and, where there is one, the field at fault
    engine::Debug::LogError(text + "; back to the menu");
    engine::Time::timeScale = 0;  // nothing moves behind the notice
    if (fadeImg) fadeImg->SetAlpha(1);

    // Order 110 puts the notice above the fade canvas, which has order 100 and is fully black by
    // now.
    engine::Canvas* canvas = engine::CreateCanvas(*scene(), "MapNoticeCanvas", 110);
    engine::Entity* panel = engine::CreateUiElement(canvas->entity(), "MapNotice", {0, 0}, {1500, 520});
    panel->AddComponent<engine::UiImage>()->SetColor(engine::Color(0.12f, 0.13f, 0.2f, 0.95f));
    auto line = [&](const char* id, const std::string& s, float y, float height, int size, engine::Color c) {
        engine::Entity* e = engine::CreateUiElement(panel, id, {0, y}, {1380, height});
        auto* t = e->AddComponent<engine::UiText>();
        t->SetText(s);
        t->fontSize = size;
        t->SetColor(c);
    };
    line("Title", "This map cannot be played", 170, 110, 72, engine::Color(1, 0.55f, 0.4f, 1));
    line("Reason", text, 0, 220, 40, engine::Color(0.92f, 0.92f, 0.95f, 1));
    line("Back", "Back to the menu...", -180, 80, 44, engine::Color(0.98f, 0.72f, 0.2f, 1));
    StartRoutine(BackToMenu());
}

engine::Routine MapController::BackToMenu() {
    // Counted in real time because Unplayable has set the time scale to 0.
    co_await engine::WaitRealSeconds(kUnplayableNoticeSeconds);
    // The run screens' way home also settles the experience bar and the time scale.
    if (UIController* ui = UIController::Instance) {
        ui->ReturnHome();
        co_return;
    }
    // This path undoes Unplayable's zero time scale itself, or the menu would load with time
    // stopped.
    engine::Time::timeScale = 1;
    engine::SceneManager::Get().LoadScene(UIController::kMenuScene);
}

void MapController::NextMap() { StartRoutine(NextMapRoutine()); }

// The fade begins at 0.3 s and ends at 0.6 s, when the map is switched off behind it; the reload
// follows at 0.7 s.
engine::Routine MapController::NextMapRoutine() {
    co_await engine::WaitSeconds(0.3f);
    if (fadeImg) engine::TweenFade(*fadeImg, 1, 0.3f);
    // Posted before mapId goes up, so a listener called during the post still reads the finished
    // map's number.
    Observer::EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
    co_await engine::WaitSeconds(0.3f);
    if (map) map->SetActive(false);
    if (gameManager) gameManager->mapId += 1;
    co_await engine::WaitSeconds(0.1f);
    engine::SceneManager::Get().LoadScene(kRunScene);
}
