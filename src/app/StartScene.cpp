#include "app/StartScene.h"

#include "menu/DevStart.h"
#include "menu/MenuArt.h"
#include "run/LevelPictures.h"
#include "run/MapController.h"

#include "core/CheckNetwork.h"
#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "app/GameLoader.h"
#include "core/GameManager.h"
#include "platform/render/PaintedPicture.h"
#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Painter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/AdPanel.h"
#include "services/AdlinkBridge.h"
#include "services/AudioManager.h"
#include "services/GameSettings.h"
#include "services/TrelmoBridge.h"

using engine::Color;
using engine::Painter;
using engine::Sprite;
using engine::Vector2;

namespace {

using SceneContent = GameScenes::Content;

// The objects that live for the whole process, first placed in whichever scene the process starts with.
void SpawnSurvivors(engine::Scene& scene) {
    GameManager::Spawn(scene);
    AudioManager::Spawn(scene);
    // Volumes, keys and the window as the player left them.
    GameSettings::ApplyAll();
    AdlinkBridge::Spawn(scene);
    TrelmoBridge::Spawn(scene);
    AdPanel::Spawn(scene);
}

void BuildContent(const SceneContent& content, engine::Scene& scene) {
    // A process started straight in this scene (a --scene run) gets the survivors here.
    if (!GameManager::Instance) SpawnSurvivors(scene);
    if (content.build)
        content.build(scene);
    else
        engine::Debug::Logf("Scene '{}' has no content registered yet", scene.name());
}

std::vector<std::function<void()>> PreloadSteps(const SceneContent& content) {
    return content.preload ? content.preload() : std::vector<std::function<void()>>{};
}

const Color kNight{0.07f, 0.08f, 0.13f, 1};
const Color kGold{0.98f, 0.72f, 0.2f, 1};

// A rounded bar with a soft highlight along its top.
Sprite Pill(const char* name, int w, int h, Color fill, bool outlined) {
    return engine::PaintedPicture(name, w, h, [=](Painter& p) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        p.FillRoundedRect({2, 2, fw - 4, fh - 4}, (fh - 4) / 2, fill);
        p.FillRoundedRect({fh / 3, fh / 6, fw - fh * 2 / 3, fh / 5}, fh / 10, Color(1, 1, 1, 0.22f));
        if (outlined) p.OutlinePass();
    });
}
// The frame nine-slices to any length; the fill is painted at its own size, since a filled picture is
// cut, not sliced.
constexpr float kPillBorder = 30;
constexpr Vector2 kBarSize{1000, 60};
constexpr float kBarInset = 8;

Sprite Ring() {
    return engine::PaintedPicture("UI/LoadRing", 96, 96, [](Painter& p) {
        p.StrokeCircle({48, 48}, 36, 14, kGold);
        p.GlowPass(Color(1, 0.8f, 0.3f, 0.6f), 6);
    });
}

engine::UiImage* Image(engine::Entity* parent, const char* name, Vector2 pos, Vector2 size) {
    return engine::CreateUiElement(parent, name, pos, size)->AddComponent<engine::UiImage>();
}

void BuildLoadingScreen(engine::Scene& scene) {
    engine::Canvas* canvas = engine::CreateCanvas(scene, "LoadingCanvas");
    engine::Entity* root = canvas->entity();

    engine::UiImage* bg = Image(root, "Background", {}, {});
    bg->rectTransform()->StretchToParent();
    bg->SetColor(kNight);

    engine::Entity* title = engine::CreateUiElement(root, "Title", {0, 140}, {1400, 200});
    auto* text = title->AddComponent<engine::UiText>();
    text->SetText("SHARDFALL");
    text->fontSize = 150;
    text->SetColor(kGold);
    text->outlineWidth = 6;

    engine::UiImage* frame = Image(root, "Bar", {0, -230}, kBarSize);
    frame->SetSprite(Pill("UI/BarFrame", 64, 64, Color(0.16f, 0.18f, 0.26f, 1), true));
    frame->SetType(engine::UiImage::Type::Sliced);
    frame->border = {kPillBorder, kPillBorder, kPillBorder, kPillBorder};
    engine::UiImage* fill = Image(frame->entity(), "Fill", {}, {});
    fill->rectTransform()->StretchToParent(kBarInset, kBarInset, kBarInset, kBarInset);
    fill->SetSprite(Pill("UI/BarFill", static_cast<int>(kBarSize.x - 2 * kBarInset),
                         static_cast<int>(kBarSize.y - 2 * kBarInset), kGold, false));
    fill->SetType(engine::UiImage::Type::Filled);
    fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    auto* bar = frame->entity()->AddComponent<engine::ProgressBar>();
    bar->fill = fill;

    engine::UiImage* track = Image(root, "LoadTrack", {-130, -340}, {72, 72});
    track->SetSprite(Ring());
    track->SetColor(Color(1, 1, 1, 0.15f));
    engine::UiImage* ring = Image(root, "Load", {-130, -340}, {72, 72});
    ring->SetSprite(Ring());
    ring->SetType(engine::UiImage::Type::Filled);
    ring->fillMethod = engine::UiImage::FillMethod::Radial360;
    ring->fillOrigin = engine::UiImage::RadialTop;
    ring->SetFillAmount(0);
    engine::Entity* label = engine::CreateUiElement(root, "LoadingText", {60, -340}, {320, 80});
    auto* loading = label->AddComponent<engine::UiText>();
    loading->SetText("LOADING");
    loading->fontSize = 48;
    loading->outlineWidth = 3;

    engine::Entity* loader = scene.CreateEntity("GameLoader");
    auto* gl = loader->AddComponent<GameLoader>();
    gl->slider = bar;
    gl->load = ring;
    loader->AddComponent<CheckNetwork>();
}

// The level pictures of the map the next run starts on, queued for painting.
void PrepareRunPictures() {
    level_pictures::Prepare(
        level_pictures::LookForMap(MapController::MapName(DataGame::WaveIdData(), DataGame::LevelIdData())));
}

}  // namespace

void RegisterGameScenes() {
    engine::SceneManager& sm = engine::SceneManager::Get();
    sm.Register(GameScenes::kStart, &StartScene::Build);
    sm.Register(
        GameScenes::kMenu,
        [](engine::Scene& s) {
            engine::FrameCost::Scope cost(engine::Work::UiBuild);  // the menu is all panels
            BuildContent(GameScenes::MenuContent(), s);
            // While the player looks at the menu, the frames paint the level of the coming run.
            PrepareRunPictures();
        },
        [] {
            std::vector<std::function<void()>> steps;
            // The menu starts its music at its first frame: ready it (and the effects) while the loading
            // bar is up.
            steps.push_back([] {
                if (AudioManager* am = AudioManager::Instance) {
                    if (const engine::AudioClipPtr& clip = am->MainMenuBGM.get(); clip && am->music)
                        am->music->backend().Prepare(clip);
                    if (am->sound) am->PrepareEffects();
                }
            });
            for (auto& step : PreloadSteps(GameScenes::MenuContent())) steps.push_back(std::move(step));
            return steps;
        });
    sm.Register(
        GameScenes::kRun, [](engine::Scene& s) { BuildContent(GameScenes::RunContent(), s); },
        [] { return PreloadSteps(GameScenes::RunContent()); });
}

void StartScene::Build(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    SpawnSurvivors(scene);
    BuildLoadingScreen(scene);
    // The pictures of the scene that comes next are queued now, so the frames of the loading bar paint
    // them (a few milliseconds each) and its first frame finds them ready.
    // (The hub reads the interrupted run at its first frame; the stored map says the same already.)
    if (DataGame::LevelIdData() < 1)
        MenuArt::PaintAll(DataGame::WaveIdData());
    else
        PrepareRunPictures();
}
