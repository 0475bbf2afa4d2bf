/*
 * Builds the whole roll panel as a tree of UI elements and wires it to its controller. Each of the
 * three columns holds a clipped window with a strip of 13 cards, a frame and a description line,
 * and the parts the controller moves or shows are put in its lists as they are made. The lists are
 * filled in reel order, so one index means the same reel in all of them. The tree is switched off
 * at the end and waits for the run to open it.
 */
#include "perks/PerkRollPanel.h"

#include <string>

#include "core/DataGame.h"
#include "menu/Toast.h"
#include "perks/PerkCard.h"
#include "perks/PerkArt.h"
#include "perks/ReelClip.h"
#include "perks/SlotMachineController.h"
#include "perks/SlotMachineManager.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace {

// Layout in canvas units. The reels are drawn at 80 %: a window is one card spacing tall, so the cards
// beside the one shown sit just outside it.
constexpr float kReelScale = 0.8f;
// The frames are 540 wide, so neighbouring columns keep a gap of 20 before the reels are scaled
// down.
constexpr float kColumnGap = 560;
constexpr Vector2 kWindow{500, kCardSpacing};
// In a window 670 tall, a card of 600 leaves 35 above and below. The next card begins 370 from the
// centre, 35 beyond the window's edge at 335.
constexpr Vector2 kCard{460, 600};
const Color kGoldText{1.0f, 0.85f, 0.35f, 1};

engine::RectTransform* Rect(Entity* e) {
    return e->GetComponent<engine::RectTransform>();
}

engine::UiText* Text(Entity* parent, const char* name, const std::string& text, Vector2 pos, Vector2 size,
                     float fontSize, Color color = Color::white()) {
    Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* t = e->AddComponent<engine::UiText>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    t->SetColor(color);
    return t;
}

// Card k hangs 670 * k below the strip's origin, so raising the strip by that much centres it:
// card 3 lies at -2010 and shows when the strip is at +2010. The reel and position stored on the
// card are the indices that RepeatFace expects.
Entity* BuildCard(Entity* strip, SlotMachineController* ctl, int reel, int k) {
    Entity* card = engine::CreateUiElement(strip, "Card" + std::to_string(k),
                                           {0, -static_cast<float>(kCardSpacing * k)}, kCard);
    auto* face = card->AddComponent<engine::UiImage>();
    auto* button = card->AddComponent<engine::Button>();
    // Keys and pads start on the middle reel's card.
    if (reel == 1) engine::MarkPrimary(card);
    auto* cb = card->AddComponent<PerkCard>();
    cb->slotMachineC = ctl;
    cb->rectT = Rect(card);
    cb->button = button;
    cb->reel = reel;
    cb->position = k;
    cb->face = face;
    Entity* icon = engine::CreateUiElement(card, "Icon", {0, 110}, {270, 270});
    cb->icon = icon->AddComponent<engine::UiImage>();
    // Lets a tap on the icon go through to the card's button.
    cb->icon->raycastTarget = false;
    cb->title = Text(card, "Title", "", {0, -100}, {440, 80}, 54);
    cb->line = Text(card, "Kind", "", {0, -190}, {420, 70}, 36);
    // Comes after the face, icon and text pointers are set, because SetPerk writes the perk onto
    // them. With 13 cards per reel, k runs exactly over the unique perks, so all three reels start
    // with the same faces.
    cb->SetPerk(static_cast<PerkId>(k));
    // Only the first card starts active; any other must be switched on before it can be seen or
    // tapped.
    card->SetActive(k == 0);
    return card;
}

}  // namespace

SlotMachineController* BuildPerkRollPanel(Entity* canvas) {
    engine::Scene& scene = *canvas->scene();
    // Lives until the function returns, so the whole panel is built inside one batch.
    engine::Scene::Batch batch(scene);
    Entity* root = engine::CreateUiElement(canvas, "SlotMachine");
    Rect(root)->StretchToParent();
    // Dims the fight and keeps touches from reaching it.
    root->AddComponent<engine::UiImage>()->SetColor(Color(0.02f, 0.02f, 0.06f, 0.72f));
    auto* ctl = root->AddComponent<SlotMachineController>();
    auto* manager = root->AddComponent<SlotMachineManager>();
    manager->slotMachineC = ctl;
    ctl->speed = 2500;  // 50 units a frame: about five cards a second at 60 frames

    Text(root, "Title", "CHOOSE A PERK", {0, 470}, {1400, 110}, 76, kGoldText);

    Entity* reels = engine::CreateUiElement(root, "Reels", {0, 40}, {1800, 900});
    reels->transform().SetLocalScale({kReelScale, kReelScale, 1});

    // One highlight serves all three reels. It starts hidden and the controller gets its
    // rectangle, so it can be placed at the chosen card.
    Entity* highlight = engine::CreateUiElement(reels, "ParticalCard", {0, 7}, {660, 860});
    auto* hl = highlight->AddComponent<engine::UiImage>();
    hl->SetSprite(PerkArt::Highlight());
    hl->raycastTarget = false;
    highlight->SetActive(false);
    ctl->particleCard = Rect(highlight);

    for (int r = 0; r < kReelCount; ++r) {
        // r - 1 puts the columns at -560, 0 and 560, with the middle reel in the centre.
        Entity* column = engine::CreateUiElement(reels, "Column" + std::to_string(r),
                                                 {kColumnGap * static_cast<float>(r - 1), 0}, {540, 900});
        Entity* holder = engine::CreateUiElement(column, "Holder", {0, 0}, {540, 720});
        Entity* window = engine::CreateUiElement(holder, "Window", {0, 0}, kWindow);
        auto* back = window->AddComponent<engine::UiImage>();
        back->SetSprite(PerkArt::ReelWindow());
        back->SetType(engine::UiImage::Type::Sliced);
        back->border = {26, 26, 26, 26};
        back->raycastTarget = false;
        window->AddComponent<ReelClip>();
        Entity* strip = engine::CreateUiElement(window, "Strip", {0, 0}, kWindow);
        // Taken by reference so that the cards land in the controller's own list; a copy would be
        // lost. A card's index in it equals its position on the reel.
        auto& cards = ctl->Column(r);
        for (int k = 0; k < kReelCards; ++k) cards.push_back(BuildCard(strip, ctl, r, k)->ref());
        // Has to stay the last child of the window, after the strip, or the clip would end too
        // early or spill onto what follows.
        engine::CreateUiElement(window, "ClipEnd", {0, 0}, {0, 0})->AddComponent<ReelClipEnd>();

        Entity* border = engine::CreateUiElement(holder, "Border", {0, 0}, {540, 720});
        auto* frame = border->AddComponent<engine::UiImage>();
        frame->SetSprite(PerkArt::ReelFrame());
        frame->SetType(engine::UiImage::Type::Sliced);
        frame->border = {40, 40, 40, 40};
        frame->raycastTarget = false;

        auto* line = Text(column, "Description", "", {0, -440}, {540, 130}, 42, kGoldText);
        // Zero width hides the line; it can be unfolded by scaling x back to 1.
        line->transform()->SetLocalScale({0, 1, 1});
        ctl->texts.push_back(line);
        ctl->slotRects.push_back(Rect(strip));
        ctl->borders.push_back(Rect(border));
        ctl->holderB.push_back(Rect(holder));
    }
    // Index k here is the unique perk k, so this list covers the starting faces only, not the
    // repeatable perks.
    for (int k = 0; k < kReelCards; ++k) ctl->descriptions.push_back(Perk(k).line);

    // Catches every tap while the reels turn.
    Entity* block = engine::CreateUiElement(root, "BlockSlot");
    Rect(block)->StretchToParent();
    // Fully transparent but still a raycast target, which is how it can stop taps without being
    // seen.
    block->AddComponent<engine::UiImage>()->SetColor(Color(0, 0, 0, 0));
    ctl->blockSlot = block->ref();

    Entity* reroll = engine::CreateUiElement(root, "Reroll", {0, -478}, {460, 104});
    auto* face = reroll->AddComponent<engine::UiImage>();
    face->SetSprite(PerkArt::ButtonFace(Color(0.55f, 0.3f, 0.9f, 1)));
    face->SetType(engine::UiImage::Type::Sliced);
    face->border = {36, 36, 36, 36};
    // Widens the touch area beyond the drawn button, which helps on small screens.
    face->SetHitPadding(12);
    ctl->rerollBtn = reroll->AddComponent<engine::Button>();
    // The listener holds a plain pointer, so ctl must live as long as the button; both belong to
    // the same root.
    ctl->rerollBtn->onClick.AddListener([ctl] { ctl->Reroll(); });
    Text(reroll, "Label", "SPIN AGAIN", {-50, 2}, {300, 80}, 44);
    Entity* gem = engine::CreateUiElement(reroll, "Crystal", {130, 2}, {52, 52});
    gem->AddComponent<engine::UiImage>()->SetSprite(PerkArt::Crystal());
    gem->GetComponent<engine::UiImage>()->raycastTarget = false;
    // The label is made from the constant in the controller, so the price shown follows a change
    // there.
    Text(reroll, "Price", std::to_string(SlotMachineController::kRespinPrice), {185, 2}, {80, 70}, 44);
    // Says why SPIN AGAIN did nothing (too few crystals); on the canvas, over the roll.
    if (!Toast::Of(canvas)) Toast::Build(canvas, DataGame::WaveIdData(), {0, -300});

    // Switched off last, once every list and pointer of the controller is filled.
    root->SetActive(false);
    return ctl;
}
