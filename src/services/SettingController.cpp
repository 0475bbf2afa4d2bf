#include "services/SettingController.h"

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "platform/render/PaintedPicture.h"
#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

namespace {

const Color kPanel{0.13f, 0.15f, 0.22f, 1};
const Color kAccent{0.98f, 0.72f, 0.2f, 1};
const Color kOffGrey{0.36f, 0.38f, 0.44f, 1};

// The panel: nine-sliced, so one small picture serves any size.
constexpr float kPanelBorder = 44;
Sprite PanelSprite() {
    return engine::PaintedPicture("UI/SettingPanel", 128, 128, [](Painter& p) {
        p.FillRoundedRect({10, 8, 108, 108}, 30, kPanel);
        p.StrokeRoundedRect({12, 10, 104, 104}, 28, 4, kAccent);
        p.OutlinePass();
        p.DropShadowPass({0, 5}, 6, Color(0, 0, 0, 0.45f));
    });
}

// A switch: the knob sits right and the track is gold when on, left and grey when off, so the state
// reads without colour too.
Sprite ToggleSprite(bool on) {
    return engine::PaintedPicture(on ? "UI/ToggleOn" : "UI/ToggleOff", 220, 110, [on](Painter& p) {
        p.FillRoundedRect({8, 10, 204, 90}, 45, on ? kAccent : kOffGrey);
        p.FillRoundedRect({16, 16, 188, 38}, 19, Color(1, 1, 1, 0.18f));
        const Vector2 knob{on ? 165.0f : 55.0f, 55.0f};
        p.FillCircle(knob, 36, Color(0.97f, 0.97f, 0.95f, 1));
        p.StrokeCircle(knob, 36, 3, Color(0, 0, 0, 0.15f));
        p.OutlinePass();
    });
}

Sprite CloseSprite() {
    return engine::PaintedPicture("UI/CloseButton", 110, 110, [](Painter& p) {
        p.FillCircle({55, 55}, 44, Color(0.85f, 0.25f, 0.22f, 1));
        p.StrokePolyline({{38, 38}, {72, 72}}, 10, Color::white());
        p.StrokePolyline({{72, 38}, {38, 72}}, 10, Color::white());
        p.OutlinePass();
    });
}

engine::UiText* Label(engine::Entity* parent, const char* name, const char* text, Vector2 pos, Vector2 size,
                      float fontSize) {
    engine::Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* t = e->AddComponent<engine::UiText>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    return t;
}

void Mute(engine::AudioSource* channel, bool mute) {
    if (channel) channel->SetMute(mute);
}

}  // namespace

SettingController* SettingController::Build(engine::Entity* canvas) {
    engine::Scene& scene = *canvas->scene();
    engine::Scene::Batch batch(scene);
    engine::Entity* root = engine::CreateUiElement(canvas, "SettingPanel");
    root->GetComponent<engine::RectTransform>()->StretchToParent();
    // Dims the menu and catches the touches meant for it while the panel is up.
    root->AddComponent<engine::UiImage>()->SetColor(Color(0, 0, 0, 0.55f));
    auto* ctl = root->AddComponent<SettingController>();
    ctl->settingPanel = root->ref();
    ctl->On = ToggleSprite(true);
    ctl->Off = ToggleSprite(false);

    engine::Entity* panel = engine::CreateUiElement(root, "MainSetting", {}, {900, 620});
    auto* bg = panel->AddComponent<engine::UiImage>();
    bg->SetSprite(PanelSprite());
    bg->SetType(engine::UiImage::Type::Sliced);
    bg->border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    ctl->mainSettingRect = panel->GetComponent<engine::RectTransform>();
    ctl->images.push_back(bg);

    Label(panel, "Title", "SETTINGS", {0, 225}, {700, 100}, 64);
    struct Row {
        const char* label;
        float y;
        engine::ComponentRef<engine::UiImage> SettingController::*toggle;
        void (SettingController::*action)();
    };
    const Row rows[] = {{"MUSIC", 50, &SettingController::musicToggle, &SettingController::ToggleMusic},
                        {"SOUND", -130, &SettingController::soundToggle, &SettingController::ToggleSound}};
    for (const Row& row : rows) {
        Label(panel, row.label, row.label, {-170, row.y}, {380, 100}, 56)->alignment =
            engine::TextAnchor::MiddleLeft;
        engine::Entity* t =
            engine::CreateUiElement(panel, std::string(row.label) + "Toggle", {200, row.y}, {220, 110});
        auto* img = t->AddComponent<engine::UiImage>();
        img->SetSprite(ctl->On);
        img->SetHitPadding(20);
        ctl->*row.toggle = img;
        ctl->images.push_back(img);
        auto action = row.action;
        t->AddComponent<engine::Button>()->onClick.AddListener([ctl, action] { (ctl->*action)(); });
    }

    engine::Entity* back = engine::CreateUiElement(panel, "BackBtn", {405, 265}, {110, 110});
    auto* closeImg = back->AddComponent<engine::UiImage>();
    closeImg->SetSprite(CloseSprite());
    closeImg->SetHitPadding(15);
    back->AddComponent<engine::Button>();
    ctl->backBtnRect = back->GetComponent<engine::RectTransform>();
    ctl->images.push_back(closeImg);

    root->SetActive(false);
    return ctl;
}

engine::Button* SettingController::backButton() const {
    engine::RectTransform* rt = backBtnRect.get();
    return rt ? rt->entity()->GetComponent<engine::Button>() : nullptr;
}

void SettingController::Awake() {
    Hide();
}

void SettingController::Start() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
}

void SettingController::OnEnable() {
    StartRoutine(SetUpSetting());
}

void SettingController::OnDisable() {
    Hide();
}

void SettingController::Hide() {
    // Ends a slide or fade still running, which would otherwise carry on while the panel is hidden.
    if (engine::RectTransform* rt = mainSettingRect.get()) {
        engine::TweenManager::Of(*rt->scene()).KillTarget(rt->entity());
        rt->SetAnchoredPosition({kHiddenX, 0});
    }
    for (const auto& ref : images)
        if (engine::UiImage* img = ref.get()) {
            engine::TweenManager::Of(*img->scene()).KillTarget(img->entity());
            img->SetAlpha(0);
        }
}

engine::Routine SettingController::SetUpSetting() {
    if (engine::RectTransform* rt = mainSettingRect.get())
        engine::TweenAnchorPos(*rt, {0, 0}, 0.5f)->SetEase(engine::Ease::Linear);
    for (const auto& ref : images)
        if (engine::UiImage* img = ref.get()) engine::TweenFade(*img, 1, 0.6f);
    co_await engine::WaitSeconds(0.3f);
    co_await engine::WaitSeconds(0.01f);

    const bool musicOn = DataGame::MusicData() == 1;
    if (gameManager) gameManager->isMusic = musicOn;
    ShowToggle(musicToggle, musicOn);
    Mute(audioManager ? audioManager->music : nullptr, !musicOn);

    const bool soundOn = DataGame::SoundData() == 1;
    if (gameManager) gameManager->isSound = soundOn;
    ShowToggle(soundToggle, soundOn);
    Mute(audioManager ? audioManager->sound : nullptr, !soundOn);
}

void SettingController::ShowToggle(const engine::ComponentRef<engine::UiImage>& toggle, bool on) const {
    if (engine::UiImage* img = toggle.get()) img->SetSprite(on ? On : Off);
}

void SettingController::ToggleMusic() {
    // Without a hub (a panel shown on its own) the stored setting is the state.
    const bool wasOn = gameManager ? gameManager->isMusic : DataGame::MusicData() == 1;
    const bool on = !wasOn;
    DataGame::MusicData(on ? 1 : 0);
    if (gameManager) gameManager->isMusic = on;
    ShowToggle(musicToggle, on);
    Mute(audioManager ? audioManager->music : nullptr, !on);
    engine::Debug::Log(on ? "Music: On" : "Music: Off");
    if (audioManager) audioManager->SoundUIPlay(0);
}

void SettingController::ToggleSound() {
    const bool wasOn = gameManager ? gameManager->isSound : DataGame::SoundData() == 1;
    const bool on = !wasOn;
    DataGame::SoundData(on ? 1 : 0);
    if (gameManager) gameManager->isSound = on;
    ShowToggle(soundToggle, on);
    Mute(audioManager ? audioManager->sound : nullptr, !on);
    engine::Debug::Log(on ? "Sound: On" : "Sound: Off");
    if (audioManager) audioManager->SoundUIPlay(0);
}
