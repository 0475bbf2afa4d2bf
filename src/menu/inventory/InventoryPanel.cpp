/*
 * Builds the menu's inventory interface in code: the panel with its character summary and item
 * list, the detail and combine views, and the button that opens it. BuildInventoryPanel drives the
 * work and passes its new InventoryController on to the two view builders. These store the
 * elements they make in that controller, in the MenuController or in both, so the two controllers
 * share the same buttons and gun preview. Item texts and pictures start empty, and the panel and
 * both views are left inactive for the controllers to open.
 */
#include "menu/inventory/InventoryPanel.h"

#include "core/GameManager.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/inventory/ButtonGun.h"
#include "menu/inventory/ItemDetailEntrance.h"
#include "menu/inventory/InventoryArt.h"
#include "menu/inventory/InventoryController.h"
#include "menu/inventory/PanelKit.h"
#include "menu/ButtonAnimBigSmall.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;
using namespace panel_kit;

namespace {

const Color kSoft{0.78f, 0.82f, 0.9f, 1};

// A child element made inside a template builder, before the entity sits on a canvas.
Entity* TemplateChild(Entity& parent, const char* name, Vector2 pos, Vector2 size) {
    Entity* c = parent.CreateChild(name);
    auto* rt = c->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return c;
}

engine::UiText* TemplateLabel(Entity& parent, const char* name, Vector2 pos, Vector2 size, float fontSize) {
    auto* t = TemplateChild(parent, name, pos, size)->AddComponent<engine::UiText>();
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    t->outlineColor = kInk;
    return t;
}

// Serves both templates. The shards flag picks the frame and label colour, and only shard entries
// get the stack picture and a shardAmountTxt, so code that fills an owned entry must not count on
// that field being set here.
void BuildEntry(Entity& e, bool shards) {
    auto* rt = e.AddComponent<engine::RectTransform>();
    // With the list's 196 by 230 cell this leaves a gap of 16 units between neighbours both ways.
    rt->SetSizeDelta({180, 214});
    // Anchored to the parent's top-left corner, so positions count from there and lower rows have
    // a more negative y.
    rt->SetAnchors({0, 1}, {0, 1});
    auto* frame = e.AddComponent<engine::UiImage>();
    frame->SetSprite(shards ? InventoryArt::ShardSlot() : InventoryArt::EntrySlot());
    frame->SetType(engine::UiImage::Type::Sliced);
    frame->border = {30, 30, 30, 30};
    // No listener is added here, because what a click runs depends on the item the entry comes to
    // stand for.
    e.AddComponent<engine::Button>();
    e.AddComponent<ButtonAnimBigSmall>();
    auto* entry = e.AddComponent<ButtonGun>();
    // At the 0.62 scale set below, this box covers about 149 by 93 units of the 180 by 214 slot,
    // which leaves the lower part for the texts.
    Entity* pic = TemplateChild(e, "Picture", {0, 34}, {240, 150});
    auto* img = pic->AddComponent<engine::UiImage>();
    img->preserveAspect = true;
    img->raycastTarget = false;
    pic->transform().SetLocalScale({0.62f, 0.62f, 1});  // native-size pictures fit the slot too
    entry->displayImg = img;
    // Name, shard stack and count all inside the slot's frame.
    auto* label = TemplateLabel(e, "Name", {0, -68}, {160, 54}, 22);
    label->SetColor(shards ? Color(0.7f, 0.93f, 1, 1) : Color::white());
    entry->name = label;
    if (shards) {
        auto* stack = TemplateChild(e, "Stack", {-50, -20}, {40, 40})->AddComponent<engine::UiImage>();
        stack->SetSprite(InventoryArt::ShardStack());
        stack->raycastTarget = false;
        auto* amount = TemplateLabel(e, "Amount", {38, -20}, {70, 36}, 28);
        amount->alignment = engine::TextAnchor::MiddleRight;
        amount->SetColor(Color(0.45f, 0.88f, 1, 1));
        entry->shardAmountTxt = amount;
    }
}

// Fills the place the menu already holds for this button. Without that place no button is made,
// and the rest of the panel still works.
void BuildInventoryButton(MenuController* ctl, int wave) {
    engine::RectTransform* slot = ctl->btnInventoryTrf.get();
    if (!slot) return;
    Entity* holder = slot->entity();
    Entity* e = Element(holder, "Button", {0, 0}, {200, 180});
    Framed(e, MenuArt::Panel(wave), MenuArt::kPanelBorder)->SetHitPadding(10);
    e->AddComponent<engine::Button>()->onClick.AddListener([ctl] { ctl->OpenInventory(); });
    e->AddComponent<ButtonAnimBigSmall>();
    const GameManager* hub = GameManager::Instance;
    // The icon is the hub's first gun; with no hub or an empty sprite list the fixed path is used,
    // so element 0 is never read from an empty list.
    const std::string gun = hub && !hub->gunSprites.empty() ? hub->gunSprites[0] : "Sprites/Gun0";
    Picture(e, "Icon", {0, 24}, {150, 75}, InventoryArt::Gun(gun, 0));
    Label(e, "Label", "ITEMS", {0, -44}, {156, 44}, 34, kGold);
}

// The detail view is one set of elements reused for weapons and armours. Its four texts are held
// twice: by ItemDetailEntrance under numbered names, and by the inventory controller under the
// names it writes through.
void BuildDetail(Entity* root, MenuController* ctl, InventoryController* inv, int wave) {
    Entity* view = Stretched(root, "DetailWeapon");
    auto* detail = view->AddComponent<ItemDetailEntrance>();
    auto* bg = view->AddComponent<engine::UiImage>();  // takes the touches meant for the panel under it
    bg->SetColor(Color(0, 0, 0, 0));
    detail->BG = bg;
    Entity* holder = Element(view, "Holder", {}, {1240, 620});
    Framed(holder, MenuArt::Panel(wave), MenuArt::kPanelBorder);
    detail->Holder = holder->ref();
    // Switched off separately from the view, so activating the view alone does not show the
    // holder; it has to be activated as well.
    holder->SetActive(false);

    Entity* stage = Element(holder, "Stage", {-320, 50}, {480, 380});
    Framed(stage, InventoryArt::EntrySlot(), 30)->raycastTarget = false;
    Entity* burst = Element(stage, "LevelUp", {}, {360, 360});
    burst->AddComponent<engine::UiImage>()->SetSprite(InventoryArt::LevelUpBurst());
    burst->GetComponent<engine::UiImage>()->raycastTarget = false;
    inv->up1 = burst->ref();
    auto* preview = Picture(stage, "Preview", {}, {240, 120}, {});
    // Doubles the 240 by 120 box to 480 by 240, the full width of the stage.
    preview->transform()->SetLocalScale({2, 2, 2});
    inv->previewGun = preview;
    ctl->previewGun = preview;

    // These names, the sizes below, kHidden and text1 to text4 all go by the same index, so a
    // reorder must be made in all of them. The fourth, named Price, holds the line on what the
    // level-up buys; the coin price is a separate label on the upgrade button.
    const char* names[] = {"Name", "Stat", "Level", "Price"};
    const float sizes[] = {64, 44, 44, 36};
    engine::UiText* texts[4];
    for (int i = 0; i < 4; ++i) {
        texts[i] = Label(holder, names[i], "", ItemDetailEntrance::kHidden[static_cast<size_t>(i)], {560, i == 0 ? 80.0f : 64.0f},
                         sizes[i], i == 0 ? kGold : Color::white(), engine::TextAnchor::MiddleLeft);
        // The texts start transparent at their hidden positions, the state an entrance begins
        // from.
        texts[i]->SetAlpha(0);
    }
    // SetColor replaces the alpha too, so the soft colour is rebuilt with alpha 0; passing kSoft
    // itself would make this text visible from the start.
    texts[3]->SetColor(Color(kSoft.r, kSoft.g, kSoft.b, 0));
    inv->nextLevel = texts[3];
    detail->text1 = texts[0], detail->text2 = texts[1], detail->text3 = texts[2], detail->text4 = texts[3];
    detail->text1Rect = texts[0]->entity()->GetComponent<engine::RectTransform>();
    detail->text2Rect = texts[1]->entity()->GetComponent<engine::RectTransform>();
    detail->text3Rect = texts[2]->entity()->GetComponent<engine::RectTransform>();
    detail->text4Rect = texts[3]->entity()->GetComponent<engine::RectTransform>();
    inv->name = texts[0];
    inv->dam = texts[1];
    inv->levelWeapon = texts[2];

    engine::Button* equip = PillButton(holder, "BtnEquip", "EQUIP", {130, -190}, {270, 130}, wave);
    // The level-up says its price under its name.
    engine::Button* upgrade = PillButton(holder, "BtnUpgrade", "LEVEL UP", {420, -190}, {270, 130}, wave);
    // Makes room for the price. The label now spans y -3 to 47 and the price -50 to -6, so the two
    // lines stay 3 units apart inside the 130-unit button. If the child is not found, only this
    // restyling is skipped.
    if (auto* label = upgrade->entity()->transform().Find("Label")) {
        auto* t = label->entity()->GetComponent<engine::UiText>();
        t->fontSize = 40;
        label->entity()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 22});
        label->entity()->GetComponent<engine::RectTransform>()->SetSizeDelta({240, 50});
    }
    Label(upgrade->entity(), "Price", "<sprite=1> " + std::to_string(InventoryController::kUpgradePrice), {0, -28},
          {240, 44}, 34, Color(0.98f, 0.85f, 0.45f, 1));
    // Both controllers get the same two buttons. No action is attached here, since it depends on
    // which item is open.
    inv->equipBtn = equip;
    inv->upgradeBtn = upgrade;
    ctl->equipBtn = equip;
    ctl->upgradeBtn = upgrade;
    engine::Button* closeDetail = IconButton(holder, "Close", {515, 205}, {110, 110}, MenuArt::CloseButton());
    engine::MarkBack(closeDetail->entity());
    closeDetail->onClick.AddListener([ctl] {
        ctl->CloseDetailWeapon();
    });
    view->SetActive(false);
    ctl->Detail = view->ref();
}

// Built like the detail view but simpler: the box is not switched off on its own, so activating
// the view shows all of it. The backdrop is black at 0.7 alpha, which dims what lies behind.
void BuildCombine(Entity* root, MenuController* ctl, InventoryController* inv, int wave) {
    Entity* view = Stretched(root, "CombineDetail");
    view->AddComponent<engine::UiImage>()->SetColor(Color(0, 0, 0, 0.7f));
    Entity* box = Element(view, "Box", {}, {1100, 580});
    Framed(box, MenuArt::Panel(wave), MenuArt::kPanelBorder);
    Entity* stage = Element(box, "Stage", {-280, 20}, {440, 360});
    Framed(stage, InventoryArt::ShardSlot(), 30)->raycastTarget = false;
    auto* preview = Picture(stage, "Preview", {}, {240, 120}, {});
    preview->transform()->SetLocalScale({2, 2, 2});
    inv->previewCombine = preview;
    inv->nameCombine = Label(box, "Name", "", {180, 130}, {500, 80}, 50, kGold);
    Picture(box, "Shards", {120, 30}, {90, 90}, InventoryArt::ShardStack());
    inv->maxShardTxt = Label(box, "Count", "", {290, 30}, {260, 80}, 56, Color(0.45f, 0.88f, 1, 1),
                             engine::TextAnchor::MiddleLeft);
    // Also left without an action, as the shard record to combine is known only once an entry is
    // opened.
    engine::Button* combine = PillButton(box, "BtnCombine", "COMBINE", {230, -160}, {340, 120}, wave);
    inv->combineBtn = combine;
    ctl->combineBtn = combine;
    engine::Button* closeCombine = IconButton(box, "Close", {450, 190}, {110, 110}, MenuArt::CloseButton());
    engine::MarkBack(closeCombine->entity());
    closeCombine->onClick.AddListener([ctl] {
        ctl->CloseCombineDetail();
    });
    view->SetActive(false);
    inv->PanelCombine = view->ref();
    ctl->CombineDetail = view->ref();
}

}  // namespace

// Can be called again whenever a panel is built: a template already registered under its name is
// kept. The lambdas fix the shards flag, as a builder receives only the entity.
void RegisterInventoryTemplates() {
    if (!engine::Resources::FindTemplate(InventoryController::kEntryTemplate))
        engine::Resources::RegisterTemplate(InventoryController::kEntryTemplate, [](Entity& e) { BuildEntry(e, false); });
    if (!engine::Resources::FindTemplate(InventoryController::kShardTemplate))
        engine::Resources::RegisterTemplate(InventoryController::kShardTemplate, [](Entity& e) { BuildEntry(e, true); });
}

// Expects a valid controller, which the button listeners capture as a raw pointer and so must
// outlive them. The detail and combine views are made under root, not under the panel, so hiding
// the panel does not hide them.
InventoryController* BuildInventoryPanel(Entity* root, MenuController* ctl, int wave) {
    // Must come before the FindTemplate calls below, which would otherwise find nothing on the
    // first build.
    RegisterInventoryTemplates();
    InventoryArt::RegisterInlineIcons();
    const MenuPalette& pal = MenuArt::Palette(wave);

    Entity* panel = Stretched(root, "InventoryPanel");
    auto* inv = panel->AddComponent<InventoryController>();
    inv->btnTemplate = engine::Resources::FindTemplate(InventoryController::kEntryTemplate);
    inv->btnShards = engine::Resources::FindTemplate(InventoryController::kShardTemplate);

    auto* bg = Stretched(panel, "BG")->AddComponent<engine::UiImage>();
    // Alpha 0 matches the circle, holder and back button, which are built at their hidden
    // positions, so the panel starts in its closed state.
    bg->SetColor(Color(pal.near.r, pal.near.g, pal.near.b, 0));
    inv->BGImg = bg;

    auto* circle = Picture(panel, "Circle", InventoryController::kCircleHidden, {760, 760}, InventoryArt::Circle());
    circle->SetColor(Color(pal.accent.r, pal.accent.g, pal.accent.b, 0.5f));
    inv->circle = circle->entity()->GetComponent<engine::RectTransform>();

    Entity* holder = Element(panel, "Holder", InventoryController::kHolderHidden, {1800, 820});
    inv->HolderRect = holder->GetComponent<engine::RectTransform>();

    // Shorter than the holder, so the BACK button in the bottom-left corner stays clear of them.
    Entity* summary = Element(holder, "Summary", {-580, 20}, {560, 700});
    Framed(summary, MenuArt::Panel(wave), MenuArt::kPanelBorder)->raycastTarget = false;
    Label(summary, "Title", "CHARACTER", {0, 285}, {470, 70}, 54, kGold);
    auto* gun = Picture(summary, "MainGun", {0, 140}, {240, 120}, {});
    gun->preserveAspect = true;
    inv->MainGunImg = gun;
    auto* armor = Picture(summary, "MainArmor", {0, -60}, {160, 160}, {});
    inv->MainArmorImg = armor;
    inv->HPDisplay = Label(summary, "HP", "", {0, -180}, {470, 64}, 46);
    inv->DmgDisplay = Label(summary, "Dmg", "", {0, -250}, {470, 64}, 46);

    // Inside the 1800-unit holder the summary spans x -860 to -300 and the list -250 to 850, so
    // widening either one uses up the 50-unit gap between them.
    Entity* list = Element(holder, "List", {300, 20}, {1100, 700});
    Framed(list, MenuArt::Panel(wave), MenuArt::kPanelBorder)->raycastTarget = false;
    Label(list, "Title", "INVENTORY", {0, 285}, {900, 70}, 54, kGold);
    // The width follows the grid constants: 4 columns of 196 make 784, and x 158 is half of what
    // remains of the list's 1100 units. Changing the cell or column count means working out 158
    // again.
    Entity* content = Element(list, "Content", {158, -95}, {InventoryController::kCell.x * InventoryController::kColumns, 620},
                              {0, 1}, {0, 1});
    inv->contentHolder = content->GetComponent<engine::RectTransform>();

    engine::Button* back = PillButton(panel, "BtnBack", "BACK", InventoryController::kBackHidden, {260, 110}, wave,
                                      {0, 0}, {0, 0});
    back->onClick.AddListener([ctl] { ctl->CloseInventory(); });
    engine::MarkBack(back->entity());
    inv->backBtn = back->entity()->GetComponent<engine::RectTransform>();

    // Only the panel goes inactive here; the controller keeps a reference through which it can be
    // shown later.
    panel->SetActive(false);
    ctl->InventoryPanel = panel->ref();

    BuildDetail(root, ctl, inv, wave);
    BuildCombine(root, ctl, inv, wave);
    BuildInventoryButton(ctl, wave);
    return inv;
}
