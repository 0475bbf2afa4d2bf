#include "run/MainGameScene.h"

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameUtils.h"
#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "rig/CameraBounds.h"
#include "rig/CameraFollow.h"
#include "run/GameController.h"
#include "enemies/templates/EnemyTemplates.h"
#include "run/LevelSystem.h"
#include "run/MapController.h"
#include "core/MapLayers.h"
#include "run/TiledMap.h"
#include "run/ui/RunScreens.h"
#include "run/ui/RunUiArt.h"

namespace {

// The view: close enough that the character stands out (some 8 % of the screen's height) and follows it
// through the map; the play space stays the maps' own screen (GameUtils::kPlayHalfHeight).
constexpr float kViewHalfHeight = 4.5f;
// The view looks this far under the map's floor so the character, standing on it, is above the controls.
constexpr float kViewBelowFloor = 1.5f;

void BuildExperienceBar(engine::Scene& scene) {
    if (LevelSystem::Instance) return;  // the bar of an earlier map of this run carries on
    engine::Canvas* canvas = engine::CreateCanvas(scene, "ExpBarCanvas", 5);
    engine::Entity* root = canvas->entity();
    engine::Entity* back = engine::CreateUiElement(root, "ExpBar", {0, -40}, {900, 36});
    auto* brt = back->GetComponent<engine::RectTransform>();
    brt->SetAnchors({0.5f, 1}, {0.5f, 1});
    brt->SetPivot({0.5f, 1});
    back->AddComponent<engine::UiImage>()->SetColor(engine::Color(0.08f, 0.1f, 0.14f, 0.85f));
    engine::Entity* fill = engine::CreateUiElement(back, "Fill");
    fill->GetComponent<engine::RectTransform>()->StretchToParent(4, 4, 4, 4);
    auto* img = fill->AddComponent<engine::UiImage>();
    img->SetType(engine::UiImage::Type::Filled);
    img->SetFillAmount(0);
    engine::Entity* label = engine::CreateUiElement(back, "Level");
    label->GetComponent<engine::RectTransform>()->StretchToParent();
    auto* txt = label->AddComponent<engine::UiText>();
    auto* bar = root->AddComponent<LevelSystem>();
    bar->image = img;
    bar->levelTxt = txt;
    bar->colors = run_ui_art::WaveColors();  // the accent the run's buttons take
}

}  // namespace

void BuildMainGameScene(engine::Scene& scene) {
    MapLayers::EnsureNames();
    GameManager* hub = GameManager::Instance;
    if (!hub) engine::Debug::LogError("MainGame: no hub; the run scene needs the start scene first");

    engine::Scene::Batch batch(scene);
    engine::Entity* ctl = scene.CreateEntity("GameController");
    auto* gc = ctl->AddComponent<GameController>();
    RunContext& run = RunContext::Of(scene);
    if (hub) {
        gc->playerDataC = hub->playerData;
        run.weaponsData = hub->weaponsData;
    }
    gc->waveData = DataAssets::Waves();
    run.enemyBulletHolder = engine::EntityRef(scene.CreateEntity("EnemyBulletHolder"));
    run.customDamageHolder = engine::EntityRef(scene.CreateEntity("CustomDamageHolder"));
    EnemyTemplates::AssignRunEffects(run, ctl);

    {
        engine::FrameCost::Scope cost(engine::Work::UiBuild);
        BuildRunScreens(scene, gc);
    }

    // The fade covers everything, so it is the top canvas.
    engine::Canvas* fadeCanvas = engine::CreateCanvas(scene, "FadeCanvas", 100);
    engine::Entity* fade = engine::CreateUiElement(fadeCanvas->entity(), "Fade");
    fade->GetComponent<engine::RectTransform>()->StretchToParent();
    auto* fadeImg = fade->AddComponent<engine::UiImage>();
    fadeImg->SetColor(engine::Color(0, 0, 0, 1));
    fadeImg->raycastTarget = false;
    engine::Entity* mc = scene.CreateEntity("MapController");
    auto* mapController = mc->AddComponent<MapController>();
    mapController->fadeImg = fadeImg;
    mapController->waveData = gc->waveData;

    engine::Entity* camEntity = scene.CreateEntity("Main Camera");
    camEntity->SetTag("MainCamera");
    camEntity->transform().SetPosition(engine::Vector3(0, 0, -10));
    // Maps are 18 tiles tall, 32 wide (16:9), centred on the origin: one play space, which the border
    // keeps the character in while the closer view follows it.
    camEntity->AddComponent<engine::Camera>()->orthographicSize = kViewHalfHeight;
    auto* follow = camEntity->AddComponent<CameraFollow>();
    follow->waitForBounds = true;
    follow->extendBelow = kViewBelowFloor;
    follow->lookAhead = 1.2f;
    follow->verticalOffset = 0.6f;
    camEntity->AddComponent<VCamController>();

    engine::Entity* border = scene.CreateEntity("BorderCam");
    border->SetLayer(MapLayers::kGround);
    border->AddComponent<engine::EdgeCollider2D>();
    border->AddComponent<SetUpBorderCam>()->playHalfHeight = GameUtils::kPlayHalfHeight;

    if (const engine::EntityTemplate* body = engine::Resources::FindTemplate(kCharacterTemplate))
        engine::Instantiate(body, {}, {}, nullptr, &scene);
    else
        engine::Debug::LogWarning(std::string("MainGame: no character template '") + kCharacterTemplate + "'");

    engine::FrameCost::Scope cost(engine::Work::UiBuild);
    BuildExperienceBar(scene);
}

std::vector<std::function<void()>> PreloadMainGameScene() {
    return {[] { TiledMap::LoadTemplate(MapController::MapName(DataGame::WaveIdData(), DataGame::LevelIdData())); }};
}
