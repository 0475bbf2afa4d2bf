/*
 * Builds a gift panel with one card per configured gift and remembers it for the angel to find. A
 * small table links a gift to the perk that supplies its looks and to the GiftController method
 * that its card calls on a click. The panel is left inactive with its holder scaled to zero;
 * activating it runs the controller's OnEnable, which grows the holder. Video panels also get
 * badges, a notice and a way out without a gift.
 */
#include "perks/GiftPanel.h"

#include <string>

#include "perks/GiftController.h"
#include "perks/PerkArt.h"
#include "perks/PerkCatalog.h"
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

// The latest panel built of each kind; building another of the same kind replaces the entry.
engine::EntityRef s_freePanel, s_videoPanel;

struct GiftRow {
    PerkId perk;
    void (GiftController::*grant)();
};

// There is no default case, so a compiler that checks enum switches can point out a gift without a
// row. A value outside the enum falls through to the heal gift.
GiftRow Row(GiftId g) {
    switch (g) {
        case GiftId::LifeSteal:
            return {PerkId::LifeSteal, &GiftController::LifeSteal};
        case GiftId::MaxHpUp:
            return {PerkId::MaxHpUp, &GiftController::MaxHpUp};
        case GiftId::HealPerk:
            return {PerkId::HealPerk, &GiftController::HealPerk};
        case GiftId::DodgeMaster:
            return {PerkId::DodgeMaster, &GiftController::DodgeMaster};
        case GiftId::SmallAttackUp:
            return {PerkId::SmallAttackUp, &GiftController::SmallAttackUp};
        case GiftId::BigCritUp:
            return {PerkId::BigCritUp, &GiftController::BigCritUp};
        case GiftId::BandAid:
            return {PerkId::BandAid, &GiftController::BandAid};
        case GiftId::HeavyArmor:
            return {PerkId::HeavyArmor, &GiftController::HeavyArmor};
        case GiftId::CombatMedic:
            return {PerkId::CombatMedic, &GiftController::CombatMedic};
    }
    return {PerkId::HealPerk, &GiftController::HealPerk};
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

}  // namespace

GiftController* BuildGiftPanel(Entity* canvas, const GiftPanelConfig& config) {
    // Lives until the function returns, so the whole tree is built and switched off within one
    // batch.
    engine::Scene::Batch batch(*canvas->scene());
    Entity* root = engine::CreateUiElement(canvas, config.name);
    root->GetComponent<engine::RectTransform>()->StretchToParent();
    root->AddComponent<engine::UiImage>()->SetColor(Color(0.02f, 0.02f, 0.06f, 0.6f));
    auto* ctl = root->AddComponent<GiftController>();
    ctl->isWatchVideo = config.isWatchVideo;

    // Cards are 380 wide at a pitch of 420, leaving gaps of 40. Three gifts give 200 + 1260 =
    // 1460, with a margin of 120 on either side of the row.
    const float width = 200 + 420 * static_cast<float>(config.gifts.size());
    Entity* holder = engine::CreateUiElement(root, "GHolder", {0, 0}, {width, 780});
    auto* bg = holder->AddComponent<engine::UiImage>();
    bg->SetSprite(PerkArt::Panel());
    bg->SetType(engine::UiImage::Type::Sliced);
    bg->border = {44, 44, 44, 44};
    holder->transform().SetLocalScale({0, 0, 1});
    ctl->GHolder = holder->ref();

    Text(holder, "Title", "A GIFT FROM THE ANGEL", {0, 310}, {width - 100, 100}, 68,
         Color(1, 0.85f, 0.35f, 1));
    Text(holder, "Hint", config.isWatchVideo ? "Watch a video to receive the gift you pick" : "Pick one",
         {0, 235}, {width - 100, 60}, 36, Color(0.85f, 0.88f, 0.95f, 1));

    // Centres the row on the holder: three gifts start at -420 and land on -420, 0 and 420; two
    // land on -210 and 210. With no gifts the unsigned subtraction wraps, but the loop does not
    // run and the value goes unused.
    const float first = -210 * static_cast<float>(config.gifts.size() - 1);
    for (size_t i = 0; i < config.gifts.size(); ++i) {
        const GiftRow row = Row(config.gifts[i]);
        const PerkInfo& info = Perk(row.perk);
        Entity* card = engine::CreateUiElement(holder, info.name, {first + 420 * static_cast<float>(i), -50},
                                               {380, 480});
        card->AddComponent<engine::UiImage>()->SetSprite(PerkArt::CardFace(info.kind));
        // The method pointer is copied into the listener, since the row is gone once this pass of
        // the loop ends.
        auto grant = row.grant;
        card->AddComponent<engine::Button>()->onClick.AddListener([ctl, grant] { (ctl->*grant)(); });
        // Marks the middle card: index 1 of three, and the right-hand one of two.
        if (i == config.gifts.size() / 2) engine::MarkPrimary(card);
        // Room under the title for four lines: the longest perk lines take that many.
        Entity* icon = engine::CreateUiElement(card, "Icon", {0, 100}, {200, 200});
        icon->AddComponent<engine::UiImage>()->SetSprite(PerkArt::Glyph(row.perk));
        // The glyph ignores raycasts so that a click on it reaches the button on the card.
        icon->GetComponent<engine::UiImage>()->raycastTarget = false;
        Text(card, "Title", info.title, {0, -40}, {370, 70}, 42);
        Text(card, "Line", info.line, {0, -146}, {350, 136}, 27, Color(0.85f, 0.88f, 0.95f, 1));
        if (config.isWatchVideo) {
            // The card's lower edge is at -240 and the badge is centred at -270, so it hangs
            // mostly below the card.
            Entity* badge = engine::CreateUiElement(card, "Video", {0, -270}, {240, 70});
            auto* face = badge->AddComponent<engine::UiImage>();
            face->SetSprite(PerkArt::ButtonFace(Color(0.2f, 0.7f, 0.4f, 1)));
            face->SetType(engine::UiImage::Type::Sliced);
            face->border = {30, 30, 30, 30};
            face->raycastTarget = false;
            Text(badge, "Label", "WATCH", {0, 2}, {220, 60}, 36);
        }
    }

    // On a free panel the notice and skip references stay empty; GiftController checks the notice
    // before using it.
    if (config.isWatchVideo) {
        engine::UiText* notice = Text(holder, "VideoUnavailable", GiftController::kUnavailableText, {0, -330},
                                      {width - 100, 50}, 34, Color(1, 0.85f, 0.4f, 1));
        notice->entity()->SetActive(false);
        ctl->videoNotice = notice->entity()->ref();
        // Belongs to the root and not to the holder, so it does not scale with it. The holder ends
        // at -390 and this button starts at -425, just below.
        Entity* skip = engine::CreateUiElement(root, "NoThanks", {0, -470}, {320, 90});
        auto* face = skip->AddComponent<engine::UiImage>();
        face->SetSprite(PerkArt::ButtonFace(Color(0.45f, 0.47f, 0.55f, 1)));
        face->SetType(engine::UiImage::Type::Sliced);
        face->border = {30, 30, 30, 30};
        skip->AddComponent<engine::Button>()->onClick.AddListener([ctl] {
            // While a video is pending the click is ignored, because the video's own callbacks
            // decide whether the panel closes.
            if (!ctl->waitingForVideo()) ctl->CloseGiftPanel();
        });
        Text(skip, "Label", "NO THANKS", {0, 2}, {300, 70}, 38);
        ctl->skipBtn = skip->ref();
    }
    (config.isWatchVideo ? s_videoPanel : s_freePanel) = root->ref();
    root->SetActive(false);
    return ctl;
}

// Falls back to the other kind when the requested one is absent, so an angel asking for a video
// panel can open the free one. The result is null when neither exists, and the caller has to check
// for that.
Entity* SceneGiftPanel(bool video) {
    Entity* e = (video ? s_videoPanel : s_freePanel).get();
    if (!e) e = (video ? s_freePanel : s_videoPanel).get();
    return e;
}
