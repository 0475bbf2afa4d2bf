/*
 * Builds the whole menu scene in code: a world-space background with its camera and particles,
 * then one canvas with the panels, buttons and covers. BuildMenuScene puts the MenuController on
 * the canvas root first, and the builders then fill in its references as they create the parts.
 * The stored wave is read once and handed down, so the parts painted by wave share one set of
 * colours. Clicks go from the buttons to the controller, which later slides, fades and switches
 * the parts made here. RegisterMenuScene hands the builder and its preload steps to GameScenes.
 */
#include "menu/MenuScene.h"

#include <string>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/GameScenes.h"
#include "menu/ButtonAnimBigSmall.h"
#include "menu/ChangeColorBG.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/SaveNotice.h"
#include "menu/Toast.h"
#include "menu/MenuCoinBurst.h"
#include "menu/DevStart.h"
#include "core/GameManager.h"
#include "menu/PopUpCheckShardControl.h"
#include "menu/energy/EnergyMeter.h"
#include "menu/inventory/InventoryPanel.h"
#include "menu/inventory/PanelKit.h"
#include "menu/rewards/RewardPanels.h"
#include "menu/upgrade/UpgradePanel.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/ControlHints.h"
#include "services/SettingController.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace {

// Holds the flag between RegisterMenuScene, which sets it, and the registered builder, which
// captures nothing and reads it at each build.
bool& DevStripWanted() {
    static bool on = false;
    return on;
}

using panel_kit::Element;
using panel_kit::Framed;
using panel_kit::kGold;
using panel_kit::kInk;
using panel_kit::Label;
using panel_kit::Picture;

constexpr float kWorldHalfHeight = 5.4f;  // the camera shows 10.8 units: 100 canvas units each at 1080p

// The graphic has to be on the entity before this call, because the hit padding is set on it;
// without one the padding is silently dropped.
engine::Button* MakeButton(Entity* e, float hitPadding) {
    if (auto* g = e->GetComponent<engine::Graphic>()) g->SetHitPadding(hitPadding);
    auto* b = e->AddComponent<engine::Button>();
    e->AddComponent<ButtonAnimBigSmall>();
    return b;
}

void BuildBackground(engine::Scene& scene, int wave) {
    const MenuPalette& pal = MenuArt::Palette(wave);
    Entity* cam = scene.CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(engine::Vector3(0, 0, -10));
    auto* camera = cam->AddComponent<engine::Camera>();
    // The view is 10.8 units high and, at 16:9, 19.2 wide. The 22.4 by 12.6 background below
    // therefore reaches 1.6 units past each side and 0.9 past the top and bottom.
    camera->orthographicSize = kWorldHalfHeight;
    camera->backgroundColor = pal.skyTop;

    Entity* bg = scene.CreateEntity("Background");
    auto* sr = bg->AddComponent<engine::SpriteRenderer>();
    sr->sprite = MenuArt::Background(wave);
    // A little larger than a 16:9 view, so wider screens show no edge.
    sr->size = {22.4f, 12.6f};
    // The particles use -90, so they lie in front of the background and still behind anything at
    // the default order of 0.
    sr->sortingOrder = -100;
    auto* colours = bg->AddComponent<ChangeColorBG>();
    colours->colors = MenuArt::ParticleRamps(wave);

    struct Motes {
        const char* name;
        float y, rate, sizeMin, sizeMax, lifeMin, lifeMax;
        bool additive;
    };
    const Motes kinds[] = {{"BgMotes", -3.5f, 7, 0.06f, 0.18f, 6, 10, false},
                           {"BgGlows", -2.0f, 1.5f, 0.35f, 0.7f, 8, 12, true}};
    for (const Motes& m : kinds) {
        Entity* e = scene.CreateEntity(m.name);
        e->transform().SetPosition(engine::Vector3(0, m.y, 0));
        auto* ps = e->AddComponent<engine::ParticleSystem>();
        engine::ParticleSettings& s = ps->main();
        s.shape = engine::EmitterShape::Circle;
        s.shapeRadius = 10;
        s.startSpeed = {0.05f, 0.25f};
        s.gravity = {0, 0.06f};
        s.startSize = {m.sizeMin, m.sizeMax};
        s.startLifetime = {m.lifeMin, m.lifeMax};
        s.rateOverTime = m.rate;
        // Well above what the rates can reach: 7 a second living up to 10 seconds makes about 70
        // motes, and 1.5 a second for 12 seconds makes 18 glows.
        s.maxParticles = 120;
        s.additive = m.additive;
        s.sizeOverLifetimeEnd = 0.6f;
        ps->sortingOrder = -90;
        // The component that got the wave's colour ramps is also given each particle system, so
        // both kinds have to be added here.
        colours->particlesBG.emplace_back(ps);
    }
}

// One counter of the top bar: a framed pill, its icon overlapping the left end, the number after it.
engine::UiText* Counter(Entity* bar, const char* name, float x, const engine::Sprite& icon, int wave) {
    Entity* box = Element(bar, name, {x, 0}, {330, 92});
    Framed(box, MenuArt::CounterPill(wave), MenuArt::kPillBorder)->raycastTarget = false;
    // Measured from the pill's centre, the icon runs from -206 to -94 while the pill ends at -165,
    // so about 41 units stick out. The number's box starts at -75, clear of the icon.
    Picture(box, "Icon", {-150, 0}, {112, 112}, icon);
    engine::UiText* t =
        Label(box, "Text", "0", {40, 0}, {230, 80}, 52, Color::white(), engine::TextAnchor::MiddleLeft);
    return t;
}

// The counters are 330 wide and stand 390 apart, which leaves gaps of 60 and keeps the outer
// edges, at 555, within the bar's half width of 560. The zeros they are built with last until
// Start writes the stored values.
void BuildTopBar(Entity* mainPanel, MenuController* ctl, int wave) {
    Entity* bar = Element(mainPanel, "UpperUI", {0, -14}, {1120, 120}, {0.5f, 1}, {0.5f, 1});
    ctl->upperUI = bar->GetComponent<engine::RectTransform>();
    ctl->coinText = Counter(bar, "Coins", -390, MenuArt::CoinIcon(), wave);
    ctl->crystalTxt = Counter(bar, "Crystals", 0, MenuArt::CrystalIcon(), wave);
    ctl->energyTxt = Counter(bar, "Energy", 390, MenuArt::EnergyIcon(), wave);

    // The spent amount drops from under the coin counter and fades.
    Entity* coins = ctl->coinText->transform()->parent()->entity();
    // The parent used here is the pill made by Counter, reached through its number, so the number
    // has to stay a direct child of the pill. The start position is the one ShowCoinsSpent returns
    // the text to after each drop.
    Entity* minus = Element(coins, "CoinMinusTxt", MenuController::kCoinMinusFrom, {260, 60}, {0, 0});
    auto* t = minus->AddComponent<engine::UiText>();
    t->fontSize = 44;
    t->SetColor(Color(1, 0.42f, 0.36f, 1));
    t->outlineWidth = 3;
    t->outlineColor = kInk;
    // Hidden until ShowCoinsSpent switches it on for the half second of the drop.
    minus->SetActive(false);
    ctl->CoinMinusTxt = t;
}

// Built at the shown position, so the first view needs no slide. "Wave 1" and "0/0" are
// placeholders that ShowStoredWave replaces; the emblem is chosen here and is not changed by it.
void BuildWaveCard(Entity* mainPanel, MenuController* ctl, int wave) {
    Entity* card = Element(mainPanel, "WaveChose", MenuController::kWaveChoseShown, {780, 300});
    Framed(card, MenuArt::Panel(wave), MenuArt::kPanelBorder)->raycastTarget = false;
    ctl->waveChoseTrf = card->GetComponent<engine::RectTransform>();
    Picture(card, "Emblem", {-225, 0}, {250, 250}, MenuArt::WaveEmblem(wave));
    ctl->waveTxt = Label(card, "WaveTxt", "Wave 1", {130, 52}, {440, 110}, 92, Color::white(),
                         engine::TextAnchor::MiddleLeft);
    Label(card, "StageCaption", "STAGE", {130, -44}, {200, 60}, 40, Color(0.75f, 0.78f, 0.86f, 1),
          engine::TextAnchor::MiddleLeft);
    ctl->lvlInWave = Label(card, "LvlInWave", "0/0", {290, -44}, {200, 70}, 56, MenuArt::Palette(wave).accent,
                           engine::TextAnchor::MiddleLeft);
}

void BuildPlayButton(Entity* mainPanel, MenuController* ctl) {
    Entity* play = Element(mainPanel, "BtnPlay", {0, -300}, {520, 200});
    auto* anim = play->AddComponent<engine::SkeletonGraphic>(MenuArt::PlayButton());
    anim->initialAnimation = "Idle";
    anim->scale = 100;
    // The listener keeps a plain pointer to the controller, which sits on the canvas root above
    // this button.
    MakeButton(play, 30)->onClick.AddListener([ctl] { ctl->LoadMainGame(); });
    engine::MarkPrimary(play);
    Label(play, "Label", "PLAY", {-40, 0}, {360, 140}, 96, Color::white());
    ctl->btnPlay = play->ref();
    // One skeleton serves both references. HideMenu and ShowMenu fade it through PlayAnim, and
    // StartRun changes its animation, while btnPlay switches the whole entity.
    ctl->PlayAnim = anim;
    ctl->StartImg = anim;
}

void BuildSideSlots(Entity* mainPanel, MenuController* ctl) {
    // Empty until their panels exist: the sliding sequences move the holders, and the buttons will
    // sit in them.
    ctl->btnInventoryTrf =
        Element(mainPanel, "BtnInventory", MenuController::kInventoryShown, {220, 200}, {0, 0.5f})
            ->GetComponent<engine::RectTransform>();
    ctl->btnUpgradeTrf =
        Element(mainPanel, "BtnUpgrade", MenuController::kUpgradeShown, {220, 200}, {0, 0.5f})
            ->GetComponent<engine::RectTransform>();
    // Kept as an entity and not as a rect, because the sequences switch this slot on and off and
    // do not slide it.
    ctl->btnDailyReward = Element(mainPanel, "BtnDailyReward", {-230, -42}, {220, 200}, {1, 0.5f})->ref();
}

void BuildSettingButton(Entity* mainPanel, MenuController* ctl, int wave) {
    Entity* gear = Element(mainPanel, "BtnSetting", {100, -84}, {128, 128}, {0, 1});
    gear->AddComponent<engine::UiImage>()->SetSprite(MenuArt::GearButton(wave));
    MakeButton(gear, 20)->onClick.AddListener([ctl] { ctl->OpenSetting(); });
    ctl->btnSetting = gear->ref();
}

// Two rows for development: the first calls the boss and video entries through pointers to
// members, the second calls TestWave with a wave index. Both lead to StartTestRun, past the play
// gate.
void BuildDevStrip(Entity* root, MenuController* ctl, int wave) {
    Entity* strip = Element(root, "DevStrip", {0, 70}, {1740, 100}, {0.5f, 0});
    Framed(strip, MenuArt::CounterPill(wave), MenuArt::kPillBorder)->SetAlpha(0.85f);
    struct Entry {
        const char* label;
        void (MenuController::*action)();
    };
    const Entry entries[] = {
        {"BOSS 1", &MenuController::TestBoss1},  {"BOSS 2", &MenuController::TestBoss2},
        {"BOSS 3", &MenuController::TestBoss3},  {"BOSS 4", &MenuController::TestBoss4},
        {"VIDEO 1", &MenuController::MapVideo1}, {"VIDEO 2", &MenuController::MapVideo2},
        {"VIDEO 3", &MenuController::MapVideo3}};
    // Seven buttons at a step of 244 span 1464, so starting at -732 centres the row. An eighth
    // entry would need a new start and a wider strip.
    float x = -732;
    for (const Entry& e : entries) {
        Entity* b = Element(strip, e.label, {x, 0}, {220, 80});
        Framed(b, MenuArt::ButtonPill(wave), MenuArt::kPillBorder);
        // Copied out of the table, since the listener outlives the local array.
        auto action = e.action;
        MakeButton(b, 10)->onClick.AddListener([ctl, action] { (ctl->*action)(); });
        Label(b, "Label", e.label, {}, {200, 70}, 34);
        x += 244;
    }
    // A fight map of every later wave, to look at each wave's level without playing there first.
    Entity* waves = Element(root, "DevWaves", {0, 180}, {1000, 100}, {0.5f, 0});
    Framed(waves, MenuArt::CounterPill(wave), MenuArt::kPillBorder)->SetAlpha(0.85f);
    x = -366;
    // The index counts from 0 and the label from 1, so the four buttons read WAVE 2 to WAVE 5 and
    // pass 1 to 4. Their centres run from -366 to 366.
    for (int w = 1; w < 5; ++w) {
        const std::string label = "WAVE " + std::to_string(w + 1);
        Entity* b = Element(waves, label.c_str(), {x, 0}, {220, 80});
        Framed(b, MenuArt::ButtonPill(wave), MenuArt::kPillBorder);
        MakeButton(b, 10)->onClick.AddListener([ctl, w] { ctl->TestWave(w); });
        Label(b, "Label", label, {}, {200, 70}, 34);
        x += 244;
    }
}

void BuildShardHint(Entity* root, MenuController* ctl, int wave) {
    Entity* pop = Element(root, "PopUpCheckShards", {}, {});
    pop->GetComponent<engine::RectTransform>()->StretchToParent();
    // Dims the menu and takes the touches meant for it while the hint is up.
    pop->AddComponent<engine::UiImage>()->SetColor(Color(0, 0, 0, 0.6f));
    auto* control = pop->AddComponent<PopUpCheckShardControl>();
    Entity* box = Element(pop, "Box", {}, {940, 560});
    Framed(box, MenuArt::Panel(wave), MenuArt::kPanelBorder);
    // Starts at zero scale, so the hint shows only its dimmed backdrop until something enlarges
    // the box. The control receives it as popRect just below.
    box->transform().SetLocalScale({0, 0, 1});
    control->popRect = box->GetComponent<engine::RectTransform>();
    Label(box, "Title", "NEW: SHARDS", {0, 200}, {800, 100}, 70, kGold);
    Picture(box, "Icon", {-270, 10}, {250, 200}, MenuArt::ShardHint());
    auto* body =
        Label(box, "Body",
              "The shards you picked up are yours now. Enough of one kind make a new gun or armour: "
              "combine them in ITEMS.",
              {110, 10}, {500, 240}, 34, Color(0.9f, 0.92f, 0.97f, 1), engine::TextAnchor::MiddleLeft);
    body->wrap = true;
    Entity* close = Element(box, "Close", {430, 240}, {110, 110});
    close->AddComponent<engine::UiImage>()->SetSprite(MenuArt::CloseButton());
    // Both this cross and the GOT IT button close the hint through the same call; the cross is
    // marked as the back action and the other as the primary one.
    MakeButton(close, 20)->onClick.AddListener([control] { control->closePop(); });
    engine::MarkBack(close);
    Entity* ok = Element(box, "GotIt", {0, -190}, {340, 110});
    Framed(ok, MenuArt::ButtonPill(wave), MenuArt::kPillBorder);
    MakeButton(ok, 15)->onClick.AddListener([control] { control->closePop(); });
    Label(ok, "Label", "GOT IT", {}, {300, 90}, 48);
    engine::MarkPrimary(ok);
    // Stays hidden until CheckShardPopUp shows it, which happens in the controller's Start.
    pop->SetActive(false);
    ctl->popUpCheckShards = pop->ref();
}

void BuildLoadPanel(Entity* root, MenuController* ctl, int wave) {
    Entity* panel = Element(root, "LoadPanel", {}, {});
    panel->GetComponent<engine::RectTransform>()->StretchToParent();
    panel->AddComponent<engine::UiImage>()->SetColor(MenuArt::Palette(wave).near);
    Label(panel, "Title", "SHARDFALL", {0, 140}, {1400, 200}, 150, kGold);
    // Written once at build time, with the stored wave counted from 1, and not refreshed when the
    // panel is shown.
    Label(panel, "Wave", "Wave " + std::to_string(DataGame::WaveIdData() + 1), {0, -80}, {800, 100}, 60);
    Entity* frame = Element(panel, "Slider", {0, -230}, {1000, 60});
    Framed(frame, MenuArt::BarFrame(), MenuArt::kPillBorder);
    Entity* fillEl = engine::CreateUiElement(frame, "Fill");
    // An inset of 8 on each side leaves the fill 984 by 44 inside the 1000 by 60 frame.
    fillEl->GetComponent<engine::RectTransform>()->StretchToParent(8, 8, 8, 8);
    auto* fill = fillEl->AddComponent<engine::UiImage>();
    fill->SetSprite(MenuArt::BarFill());
    // A filled image reveals more of its picture as the amount grows, where a resized one would
    // squash the bar's ends.
    fill->SetType(engine::UiImage::Type::Filled);
    fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* slider = frame->AddComponent<engine::Slider>();
    slider->fillImage = fill;
    // The bar only displays progress; StartRun moves it from code, and the player cannot drag it.
    slider->SetInteractable(false);
    // StartRun adds 0.01 a hundred times to whatever value is here, so the bar has to begin at 0
    // to end full.
    slider->SetValueWithoutNotify(0);
    Label(panel, "Loading", "LOADING", {0, -340}, {400, 80}, 48);
    panel->SetActive(false);
    ctl->LoadPanel = panel->ref();
    ctl->slider = slider;
}

}  // namespace

MenuController* BuildMenuScene(engine::Scene& scene, bool devStrip) {
    // Held until the function returns. The controller is added early, yet its Awake needs fadeImg,
    // which is set near the end, so it must not wake while the build is still going on.
    engine::Scene::Batch batch(scene);
    // Back from a developer start: the menu is built in the colours of the player's own wave.
    DevStart::Restore(GameManager::Instance);
    const int wave = DataGame::WaveIdData();
    BuildBackground(scene, wave);

    engine::Canvas* canvas = engine::CreateCanvas(scene, "MenuCanvas");
    engine::FocusNavigator::SetRingColor(MenuArt::Palette(wave).accent);
    Entity* root = canvas->entity();
    // Added before the panels, because each builder below writes its references into this
    // controller.
    auto* ctl = root->AddComponent<MenuController>();
    ctl->waveData = DataAssets::Waves();
    ctl->parent = root->GetComponent<engine::RectTransform>();

    Entity* mainPanel = Element(root, "MainPanel", {}, {});
    mainPanel->GetComponent<engine::RectTransform>()->StretchToParent();
    ctl->MainPanel = mainPanel->ref();
    Label(mainPanel, "Logo", "SHARDFALL", {0, 262}, {1400, 160}, 128, kGold);
    BuildTopBar(mainPanel, ctl, wave);
    BuildWaveCard(mainPanel, ctl, wave);
    BuildSideSlots(mainPanel, ctl);
    BuildPlayButton(mainPanel, ctl);
    BuildSettingButton(mainPanel, ctl, wave);
    SaveNotice::Build(mainPanel);
    ControlHints::Add(mainPanel, {0, -515}, 1400);
    // A child of the root and not of the main panel, so the strip stays up when HideMenu switches
    // that panel off.
    if (devStrip) BuildDevStrip(root, ctl, wave);
    BuildInventoryPanel(root, ctl, wave);
    BuildUpgradePanel(root, ctl, wave);

    SettingController* settings = SettingController::Build(root);
    ctl->SettingPanel = settings->entity()->ref();
    // The settings come with their own back button, which may be absent. Sending it through
    // CloseSetting gives it the controller's sound and hides the panel.
    if (engine::Button* back = settings->backButton())
        back->onClick.AddListener([ctl] { ctl->CloseSetting(); });

    BuildRewardPanels(root, mainPanel, ctl, wave);
    BuildEnergyMeter(root, ctl);
    BuildShardHint(root, ctl, wave);
    BuildCoinBurst(root, ctl);
    Toast::Build(root, wave);

    // Opaque black from the start, so the menu's first frame is covered until Awake fades it out.
    // StartRun brings the same image back to full alpha.
    Entity* fade = Element(root, "FadeImg", {}, {});
    fade->GetComponent<engine::RectTransform>()->StretchToParent();
    auto* fadeImg = fade->AddComponent<engine::UiImage>();
    fadeImg->SetColor(Color(0, 0, 0, 1));
    fadeImg->raycastTarget = false;  // a clear cover must not swallow the menu's touches
    ctl->fadeImg = fadeImg;

    // Made after the fade image, and so a later sibling of it: StartRun shows this panel while
    // that cover is turning black.
    BuildLoadPanel(root, ctl, wave);
    return ctl;
}

// Two separate steps, so the caller can spread the painting out. The returned pictures are
// dropped; the wave is read when a step runs, not when the list is made.
std::vector<std::function<void()>> PreloadMenuScene() {
    return {[] { MenuArt::Background(DataGame::WaveIdData()); },
            [] { MenuArt::PaintAll(DataGame::WaveIdData()); }};
}

// Nothing is built here. The strip setting is stored first, and each later build reads it, so a
// second registration also decides for the builds after it.
void RegisterMenuScene(bool devStrip) {
    DevStripWanted() = devStrip;
    GameScenes::SetMenuBuilder([](engine::Scene& scene) { BuildMenuScene(scene, DevStripWanted()); },
                               PreloadMenuScene);
}
