/*
 * Builds one reward entry entirely in code and registers that builder as a template. Template() is
 * the way in: it registers BuildEntry on first use, and the builder then creates the card, texts,
 * glows, picture and button and stores references to them in the entry's ClaimRewardBtn. Whoever
 * fills in an entry works through those references and need not search for children by name.
 */
#include "menu/rewards/ClaimRewardBtn.h"

#include "menu/MenuArt.h"
#include "menu/rewards/RewardArt.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace {

Entity* Child(Entity* parent, const char* name, Vector2 pos, Vector2 size) {
    return engine::CreateUiElement(parent, name, pos, size);
}

// Makes an empty, wrapping, outlined text; apart from the button's caption, the strings are left
// for later.
engine::UiText* Text(Entity* parent, const char* name, Vector2 pos, Vector2 size, float font, Color c) {
    auto* t = Child(parent, name, pos, size)->AddComponent<engine::UiText>();
    t->fontSize = font;
    t->SetColor(c);
    t->outlineWidth = 3;
    t->outlineColor = Color(0.06f, 0.05f, 0.09f, 1);
    t->wrap = true;
    return t;
}

void BuildEntry(Entity& e) {
    auto* rt = e.GetComponent<engine::RectTransform>();
    // The entity may arrive without a RectTransform, and the size below needs one.
    if (!rt) rt = e.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({380, 520});  // wide enough for "Clear all 31 stages of Wave 2" on two lines
    auto* card = e.AddComponent<engine::UiImage>();
    card->SetSprite(RewardArt::MissionCard());
    card->SetType(engine::UiImage::Type::Sliced);
    card->border = {RewardArt::kCardBorder, RewardArt::kCardBorder, RewardArt::kCardBorder, RewardArt::kCardBorder};
    auto* c = e.AddComponent<ClaimRewardBtn>();
    c->descriptionReward = Text(&e, "Description", {0, 170}, {340, 110}, 32, Color::white());
    // The glow behind the reward picture, one colour per kind.
    const char* names[] = {"GlowGold", "GlowCrystal", "GlowEnergy"};
    // The order must match the kinds of RewardArt::Glow: 0 gold, 1 crystal, 2 energy. Reordering
    // one list alone would put the wrong colour behind a reward.
    engine::EntityRef* glows[] = {&c->particalGold, &c->particalCrystal, &c->particalEnergy};
    for (int k = 0; k < 3; ++k) {
        Entity* g = Child(&e, names[k], {0, 30}, {240, 240});
        auto* img = g->AddComponent<engine::UiImage>();
        img->SetSprite(RewardArt::Glow(k));
        img->raycastTarget = false;
        // Each glow starts switched off, so a new entry shows none until its kind is chosen.
        g->SetActive(false);
        *glows[k] = g->ref();
    }
    // Shares its centre with the glows and is created after them, so it lies in front. It has no
    // sprite yet.
    auto* pic = Child(&e, "ImgReward", {0, 30}, {150, 150})->AddComponent<engine::UiImage>();
    pic->raycastTarget = false;
    c->imgReward = pic;
    c->rewardTxt = Text(&e, "RewardTxt", {0, -75}, {300, 64}, 50, Color(0.98f, 0.82f, 0.3f, 1));
    c->task = Text(&e, "Task", {0, -140}, {300, 56}, 40, Color(0.75f, 0.85f, 1, 1));
    Entity* btn = Child(&e, "ClaimBtn", {0, -210}, {260, 86});
    auto* bimg = btn->AddComponent<engine::UiImage>();
    bimg->SetSprite(RewardArt::ClaimButton());
    bimg->SetType(engine::UiImage::Type::Sliced);
    bimg->border = {MenuArt::kPillBorder, MenuArt::kPillBorder, MenuArt::kPillBorder, MenuArt::kPillBorder};
    c->claimBtn = btn->AddComponent<engine::Button>();
    auto* label = Text(btn, "Label", {}, {240, 70}, 40, Color::white());
    label->SetText("CLAIM");
}

}  // namespace

const engine::EntityTemplate* ClaimRewardBtn::Template() {
    // Looking the template up first makes repeated calls cheap and keeps BuildEntry from being
    // registered twice.
    if (const engine::EntityTemplate* t = engine::Resources::FindTemplate(kTemplate)) return t;
    engine::Resources::RegisterTemplate(kTemplate, BuildEntry);
    return engine::Resources::FindTemplate(kTemplate);
}
