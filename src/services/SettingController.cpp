/*
 * Builds the settings panel in code and runs it: switches, volume sliders, key boxes, and the
 * slide and fade on opening. Build creates the widgets, stores references to them in the
 * controller and leaves the panel inactive. OnEnable then starts SetUpSetting, which fills the
 * widgets from GameSettings and DataGame, and OnDisable puts everything back to the hidden state.
 * Changing a key spans several frames: StartRebind captures the focus navigator, Update polls for
 * input, and EndRebind schedules the release. The fields rebindAction_, rebindFrame_ and
 * releaseCapture_ carry that state between them.
 */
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
#include "services/ControlHints.h"
#include "services/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/DeviceHint.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Sprite;
using engine::Vector2;

namespace {

const Color kPanel{0.13f, 0.15f, 0.22f, 1};
// Shared by the panel's rim, switched-on tracks, the slider's fill and knob rim, the keys title
// and the box that waits for a key.
const Color kAccent{0.98f, 0.72f, 0.2f, 1};
const Color kOffGrey{0.36f, 0.38f, 0.44f, 1};

// The panel: nine-sliced, so one small picture serves any size.
constexpr float kPanelBorder = 44;
// The corners must fit inside kPanelBorder, or nine-slicing would stretch them. The fill starts at
// x 10 with radius 30, so its left curve ends at 40, inside the 44; the middle 128 - 2 * 44 = 40
// units stretch.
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
    // The states use different picture names because each has its own drawing. The track's radius
    // of 45 is half its height of 90, giving round ends, and the knob's centres 165 and 55 mirror
    // each other about the middle, 110.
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

// Returns the text component so that callers can go on to change alignment, colour or outline; the
// outline of 3 is just the starting value.
engine::UiText* Label(engine::Entity* parent, const char* name, const char* text, Vector2 pos, Vector2 size,
                      float fontSize) {
    engine::Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* t = e->AddComponent<engine::UiText>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    return t;
}

// Accepts null, so callers can pass nullptr when there is no AudioManager instead of checking
// first.
void Mute(engine::AudioSource* channel, bool mute) {
    if (channel) channel->SetMute(mute);
}

}  // namespace

namespace {

// Tint for the slider's track, laid over the white BoxSprite.
const Color kTrack{0.06f, 0.07f, 0.11f, 1};
const Color kKeyBox{0.2f, 0.23f, 0.32f, 1};
const Color kSubtle{0.78f, 0.8f, 0.88f, 1};

Sprite KnobSprite() {
    return engine::PaintedPicture("UI/SliderKnob", 64, 64, [](Painter& p) {
        p.FillCircle({32, 32}, 26, Color(0.97f, 0.97f, 0.95f, 1));
        p.StrokeCircle({32, 32}, 26, 3, kAccent);
        p.OutlinePass();
    });
}

// Painted white so that the image colour decides the shade: the slider track, the key boxes and
// the reset button all share it. The corner curve ends at 4 + 14 = 18, inside the border of 20
// that those images set.
Sprite BoxSprite() {
    return engine::PaintedPicture("UI/SettingKeyBox", 96, 64, [](Painter& p) {
        p.FillRoundedRect({4, 4, 88, 56}, 14, Color::white());
        p.FillRoundedRect({10, 10, 76, 20}, 8, Color(1, 1, 1, 0.5f));
    });
}

// Key names that fit a key box.
std::string ShortKeyName(engine::KeyCode k) {
    switch (k) {
        case engine::KeyCode::LeftArrow:
            return "Left";
        case engine::KeyCode::RightArrow:
            return "Right";
        case engine::KeyCode::UpArrow:
            return "Up";
        case engine::KeyCode::DownArrow:
            return "Down";
        case engine::KeyCode::Escape:
            return "Esc";
        case engine::KeyCode::LeftShift:
            return "LShift";
        case engine::KeyCode::RightShift:
            return "RShift";
        case engine::KeyCode::LeftControl:
            return "LCtrl";
        case engine::KeyCode::RightControl:
            return "RCtrl";
        default:
            // Keys without a short form here keep the engine's own name, however long that is.
            return engine::KeyName(k);
    }
}

// The graphic has to be on the entity before this call: without one the padding is skipped and
// just the button is added.
engine::Button* PressButton(engine::Entity* e, float padding) {
    if (auto* g = e->GetComponent<engine::Graphic>()) g->SetHitPadding(padding);
    return e->AddComponent<engine::Button>();
}

// A 0..1 slider: a dark track, a gold fill and a round knob.
engine::Slider* VolumeSlider(engine::Entity* parent, const char* name, Vector2 pos, float width,
                             std::vector<engine::ComponentRef<engine::UiImage>>& images) {
    engine::Entity* e = engine::CreateUiElement(parent, name, pos, {width, 44});
    auto* track = e->AddComponent<engine::UiImage>();
    track->SetSprite(BoxSprite());
    track->SetType(engine::UiImage::Type::Sliced);
    track->border = {20, 20, 20, 20};
    track->SetColor(kTrack);
    // The track takes the pointer for the whole slider, since the fill and the knob turn their own
    // raycasts off below. The padding makes the thin bar easier to hit.
    track->SetHitPadding(24);
    // Each image goes into the caller's list, which Hide makes transparent and SetUpSetting fades
    // in. An image left out would not take part in the fade.
    images.push_back(track);
    engine::Entity* fillEl = engine::CreateUiElement(e, "Fill");
    fillEl->GetComponent<engine::RectTransform>()->StretchToParent(6, 6, 6, 6);
    auto* fill = fillEl->AddComponent<engine::UiImage>();
    fill->SetType(engine::UiImage::Type::Filled);
    fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fill->SetColor(kAccent);
    fill->raycastTarget = false;
    images.push_back(fill);
    engine::Entity* area = engine::CreateUiElement(e, "HandleArea");
    // The inset of 20 at both ends keeps the knob's centre off the rim of the track: with a width
    // of 220 it leaves 180 for the handle to travel.
    area->GetComponent<engine::RectTransform>()->StretchToParent(20, 0, 20, 0);
    engine::Entity* knob = engine::CreateUiElement(area, "Handle", {}, {60, 60});
    auto* knobImg = knob->AddComponent<engine::UiImage>();
    knobImg->SetSprite(KnobSprite());
    knobImg->raycastTarget = false;
    images.push_back(knobImg);
    auto* slider = e->AddComponent<engine::Slider>();
    // The slider moves the fill and the handle through these two references, so both elements must
    // exist before it is set up.
    slider->fillImage = fill;
    slider->handleRect = knob->GetComponent<engine::RectTransform>();
    return slider;
}

}  // namespace

// Returns the controller with its panel inactive; whoever opens the panel has to activate the root
// entity. The canvas must be non-null and already belong to a scene.
SettingController* SettingController::Build(engine::Entity* canvas) {
    engine::Scene& scene = *canvas->scene();
    // Stays alive until Build returns, so it spans the creation of the whole tree as well as the
    // final SetActive(false).
    engine::Scene::Batch batch(scene);
    engine::Entity* root = engine::CreateUiElement(canvas, "SettingPanel");
    root->GetComponent<engine::RectTransform>()->StretchToParent();
    // Dims the menu and catches the touches meant for it while the panel is up.
    root->AddComponent<engine::UiImage>()->SetColor(Color(0, 0, 0, 0.55f));
    auto* ctl = root->AddComponent<SettingController>();
    // The controller sits on the panel's root, so settingPanel refers to its own entity. The
    // dimming image on that root is not added to images and therefore does not fade.
    ctl->settingPanel = root->ref();
    // Both sprites must be set before the rows are built, because each switch starts with the On
    // sprite and ShowToggle later picks between the two.
    ctl->On = ToggleSprite(true);
    ctl->Off = ToggleSprite(false);

    engine::Entity* panel = engine::CreateUiElement(root, "MainSetting", {}, {1680, 980});
    auto* bg = panel->AddComponent<engine::UiImage>();
    bg->SetSprite(PanelSprite());
    bg->SetType(engine::UiImage::Type::Sliced);
    bg->border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    ctl->mainSettingRect = panel->GetComponent<engine::RectTransform>();
    ctl->images.push_back(bg);

    Label(panel, "Title", "SETTINGS", {0, 410}, {700, 100}, 64);

    // Left: sound and the switches.
    struct Row {
        const char* name;
        const char* label;
        float y;
        // Member pointers let one loop fill different controller fields and call different
        // handlers. A null slider marks a row that has a switch but no volume.
        engine::ComponentRef<engine::UiImage> SettingController::*toggle;
        void (SettingController::*action)();
        engine::ComponentRef<engine::Slider> SettingController::*slider;
    };
    const Row rows[] = {
        {"MUSIC", "MUSIC", 270, &SettingController::musicToggle, &SettingController::ToggleMusic,
         &SettingController::musicVolume},
        {"SOUND", "EFFECTS", 150, &SettingController::soundToggle, &SettingController::ToggleSound,
         &SettingController::soundVolume},
        {"FULLSCREEN", "FULLSCREEN", 10, &SettingController::fullscreenToggle,
         &SettingController::ToggleFullscreen, nullptr},
        {"SHAKE", "SCREEN SHAKE", -110, &SettingController::shakeToggle, &SettingController::ToggleShake,
         nullptr},
        {"VIBRATION", "VIBRATION", -230, &SettingController::vibrateToggle, &SettingController::ToggleVibrate,
         nullptr},
    };
    for (const Row& row : rows) {
        Label(panel, row.name, row.label, {-545, row.y}, {410, 90}, 44)->alignment = engine::TextAnchor::MiddleLeft;
        // The 160 by 80 switch keeps the 2 to 1 proportion of its 220 by 110 picture.
        engine::Entity* t =
            engine::CreateUiElement(panel, std::string(row.name) + "Toggle", {-250, row.y}, {160, 80});
        auto* img = t->AddComponent<engine::UiImage>();
        img->SetSprite(ctl->On);
        img->SetHitPadding(16);
        ctl->*row.toggle = img;
        ctl->images.push_back(img);
        // Copied out of the row because the table is local to Build, while the listener lives on
        // with the button. Capturing the row by reference would leave it dangling.
        auto action = row.action;
        t->AddComponent<engine::Button>()->onClick.AddListener([ctl, action] { (ctl->*action)(); });
        if (row.slider) {
            engine::Slider* sl = VolumeSlider(panel, (std::string(row.name) + "Volume").c_str(), {-20, row.y},
                                              220, ctl->images);
            ctl->*row.slider = sl;
            // Worked out once from the member pointer and captured by value, so the listener knows
            // which volume to write without touching the row.
            const bool music = row.slider == &SettingController::musicVolume;
            sl->onValueChanged.AddListener([music](float v) {
                if (music)
                    GameSettings::SetMusicVolume(v);
                else
                    GameSettings::SetSoundVolume(v);
            });
        }
    }

    // Right: the keys.
    Label(panel, "KeysTitle", "KEYS", {500, 270}, {600, 90}, 48)->SetColor(kAccent);
    for (int a = 0; a < GameSettings::kActionCount; ++a) {
        // Rows step down by 110: action 0 lies at y 160, action 1 at 50, action 2 at -60.
        const float y = 160.0f - 110.0f * static_cast<float>(a);
        const char* name = GameSettings::ActionName(static_cast<GameSettings::Action>(a));
        Label(panel, (std::string(name) + "Label").c_str(), name, {245, y}, {170, 80}, 40)->alignment =
            engine::TextAnchor::MiddleLeft;
        for (int k = 0; k < GameSettings::kSlots; ++k) {
            // Slots step right by 150: slot 0 is centred at x 415 and slot 1 at 565. With boxes
            // 136 wide that leaves a gap of 14.
            engine::Entity* box = engine::CreateUiElement(
                panel, std::string("Key") + name + std::to_string(k), {415.0f + 150.0f * static_cast<float>(k), y},
                {136, 80});
            auto* img = box->AddComponent<engine::UiImage>();
            img->SetSprite(BoxSprite());
            img->SetType(engine::UiImage::Type::Sliced);
            img->border = {20, 20, 20, 20};
            img->SetColor(kKeyBox);
            ctl->images.push_back(img);
            // The counters are captured by value, so each box keeps its own action and slot after
            // the loops move on.
            PressButton(box, 6)->onClick.AddListener([ctl, a, k] { ctl->StartRebind(a, k); });
            engine::UiText* t = Label(box, "Key", "", {}, {130, 70}, 30);
            t->outlineWidth = 2;
            // Stored under the same action and slot that the listener passes to StartRebind;
            // ShowKeys relies on this match to mark the waiting box.
            ctl->keyTexts[static_cast<size_t>(a)][static_cast<size_t>(k)] = t;
        }
    }
    engine::Entity* reset = engine::CreateUiElement(panel, "ResetKeys", {565, -300}, {436, 90});
    auto* resetImg = reset->AddComponent<engine::UiImage>();
    resetImg->SetSprite(BoxSprite());
    resetImg->SetType(engine::UiImage::Type::Sliced);
    resetImg->border = {20, 20, 20, 20};
    resetImg->SetColor(Color(0.55f, 0.3f, 0.22f, 1));
    ctl->images.push_back(resetImg);
    PressButton(reset, 8)->onClick.AddListener([ctl] { ctl->ResetKeys(); });
    Label(reset, "Label", "RESET KEYS", {}, {440, 80}, 38);

    // Starts blank; StartRebind, EndRebind and ResetKeys write the prompt and the outcome here.
    ctl->statusText = Label(panel, "Status", "", {0, -385}, {1500, 60}, 32);
    ctl->statusText->SetColor(kSubtle);
    // What the keys or the pad do here, in the buttons of the device in use.
    engine::UiText* hint = Label(panel, "Hint", "", {0, -440}, {1500, 50}, 28);
    hint->SetColor(Color(0.62f, 0.65f, 0.74f, 1));
    hint->outlineWidth = 0;
    auto* dh = hint->entity()->AddComponent<engine::DeviceHint>();
    dh->keyboardText = "Arrows: move    Left / Right: volume    Return: select    Esc: back";
    dh->controllerText = "D-pad: move    Left / Right: volume    " + ControlHints::PadA() + " select    " +
                         ControlHints::PadB() + " back";

    // No click listener is attached here. Code that opens and closes the panel reaches this button
    // through backButton().
    engine::Entity* back = engine::CreateUiElement(panel, "BackBtn", {735, 385}, {110, 110});
    auto* closeImg = back->AddComponent<engine::UiImage>();
    closeImg->SetSprite(CloseSprite());
    closeImg->SetHitPadding(15);
    back->AddComponent<engine::Button>();
    // Escape, Backspace and B close the panel through this button.
    back->AddComponent<engine::NavigationHint>()->back = true;
    ctl->backBtnRect = back->GetComponent<engine::RectTransform>();
    ctl->images.push_back(closeImg);
    // Keys and pads start at the music volume.
    if (engine::Slider* first = ctl->musicVolume.get()) first->entity()->AddComponent<engine::NavigationHint>()->primary = true;

    // Comes last, once the tree and the references are complete, so the first activation finds
    // everything that SetUpSetting uses.
    root->SetActive(false);
    return ctl;
}

// Gives null when the close button's rect is gone or its entity has no Button, so callers must
// check.
engine::Button* SettingController::backButton() const {
    engine::RectTransform* rt = backBtnRect.get();
    return rt ? rt->entity()->GetComponent<engine::Button>() : nullptr;
}

// Puts the panel at its hidden position with clear images, so that the first opening has somewhere
// to slide and fade from.
void SettingController::Awake() {
    Hide();
}

// Either instance may be null, which is why each use in this class checks first. SetUpSetting
// reads both only after its waits.
void SettingController::Start() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
}

// Runs on each opening, so settings changed elsewhere since the last one are read afresh.
void SettingController::OnEnable() {
    StartRoutine(SetUpSetting());
}

void SettingController::OnDisable() {
    // EndRebind leaves the release of the navigator to Update, which does not run on an inactive
    // panel. The block below therefore releases it at once; otherwise the navigator would stay
    // captured after the panel has closed.
    if (rebinding()) EndRebind("");
    if (releaseCapture_ || rebinding()) {
        if (auto* nav = engine::FocusNavigator::current()) nav->SetCaptured(false);
        releaseCapture_ = false;
    }
    Hide();
}

// The shared starting state for Awake and OnDisable. Texts are not in images, so they leave with
// the sliding panel instead of fading.
void SettingController::Hide() {
    // Ends a slide or fade still running, which would otherwise carry on while the panel is hidden.
    if (engine::RectTransform* rt = mainSettingRect.get()) {
        engine::TweenManager::Of(*rt->scene()).KillTarget(rt->entity());
        rt->SetAnchoredPosition({kHiddenX, 0});
    }
    for (const auto& ref : images)
        if (engine::UiImage* img = ref.get()) {
            engine::TweenManager::Of(*img->scene()).KillTarget(img->entity());
            // Has to follow the kill, or a fade still in progress would raise the alpha again.
            img->SetAlpha(0);
        }
}

// Starts the slide (0.5 s) and the fade (0.6 s) together, fills most widgets at once, and handles
// music and sound after 0.31 s, while the panel is still moving.
engine::Routine SettingController::SetUpSetting() {
    // Real time: the panel also opens from the pause, where the game's clock stands still.
    if (engine::RectTransform* rt = mainSettingRect.get())
        engine::TweenAnchorPos(*rt, {0, 0}, 0.5f)->SetEase(engine::Ease::Linear)->SetUpdate(true);
    for (const auto& ref : images)
        if (engine::UiImage* img = ref.get()) engine::TweenFade(*img, 1, 0.6f)->SetUpdate(true);
    ShowSettings();
    co_await engine::WaitRealSeconds(0.3f);
    co_await engine::WaitRealSeconds(0.01f);

    // A stored 1 means on and any other value counts as off. The result goes to three places that
    // must agree: the game manager's flag, the switch and the channel's mute.
    const bool musicOn = DataGame::MusicData() == 1;
    if (gameManager) gameManager->isMusic = musicOn;
    ShowToggle(musicToggle, musicOn);
    Mute(audioManager ? audioManager->music : nullptr, !musicOn);

    const bool soundOn = DataGame::SoundData() == 1;
    if (gameManager) gameManager->isSound = soundOn;
    ShowToggle(soundToggle, soundOn);
    Mute(audioManager ? audioManager->sound : nullptr, !soundOn);
}

// Changes just the picture; the caller stores the setting itself. A missing image is ignored.
void SettingController::ShowToggle(const engine::ComponentRef<engine::UiImage>& toggle, bool on) const {
    if (engine::UiImage* img = toggle.get()) img->SetSprite(on ? On : Off);
}

// Flips the state, then writes it to the stored data and to isMusic alike. SetUpSetting copies the
// stored value over the flag at the next opening, so changing the flag alone would not last.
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

// Takes the same steps as ToggleMusic, with the sound data, the isSound flag and the sound
// channel.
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

// Covers what GameSettings holds; the music and sound switches come from DataGame and are set in
// SetUpSetting.
void SettingController::ShowSettings() {
    // Setting the value without notice keeps the slider's listener from writing the volume
    // straight back to GameSettings.
    if (engine::Slider* s = musicVolume.get()) s->SetValueWithoutNotify(GameSettings::MusicVolume());
    if (engine::Slider* s = soundVolume.get()) s->SetValueWithoutNotify(GameSettings::SoundVolume());
    // The window itself says whether it is fullscreen (F11 may have switched it); headless, the setting.
    const bool full = engine::RenderModule::WindowFullscreen() || GameSettings::Fullscreen();
    ShowToggle(fullscreenToggle, full);
    ShowToggle(shakeToggle, GameSettings::Shake());
    ShowToggle(vibrateToggle, GameSettings::Vibration());
    ShowKeys();
}

// Redraws every box from the stored keys, so it has to be called after any change to the keys or
// to the rebind fields.
void SettingController::ShowKeys() {
    for (int a = 0; a < GameSettings::kActionCount; ++a) {
        const GameSettings::Slots keys = GameSettings::Keys(static_cast<GameSettings::Action>(a));
        for (int k = 0; k < GameSettings::kSlots; ++k) {
            engine::UiText* t = keyTexts[static_cast<size_t>(a)][static_cast<size_t>(k)].get();
            if (!t) continue;
            // Both indices must match, so at most one box shows the dots. Between waits
            // rebindAction_ is -1, which no row equals, even though rebindSlot_ keeps its last
            // value.
            const bool waiting = rebindAction_ == a && rebindSlot_ == k;
            const engine::KeyCode key = keys[static_cast<size_t>(k)];
            // An unbound slot shows a dash, so the box still reads as a place for a key.
            t->SetText(waiting ? "..." : key == engine::KeyCode::None ? "-" : ShortKeyName(key));
            t->SetColor(waiting ? kAccent : Color::white());
        }
    }
}

void SettingController::ToggleFullscreen() {
    // Uses the same test as ShowSettings, so a press reverses what the switch shows. With the
    // window fullscreen and the setting false, the switch reads on and the press turns it off.
    const bool on = !(engine::RenderModule::WindowFullscreen() || GameSettings::Fullscreen());
    GameSettings::SetFullscreen(on);
    ShowToggle(fullscreenToggle, on);
    engine::Debug::Log(on ? "Fullscreen: On" : "Fullscreen: Off");
    if (audioManager) audioManager->SoundUIPlay(0);
}

// GameSettings holds the only copy of this state, so there is no flag on the game manager to keep
// in step.
void SettingController::ToggleShake() {
    const bool on = !GameSettings::Shake();
    GameSettings::SetShake(on);
    ShowToggle(shakeToggle, on);
    engine::Debug::Log(on ? "Shake: On" : "Shake: Off");
    if (audioManager) audioManager->SoundUIPlay(0);
}

// Follows ToggleShake, with the stored vibration setting.
void SettingController::ToggleVibrate() {
    const bool on = !GameSettings::Vibration();
    GameSettings::SetVibration(on);
    ShowToggle(vibrateToggle, on);
    engine::Debug::Log(on ? "Vibration: On" : "Vibration: Off");
    if (audioManager) audioManager->SoundUIPlay(0);
}

// Begins the wait for a key. Indices outside the table are ignored, so the later casts and lookups
// can rely on them.
void SettingController::StartRebind(int action, int slot) {
    if (action < 0 || action >= GameSettings::kActionCount || slot < 0 || slot >= GameSettings::kSlots) return;
    rebindAction_ = action;
    rebindSlot_ = slot;
    // The press that chose the box (Return, Space) must not become the new key.
    rebindFrame_ = engine::Input::frame();
    // Drops a release still pending from an earlier wait, since the navigator is captured again
    // right below.
    releaseCapture_ = false;
    if (auto* nav = engine::FocusNavigator::current()) nav->SetCaptured(true);
    if (engine::UiText* t = statusText.get())
        t->SetText(std::string("Press a key for ") +
                   GameSettings::ActionName(static_cast<GameSettings::Action>(action)) +
                   "  (Esc or " + ControlHints::PadB() + " cancels, Delete clears)");
    // Called after the rebind fields are set, so the chosen box changes to the dots.
    ShowKeys();
    if (audioManager) audioManager->SoundUIPlay(0);
}

// Ends the wait for every outcome: bound, refused or cancelled. The status text replaces the
// prompt.
void SettingController::EndRebind(const std::string& status) {
    // Must be cleared before ShowKeys, or the box would go on showing the dots instead of its key.
    rebindAction_ = -1;
    // Let go of the keys one frame later, so the key that ended the wait does nothing else.
    releaseCapture_ = true;
    if (engine::UiText* t = statusText.get()) t->SetText(status);
    ShowKeys();
}

// Handles two phases: first a pending release, during which no input is read, then the wait
// itself. Suppose a box is pressed in frame 100: polling starts in 101. If a key arrives in frame
// 150, the navigator is let go in 151.
void SettingController::Update() {
    if (releaseCapture_ && !rebinding()) {
        if (engine::Input::frame() > rebindFrame_) {
            if (auto* nav = engine::FocusNavigator::current()) nav->SetCaptured(false);
            releaseCapture_ = false;
        }
        return;
    }
    if (!rebinding() || engine::Input::frame() <= rebindFrame_) return;
    // Records the latest polled frame, which the release above compares against: only a later
    // frame may free the navigator.
    rebindFrame_ = engine::Input::frame();
    const auto action = static_cast<GameSettings::Action>(rebindAction_);
    if (engine::Input::GetControllerButtonDown(engine::ControllerButton::B)) {
        EndRebind("");
        return;
    }
    // A pointer press elsewhere ends the wait too.
    if (engine::Input::GetMouseButtonDown(engine::MouseButton::Left) && engine::Input::keyPressedThisFrame() == engine::KeyCode::None) {
        EndRebind("");
        return;
    }
    const engine::KeyCode key = engine::Input::keyPressedThisFrame();
    // Nothing pressed yet, so the wait carries on into the next frame.
    if (key == engine::KeyCode::None) return;
    // Escape is caught before Bind, so it cancels and cannot be chosen as a key here.
    if (key == engine::KeyCode::Escape) {
        EndRebind("");
        return;
    }
    const std::string name = GameSettings::ActionName(action);
    // Delete stands for clearing the slot and is passed on as None, so it cannot be chosen as a
    // key here either.
    const engine::KeyCode chosen = key == engine::KeyCode::Delete ? engine::KeyCode::None : key;
    // Bind answers with a message when it refuses the key, and that message becomes the status. An
    // empty answer counts as success.
    const std::string refused = GameSettings::Bind(action, rebindSlot_, chosen);
    if (!refused.empty()) {
        engine::Debug::Logf("Keys: {}", refused);
        EndRebind(refused);
    } else {
        const std::string done = chosen == engine::KeyCode::None
                                     ? "Key cleared for " + name
                                     : std::string(engine::KeyName(chosen)) + " is now a " + name + " key";
        engine::Debug::Logf("Keys: {}", done);
        EndRebind(done);
    }
    // Reached only after a call to Bind, whether accepted or refused; the cancelling branches
    // return earlier without a sound.
    if (audioManager) audioManager->SoundUIPlay(0);
}

void SettingController::ResetKeys() {
    // A wait in progress ends first, so that no box keeps its dots and the navigator's release is
    // scheduled.
    if (rebinding()) EndRebind("");
    GameSettings::ResetKeys();
    // EndRebind may already have redrawn the boxes, but with the old keys, so they are drawn again
    // after the reset.
    ShowKeys();
    // Written after EndRebind, which sets the status line too and would otherwise replace this
    // message.
    if (engine::UiText* t = statusText.get()) t->SetText("Keys back to the defaults");
    engine::Debug::Log("Keys: reset to the defaults");
    if (audioManager) audioManager->SoundUIPlay(0);
}
