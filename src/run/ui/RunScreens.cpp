/*
 * Builds the run's interface in code: the heads-up layer, the complete, lose and pause panels and
 * the loading screen, each a tree of elements with its controllers attached. Small helpers make
 * the common pieces, and the builders hand references to what they made to UIController,
 * GameController and the panel controllers, which drive them afterwards. BuildRunScreens fixes the
 * order: later panels on a canvas cover earlier ones, and some steps read references that an
 * earlier one stored. The panels built here are left inactive. The game controller may be null, in
 * which case nothing is stored on it.
 */
#include "run/ui/RunScreens.h"

#include <string>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "perks/PerkArt.h"
#include "perks/PerkModule.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "player/JumpBtnController.h"
#include "run/GameController.h"
#include "run/ui/CompleteController.h"
#include "run/ui/HudHealthBar.h"
#include "run/ui/HudKeepOut.h"
#include "run/ui/JoystickAxisFeed.h"
#include "run/ui/LoseController.h"
#include "run/ui/RunFeedback.h"
#include "run/ui/RunHints.h"
#include "run/ui/PauseController.h"
#include "run/ui/RunUiArt.h"
#include "run/ui/UIController.h"
#include "platform/ui/FocusNavigator.h"
#include "services/ControlHints.h"
#include "services/SettingController.h"

using engine::Color;
using engine::Entity;
using engine::RectTransform;
using engine::UiImage;
using engine::UiText;
using engine::Vector2;

namespace {

constexpr int kPerkSlots = PerkArt::kIconCount;  // one per pause icon
const Color kGoldText{1.0f, 0.82f, 0.3f, 1};
const Color kHealthFill{0.95f, 0.3f, 0.32f, 1};
const Color kButtonInk{0.1f, 0.09f, 0.14f, 1};

RectTransform* Rect(Entity* e) {
    return e->GetComponent<RectTransform>();
}

// Pins an element to a corner or edge of its parent (anchor and pivot at the same fraction).
Entity* Pinned(Entity* parent, const char* name, Vector2 corner, Vector2 pos, Vector2 size) {
    // The position is measured from the chosen corner, so on the right and top edges it is
    // negative: {1, 1} with {-36, -28} puts the element 36 in from the right edge and 28 below the
    // top.
    Entity* e = engine::CreateUiElement(parent, name, pos, size);
    RectTransform* rt = Rect(e);
    rt->SetAnchors(corner, corner);
    rt->SetPivot(corner);
    return e;
}

Entity* Stretched(Entity* parent, const char* name) {
    Entity* e = engine::CreateUiElement(parent, name);
    Rect(e)->StretchToParent();
    return e;
}

UiImage* Picture(Entity* e, const engine::Sprite& s) {
    auto* img = e->AddComponent<UiImage>();
    img->SetSprite(s);
    return img;
}

// Sliced with a fixed border, so the rim and corners keep their thickness on boards as different
// as 940 by 760 and 1400 by 880.
UiImage* BoardOf(Entity* e) {
    UiImage* img = Picture(e, run_ui_art::Board());
    img->SetType(UiImage::Type::Sliced);
    img->border = {run_ui_art::kBoardBorder, run_ui_art::kBoardBorder, run_ui_art::kBoardBorder,
                   run_ui_art::kBoardBorder};
    return img;
}

UiText* Label(Entity* parent, const char* name, const std::string& text, Vector2 pos, Vector2 size,
              float fontSize, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* t = e->AddComponent<UiText>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    t->alignment = align;
    return t;
}

// A dimmed full-screen layer that also keeps touches from reaching the fight beneath.
Entity* DimLayer(Entity* canvas, const char* name, float alpha) {
    Entity* root = Stretched(canvas, name);
    // The image's raycast target is left as it comes, unlike the decorations', which turn it off:
    // that is what stops the touches, however faint the colour.
    root->AddComponent<UiImage>()->SetColor(Color(0.02f, 0.02f, 0.05f, alpha));
    return root;
}

// What callers need once a pill is built: the entity to hide, scale or resize, the image for
// UIController's Btn list, and the button for its listener.
struct PillParts {
    Entity* entity;
    UiImage* image;
    engine::Button* button;
};

// A wide button with a glyph (optional) and a label in the button ink.
PillParts Pill(Entity* parent, const char* name, const char* label, Vector2 pos,
               const engine::Sprite* glyph) {
    Entity* e = engine::CreateUiElement(parent, name, pos, {420, 140});
    UiImage* img = Picture(e, run_ui_art::PillButton());
    img->SetHitPadding(12);
    auto* button = e->AddComponent<engine::Button>();
    // With a glyph at -120 the label moves 36 to the right, so the pair looks centred; without one
    // the label stays in the middle.
    const float textX = glyph ? 36.0f : 0.0f;
    UiText* t = Label(e, "Label", label, {textX, 4}, {300, 100}, 52);
    t->SetColor(kButtonInk);
    t->outlineWidth = 0;
    if (glyph) {
        Entity* g = engine::CreateUiElement(e, "Glyph", {-120, 2}, {84, 64});
        UiImage* gi = Picture(g, *glyph);
        gi->preserveAspect = true;
        gi->raycastTarget = false;
    }
    return {e, img, button};
}

// The heads-up layer.
void BuildHud(Entity* hud, UIController* ui, GameController* gc) {
    // Pause, top left.
    Entity* pause = Pinned(hud, "PauseButton", {0, 1}, {36, -28}, {112, 112});
    UiImage* pauseImg = Picture(pause, run_ui_art::PauseButton());
    pauseImg->SetHitPadding(24);
    // Resume on the pause panel calls this same method, so it has to serve both for opening and
    // for closing. The listener holds the UIController as a plain pointer, so that must outlive
    // the button.
    pause->AddComponent<engine::Button>()->onClick.AddListener([ui] { ui->PauseGamee(); });
    // The list fills in the order the builders run: pause, knob, jump, CONTINUE, REVIVE, the lose
    // panel's HOME, RESUME, SETTINGS, the pause panel's HOME, STAY, LEAVE. Moving a builder or a
    // push changes the positions in the list.
    ui->Btn.push_back(pauseImg);

    // The map counter, beside the pause button (the run controller writes it).
    UiText* counter = Label(hud, "TextWave", "", {0, 0}, {460, 64}, 46, engine::TextAnchor::MiddleLeft);
    // Label does not pin to a corner, so the counter is moved to the top left by hand; the {0, 0}
    // it was created with is only a filler.
    RectTransform* crt = counter->rectTransform();
    crt->SetAnchors({0, 1}, {0, 1});
    crt->SetPivot({0, 1});
    crt->SetAnchoredPosition({172, -30});
    if (gc) gc->textWave = counter;

    // Health: heart, bar and number under the counter.
    Entity* heart = Pinned(hud, "HealthIcon", {0, 1}, {168, -94}, {64, 64});
    Picture(heart, run_ui_art::HeartIcon())->raycastTarget = false;
    Entity* back = Pinned(hud, "HealthBar", {0, 1}, {236, -104}, {400, 42});
    auto* backImg = back->AddComponent<UiImage>();
    backImg->SetColor(Color(0.06f, 0.07f, 0.1f, 0.85f));
    backImg->raycastTarget = false;
    Entity* fill = Stretched(back, "Fill");
    // The second call replaces the zero margins: 4 on each side leaves a 392 by 34 fill inside the
    // 400 by 42 back, which then shows as a rim.
    Rect(fill)->StretchToParent(4, 4, 4, 4);
    auto* fillImg = fill->AddComponent<UiImage>();
    fillImg->SetType(UiImage::Type::Filled);
    fillImg->SetColor(kHealthFill);
    fillImg->raycastTarget = false;
    auto* cornerBar = back->AddComponent<engine::ProgressBar>();
    cornerBar->fill = fillImg;
    cornerBar->transitionSpeed = 1.5f;
    // Follows game time, so the bar's movement stops while the game's time is stopped. Setting the
    // value at once starts it full instead of letting it climb from empty.
    cornerBar->unscaledTime = false;
    cornerBar->SetValueImmediate(1);
    UiText* number = Label(back, "Value", "", {0, 0}, {400, 42}, 28);

    // The small bar riding above the character.
    Entity* heads = Stretched(hud, "HeadBars");
    Entity* head = Pinned(heads, "HeadHealth", {0, 0}, {0, -200}, {130, 16});
    // The bar waits 200 under the bottom edge, out of sight, until it is given a place. Only the
    // pivot moves to the middle of its underside; the anchor stays at the bottom-left corner, so a
    // later position is read from that corner and names the point the bar is centred over.
    Rect(head)->SetPivot({0.5f, 0});
    auto* headBack = head->AddComponent<UiImage>();
    headBack->SetColor(Color(0.06f, 0.07f, 0.1f, 0.8f));
    headBack->raycastTarget = false;
    Entity* headFill = Stretched(head, "Fill");
    Rect(headFill)->StretchToParent(3, 3, 3, 3);
    auto* headFillImg = headFill->AddComponent<UiImage>();
    headFillImg->SetType(UiImage::Type::Filled);
    headFillImg->SetColor(kHealthFill);
    headFillImg->raycastTarget = false;
    auto* headBar = head->AddComponent<engine::ProgressBar>();
    headBar->fill = headFillImg;
    headBar->transitionSpeed = 1.5f;
    headBar->unscaledTime = false;
    headBar->SetValueImmediate(1);
    auto* health = hud->AddComponent<HudHealthBar>();
    health->cornerBar = cornerBar;
    health->valueText = number;
    health->headBar = headBar;

    // The equipped gun, top right, in a frame.
    Entity* gunFrame = Pinned(hud, "GunFrame", {1, 1}, {-36, -28}, {230, 140});
    UiImage* frameImg = Picture(gunFrame, run_ui_art::SlotFrame());
    frameImg->SetType(UiImage::Type::Sliced);
    frameImg->border = {30, 30, 30, 30};
    frameImg->raycastTarget = false;
    Entity* gun = engine::CreateUiElement(gunFrame, "GunImg", {0, 0}, {190, 110});
    auto* gunImg = gun->AddComponent<UiImage>();
    gunImg->preserveAspect = true;
    gunImg->raycastTarget = false;
    // The hub names one picture per gun; they are painted here so the run controller's lookup finds
    // them, and the equipped one shows from the first frame.
    GameManager* hub = GameManager::Instance;
    // Used as an index into the hub's gunSprites, so the two must keep the same numbering. With no
    // hub the loop does not run at all, as the hub is tested before the size is read.
    const int equipped = DataGame::CurrentGunTypeData();
    for (size_t i = 0; hub && i < hub->gunSprites.size(); ++i) {
        engine::Sprite s = run_ui_art::GunPicture(hub->gunSprites[i].c_str(), static_cast<int>(i));
        if (static_cast<int>(i) == equipped) gunImg->SetSprite(s);
    }
    // No hub, or an index outside the list, leaves no sprite; the image is then made see-through
    // rather than drawn as a plain block.
    if (!gunImg->sprite()) gunImg->SetAlpha(0);
    if (gc) gc->GunImg = gunImg;

    // Joystick, bottom left: the whole lower-left quarter takes the thumb.
    Entity* area = Pinned(hud, "Joystick", {0, 0}, {0, 0}, {820, 620});
    auto* areaImg = area->AddComponent<UiImage>();
    // Invisible but present: the image gives the 820 by 620 area something to be touched, since
    // the drawn base and knob both let touches through.
    areaImg->SetColor(Color(0, 0, 0, 0));
    // Drawn low in the corner (a quarter of the height) so the character and the floor it stands on, which
    // the camera keeps above that line, are never behind it.
    Entity* base = Pinned(area, "Background", {0, 0}, {80, 44}, {230, 230});
    Picture(base, run_ui_art::JoystickBase())->raycastTarget = false;
    Entity* knob = engine::CreateUiElement(base, "Handle", {0, 0}, {112, 112});
    UiImage* knobImg = Picture(knob, run_ui_art::JoystickKnob());
    knobImg->raycastTarget = false;
    auto* stick = area->AddComponent<engine::Joystick>();
    stick->background = Rect(base);
    stick->handle = Rect(knob);
    stick->deadZone = 0.12f;
    stick->feedInputAxes = false;
    area->AddComponent<JoystickAxisFeed>()->joystick = stick;
    ui->joystick = area->ref();
    ui->Btn.push_back(knobImg);

    // Jump, bottom right; the drawn button is 200 across, the touch target 360.
    Entity* jump = Pinned(hud, "JumpBtn", {1, 0}, {-90, 50}, {200, 200});
    UiImage* jumpImg = Picture(jump, run_ui_art::JumpButton());
    jumpImg->SetHitPadding(80);
    // The same name that RunHints reads through Input::GetButton to end the jump hint, so a rename
    // has to be made in both places.
    jump->AddComponent<engine::OnScreenButton>()->buttonName = "Jump";
    jump->AddComponent<JumpBtnController>();
    ui->jumpBtn = jump->ref();
    ui->Btn.push_back(jumpImg);
}

// Settings and Home beside Resume; Home asks first, as leaving ends the run.
void BuildPauseExtras(Entity* root, Entity* board, PillParts& resume, UIController* ui, PauseController* pc) {
    // Widened from 1120 for the row of three pills: the outer ones are centred 450 to either side
    // and are 420 wide, so they reach 660, past the former half width of 560 but inside 700.
    Rect(board)->SetSizeDelta({1400, 880});
    // Under the board, and under the panels that open over it.
    ControlHints::Add(root, {0, -495}, 1400, {}, "Start resume");
    // Focus starts on Resume and the back key goes to it as well, so a player on keys or a pad can
    // leave the pause with either.
    auto* resumeHint = resume.entity->AddComponent<engine::NavigationHint>();
    resumeHint->primary = true;
    resumeHint->back = true;
    const engine::Sprite home = run_ui_art::HomeGlyph();
    PillParts settings = Pill(board, "SettingsButton", "SETTINGS", {-450, -340}, nullptr);
    PillParts homeBtn = Pill(board, "HomeButton", "HOME", {450, -340}, &home);
    ui->Btn.push_back(settings.image);
    ui->Btn.push_back(homeBtn.image);

    SettingController* sc = SettingController::Build(root);
    pc->settingsPanel = sc->entity()->ref();
    settings.button->onClick.AddListener([pc] { pc->OpenSettings(); });
    if (engine::Button* back = sc->backButton()) back->onClick.AddListener([pc] { pc->CloseSettings(); });

    Entity* confirm = DimLayer(root, "LeaveConfirm", 0.5f);
    Entity* box = engine::CreateUiElement(confirm, "Board", {0, 0}, {1000, 560});
    BoardOf(box);
    Label(box, "Title", "LEAVE THE RUN?", {0, 170}, {900, 110}, 72)->SetColor(kGoldText);
    UiText* body = Label(box, "Body", "The run ends here, as a defeat would.\nNothing more is spent.", {0, 30},
                         {860, 140}, 40);
    body->SetColor(Color(0.88f, 0.9f, 0.95f, 1));
    PillParts stay = Pill(box, "StayButton", "STAY", {-230, -160}, nullptr);
    PillParts leave = Pill(box, "LeaveButton", "LEAVE", {230, -160}, &home);
    Rect(stay.entity)->SetSizeDelta({400, 130});
    Rect(leave.entity)->SetSizeDelta({400, 130});
    // Both the starting focus and the back key go to STAY, so ending the run takes a deliberate
    // move to LEAVE.
    auto* stayHint = stay.entity->AddComponent<engine::NavigationHint>();
    stayHint->primary = true;
    stayHint->back = true;
    stay.button->onClick.AddListener([pc] { pc->CancelLeave(); });
    leave.button->onClick.AddListener([pc] { pc->LeaveRun(); });
    homeBtn.button->onClick.AddListener([pc] { pc->AskLeave(); });
    pc->confirmPanel = confirm->ref();
    if (ui) {
        ui->Btn.push_back(stay.image);
        ui->Btn.push_back(leave.image);
    }
    confirm->SetActive(false);
}

void BuildPausePanel(Entity* canvas, UIController* ui, GameController* gc) {
    // Three nested levels, handed to different holders: UIController gets the root as pausePanel
    // and the frame as pausePTrf, while PauseController gets the board as its PausePanelRect.
    Entity* root = DimLayer(canvas, "PausePanel", 0.6f);
    Entity* frame = Stretched(root, "PauseFrame");
    Entity* board = engine::CreateUiElement(frame, "Board", {0, 0}, {1120, 880});
    BoardOf(board);
    auto* pc = root->AddComponent<PauseController>();
    pc->gameController = gc;
    pc->PausePanelRect = board->ref();
    pc->On = run_ui_art::ToggleOn();
    pc->Off = run_ui_art::ToggleOff();
    // Pushed in id order, so perkIcons[id] is the picture of that perk id; skipping one would
    // shift all that follow.
    for (int id = 0; id < PerkArt::kIconCount; ++id) pc->perkIcons.push_back(PerkArt::Icon(id));

    UiText* title = Label(board, "Title", "PAUSED", {0, 350}, {800, 110}, 84);
    title->SetColor(kGoldText);
    // One row wires a whole setting through member pointers: where its toggle image is stored and
    // which method a press calls. The y field holds the horizontal middle of the group, since both
    // groups share one height.
    struct Row {
        const char* name;
        float y;
        engine::Sprite glyph;
        UiImage* PauseController::*toggle;
        void (PauseController::*action)();
    };
    // Music and sound side by side, one half of the board each, so the perks below get a band for their
    // descriptions.
    const Row rows[] = {
        {"MUSIC", -330, run_ui_art::MusicGlyph(), &PauseController::musicToggle,
         &PauseController::ToggleMusic},
        {"SOUND", 330, run_ui_art::SoundGlyph(), &PauseController::soundToggle, &PauseController::ToggleSound},
    };
    constexpr float kToggleRowY = 222;
    for (const Row& row : rows) {
        // For MUSIC the middle is -330: glyph at -585, name at -395, toggle at -140 reaching to
        // -40. SOUND's glyph at 75 starts at 30, so the two groups stay 70 apart.
        const float c = row.y;  // the middle of the group: glyph, name, toggle
        Entity* g =
            engine::CreateUiElement(board, std::string(row.name) + "Glyph", {c - 255, kToggleRowY}, {90, 90});
        Picture(g, row.glyph)->raycastTarget = false;
        Label(board, row.name, row.name, {c - 65, kToggleRowY}, {250, 100}, 56, engine::TextAnchor::MiddleLeft);
        Entity* t = engine::CreateUiElement(board, std::string(row.name) + "Toggle", {c + 190, kToggleRowY},
                                            {200, 100});
        UiImage* img = Picture(t, pc->On);
        img->SetHitPadding(20);
        pc->*row.toggle = img;
        // Copied out because the listener outlives this function: the row belongs to a local array
        // that is gone by the time the button is pressed.
        auto action = row.action;
        t->AddComponent<engine::Button>()->onClick.AddListener([pc, action] { (pc->*action)(); });
    }

    Label(board, "PerksTitle", "PERKS", {0, 118}, {600, 70}, 42)->SetColor(Color(0.85f, 0.87f, 0.92f, 1));
    // The band between the heading and the icons where a perk's description shows; until then it says how
    // to read one.
    Entity* band = engine::CreateUiElement(board, "PerkInfo", {0, 18}, {1280, 124});
    UiText* bandHint = Label(band, "Hint", "", {0, 0}, {1240, 60}, 32);
    bandHint->SetColor(Color(0.7f, 0.73f, 0.8f, 0.75f));
    bandHint->outlineWidth = 0;
    pc->tipArea = band->ref();
    pc->tipHint = bandHint;
    // Two rows of nine; the empty frames show how many perks can still come.
    for (int i = 0; i < kPerkSlots; ++i) {
        // Slot 0 sits at -432, slot 8 at 432, and slot 9 starts the second row back at -432, 108
        // lower. There are only 18 places: an index of 18 would land on slot 9, so more icons need
        // another row here.
        const float x = -432.0f + static_cast<float>(i % 9) * 108;
        const float y = i < 9 ? -100.0f : -208.0f;
        Entity* slot = engine::CreateUiElement(board, "PerkSlot" + std::to_string(i), {x, y}, {96, 96});
        UiImage* frameImg = Picture(slot, run_ui_art::SlotFrame());
        frameImg->SetColor(Color(1, 1, 1, 0.5f));
        frameImg->raycastTarget = false;
        Entity* icon = engine::CreateUiElement(slot, "Icon", {0, 0}, {84, 84});
        auto* img = icon->AddComponent<UiImage>();
        img->preserveAspect = true;
        // Unlike the frame, the icon keeps its raycast target, which the tooltip on it needs in
        // order to be touched or pointed at.
        auto* tip = icon->AddComponent<engine::Tooltip>();
        tip->area = band->ref();
        tip->maxWidth = 1100;  // most descriptions on one line
        icon->SetActive(false);
        pc->perkimg.push_back(img);
    }

    PillParts resume = Pill(board, "ResumeButton", "RESUME", {0, -340}, nullptr);
    resume.button->onClick.AddListener([ui] { ui->PauseGamee(); });
    ui->Btn.push_back(resume.image);
    BuildPauseExtras(root, board, resume, ui, pc);

    ui->pausePanel = root->ref();
    ui->pausePTrf = frame->ref();
    root->SetActive(false);
}

void BuildCompletePanel(Entity* canvas, UIController* ui, GameController* gc) {
    Entity* root = DimLayer(canvas, "CompletePanel", 0.7f);
    auto* cc = root->AddComponent<CompleteController>();
    // Must not be empty: front() is taken from it further down as the first picture of both shard
    // boxes.
    cc->sprites = run_ui_art::ShardSprites();

    UiText* ribbon = Label(root, "Cleared", "WAVE CLEARED!", {0, 418}, {1400, 130}, 96);
    ribbon->SetColor(kGoldText);
    ribbon->outlineWidth = 5;
    // Tall enough that CONTINUE sits inside its rim, under the gifts.
    Entity* board = engine::CreateUiElement(root, "Board", {0, -90}, {1240, 880});
    BoardOf(board);

    // Both start off to the side and see-through; the panel's routine slides and fades them in.
    cc->worldText = Label(board, "WorldText", "", {-760, 295}, {700, 110}, 84);
    cc->worldText->SetAlpha(0);
    cc->stageText = Label(board, "StageText", "", {760, 225}, {600, 80}, 54);
    cc->stageText->SetColor(Color(0.85f, 0.87f, 0.92f, 0));

    struct Box {
        const char* name;
        float x;
        UiText* CompleteController::*text;
    };
    const Box boxes[] = {{"Shard1", -380, &CompleteController::border1Txt},
                         {"Shard2", 0, &CompleteController::border2Txt},
                         {"Coins", 380, &CompleteController::border3Txt}};
    for (const Box& box : boxes) {
        Entity* b = engine::CreateUiElement(board, box.name, {box.x, 40}, {300, 230});
        UiImage* frameImg = Picture(b, run_ui_art::SlotFrame());
        frameImg->SetType(UiImage::Type::Sliced);
        frameImg->border = {30, 30, 30, 30};
        frameImg->raycastTarget = false;
        Entity* pic = engine::CreateUiElement(b, "Picture", {0, 28}, {130, 130});
        auto* img = pic->AddComponent<UiImage>();
        img->preserveAspect = true;
        img->raycastTarget = false;
        // The member pointer doubles as the test for the coin box. Only the two shard pictures go
        // into the images list, so images[0] is Shard1 and images[1] is Shard2; the coin picture
        // is set here and stays out of it.
        if (box.text == &CompleteController::border3Txt)
            img->SetSprite(run_ui_art::CoinIcon());
        else
            cc->images.push_back(img);
        UiText* t = Label(b, "Amount", "", {0, -72}, {280, 70}, 52);
        cc->*box.text = t;
    }
    for (UiImage* img : cc->images) img->SetSprite(cc->sprites.front());

    // Gift boxes lying tilted until the routine stands them up.
    const float tilts[] = {-32, 24, -14};
    // Centres fall at -260, 0 and 260 with one tilt each; more gifts need more entries in the
    // tilts as well as a higher count.
    for (int i = 0; i < 3; ++i) {
        Entity* gift = engine::CreateUiElement(board, "Gift" + std::to_string(i),
                                               {-260.0f + 260.0f * i, -175}, {150, 150});
        Picture(gift, run_ui_art::GiftBox())->raycastTarget = false;
        gift->transform().SetLocalEulerAngles({0, 0, tilts[i]});
        cc->giftsT.push_back(gift->ref());
    }

    PillParts close = Pill(board, "CloseButton", "CONTINUE", {0, -330}, nullptr);
    close.button->onClick.AddListener([ui] { ui->ReturnHome(); });
    close.entity->AddComponent<engine::NavigationHint>()->primary = true;
    // Hidden on its own within the panel, so showing the panel does not bring CONTINUE with it;
    // CompleteController holds it as btnClose and has to activate it.
    close.entity->SetActive(false);
    cc->btnClose = close.entity->ref();
    ui->Btn.push_back(close.image);

    ui->CompletePanelP = root->ref();
    if (gc) gc->winPanel = root->ref();
    root->SetActive(false);
}

void BuildLosePanel(Entity* canvas, UIController* ui, GameController* gc) {
    Entity* root = DimLayer(canvas, "LosePanel", 0.55f);
    auto* lc = root->AddComponent<LoseController>();
    Entity* board = engine::CreateUiElement(root, "Board", {0, 0}, {940, 760});
    UiImage* boardImg = BoardOf(board);
    // The panel is built in its starting state: board, heart and title at alpha 0, the two buttons
    // at scale 0. The see-through parts are gathered in the images and labels lists so the
    // controller can reach them. A new part has to start see-through and join its list too, or it
    // would stand there from the first frame.
    boardImg->SetAlpha(0);
    lc->images.push_back(boardImg);
    Entity* heart = engine::CreateUiElement(board, "BrokenHeart", {0, 215}, {150, 150});
    UiImage* heartImg = Picture(heart, run_ui_art::BrokenHeart());
    heartImg->SetAlpha(0);
    heartImg->raycastTarget = false;
    lc->images.push_back(heartImg);
    UiText* title = Label(board, "Title", "DEFEATED", {0, 80}, {800, 120}, 92);
    title->SetColor(Color(1, 0.45f, 0.42f, 0));
    lc->labels.push_back(title);

    const engine::Sprite video = run_ui_art::VideoGlyph();
    const engine::Sprite home = run_ui_art::HomeGlyph();
    PillParts revive = Pill(board, "ReviveButton", "REVIVE", {0, -80}, &video);
    revive.button->onClick.AddListener([lc] { lc->Revive(); });
    // Shrunk to nothing rather than deactivated, so the button is active from the start and only
    // its scale has to grow.
    revive.entity->transform().SetLocalScale({0, 0, 0});
    PillParts homeBtn = Pill(board, "HomeButton", "HOME", {0, -250}, &home);
    homeBtn.button->onClick.AddListener([lc] { lc->Restart(); });
    // Keys and pads start on Revive; once it is used (hidden) Home is the only choice.
    revive.entity->AddComponent<engine::NavigationHint>()->primary = true;
    homeBtn.entity->transform().SetLocalScale({0, 0, 0});
    lc->ReviveBtn = revive.entity->ref();
    UiText* notice = Label(board, "VideoUnavailable", LoseController::kUnavailableText, {0, -328}, {860, 50}, 34);
    notice->SetColor(Color(1, 0.85f, 0.4f, 1));
    notice->entity()->SetActive(false);
    lc->videoNotice = notice->entity()->ref();
    lc->homeBtn = homeBtn.entity->ref();
    ui->Btn.push_back(revive.image);
    ui->Btn.push_back(homeBtn.image);

    // BuildRunScreens reads this back for RunFeedback, so this builder has to run before that
    // step.
    if (gc) gc->run().losePanel = root->ref();
    root->SetActive(false);
}

void BuildLoadPanel(engine::Scene& scene, UIController* ui) {
    // Sorted at 60, over the run's canvases at 10 to 20, and painted fully opaque, so nothing of
    // them shows through while loading.
    engine::Canvas* canvas = engine::CreateCanvas(scene, "LoadCanvas", 60);
    Entity* root = Stretched(canvas->entity(), "LoadPanel");
    root->AddComponent<UiImage>()->SetColor(Color(0.07f, 0.08f, 0.12f, 1));
    UiText* t = Label(root, "Loading", "LOADING", {0, 60}, {900, 120}, 80);
    t->SetColor(kGoldText);
    Entity* back = engine::CreateUiElement(root, "Bar", {0, -70}, {900, 44});
    back->AddComponent<UiImage>()->SetColor(Color(0.02f, 0.02f, 0.04f, 1));
    Entity* fill = Stretched(back, "Fill");
    Rect(fill)->StretchToParent(5, 5, 5, 5);
    auto* fillImg = fill->AddComponent<UiImage>();
    fillImg->SetType(UiImage::Type::Filled);
    fillImg->SetColor(kGoldText);
    auto* bar = back->AddComponent<engine::ProgressBar>();
    bar->fill = fillImg;
    bar->SetValueImmediate(0);
    ui->loadPanel = root->ref();
    ui->sliderLoad = bar;
    root->SetActive(false);
}

}  // namespace

RunScreens BuildRunScreens(engine::Scene& scene, GameController* gc) {
    engine::Scene::Batch batch(scene);
    RunScreens out;
    engine::Canvas* hud = engine::CreateCanvas(scene, "RunCanvas", 10);
    out.hudCanvas = hud->entity();
    out.ui = out.hudCanvas->AddComponent<UIController>();
    out.ui->colors = run_ui_art::WaveColors();
    BuildHud(out.hudCanvas, out.ui, gc);
    BuildRunFeedback(scene, out.hudCanvas, run_ui_art::CoinIcon());
    // What the world's markers keep clear of: the drawn parts, not the controls' wider touch areas.
    auto* keepOut = out.hudCanvas->AddComponent<HudKeepOut>();
    // Looked up by name, and a name that is not found is dropped without notice: renaming an
    // element in BuildHud takes it off the list. The coin counter and the boss bar belong to the
    // feedback, so BuildRunFeedback has to have run by now.
    for (const char* part : {"PauseButton", "TextWave", "HealthIcon", "HealthBar", "GunFrame", "Coins", "BossBar",
                             "Joystick/Background", "JumpBtn"})
        if (Entity* e = out.hudCanvas->FindChild(part)) keepOut->parts.push_back(e->ref());
    // The heads-up buttons are played with the run's own keys (Escape pauses, Space jumps), not focused.
    out.hudCanvas->AddComponent<engine::NavigationHint>()->skip = true;

    out.perkCanvas = engine::CreateCanvas(scene, "PerkCanvas", 15)->entity();
    // The panels go in before BuildRunHints, which searches this canvas's children for the gift
    // panels.
    BuildPerkPanels(out.perkCanvas);
    RunHints* hints = BuildRunHints(scene, out.perkCanvas);
    keepOut->parts.push_back(hints->root);  // while a hint shows
    out.panelCanvas = engine::CreateCanvas(scene, "RunPanelCanvas", 20)->entity();
    BuildCompletePanel(out.panelCanvas, out.ui, gc);
    BuildLosePanel(out.panelCanvas, out.ui, gc);
    // These references exist only once the two panels are built, so they are filled in here rather
    // than in BuildRunFeedback. Without a game controller the lose panel's reference is stored
    // nowhere, and losePanel stays unset.
    if (auto* fb = out.hudCanvas->GetComponent<RunFeedback>()) {
        fb->winPanel = out.ui->CompletePanelP;
        if (gc) fb->losePanel = gc->run().losePanel;
    }
    // Last, so the pause covers whatever panel is up when it opens.
    BuildPausePanel(out.panelCanvas, out.ui, gc);
    BuildLoadPanel(scene, out.ui);
    return out;
}
