/*
 * Builds the stat upgrade panel as an entity tree and fills the fields of its UpgradeController
 * along the way, so the controller works on references handed to it here. The controller is added
 * before the tiles because each tile appends itself to the controller's lists. Clicks on the two
 * price buttons go straight to the controller, while the back button and the menu's own upgrade
 * button go through the menu controller. The finished panel is left inactive, and its handle is
 * stored in the menu controller.
 */
#include "menu/upgrade/UpgradePanel.h"

#include <string>

#include "menu/ButtonAnimBigSmall.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/inventory/InventoryArt.h"
#include "menu/inventory/PanelKit.h"
#include "menu/upgrade/UpgradeArt.h"
#include "menu/upgrade/UpgradeController.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;
using namespace panel_kit;

namespace {

// Tiles sit 340 apart across and 275 apart down, which leaves gaps of 30 and 25 around a 310 by
// 250 tile. The highlight frame uses the same size, so it covers a tile exactly.
constexpr Vector2 kTileSize{310, 250};
constexpr float kColumnX[5] = {-680, -340, 0, 340, 680};
constexpr float kRowY[2] = {150, -125};

// Appends one entry to each of three parallel lists, so the position in them is the stat index.
// That holds only if tiles are built once and in ascending stat order; the stat argument itself
// just picks the icon. The text starts empty and is reached later through textPercents.
void BuildTile(Entity* half, UpgradeController* up, int stat, Vector2 pos) {
    Entity* tile = Element(half, "Tile", pos, kTileSize);
    Framed(tile, UpgradeArt::Tile(), 30)->raycastTarget = false;
    up->btnsTransforms.emplace_back(tile->GetComponent<engine::RectTransform>());
    up->icons.emplace_back(Picture(tile, "Icon", {0, 52}, {120, 120}, UpgradeArt::Icon(stat, false)));
    auto* text = Label(tile, "Text", "", {0, -68}, {300, 110}, 28);
    text->SetColor(Color(0.98f, 0.85f, 0.45f, 1));
    up->textPercents.emplace_back(text);
}

// A price button that says what it buys on its first line and its price under it.
void BuildPriceButton(Entity* panel, engine::ComponentRef<engine::Button>& out, const char* name, Vector2 pos,
                      const std::string& buys, int price, const engine::Sprite& icon, int wave) {
    // The price becomes the button's own label, and the line saying what is bought is added as a
    // second text.
    engine::Button* b = PillButton(panel, name, std::to_string(price), pos, {460, 150}, wave);
    Label(b->entity(), "Buys", buys, {0, 34}, {400, 44}, 30, Color(0.98f, 0.85f, 0.45f, 1));
    Picture(b->entity(), "Icon", {-90, -22}, {64, 64}, icon);
    // The price label is looked up by its child name, then moved down, narrowed and shifted right
    // to clear the icon and the upper line. If no child has that name, the price stays where the
    // button builder put it.
    if (auto* label = b->entity()->transform().Find("Label")) {
        auto* rt = label->entity()->GetComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({30, -22});
        rt->SetSizeDelta({180, 60});
        label->entity()->GetComponent<engine::UiText>()->fontSize = 48;
    }
    // The target is a field of the controller, so the caller can attach its click listener through
    // that field right after this returns.
    out = b;
}

// Fills the slot the menu reserves for the upgrade button. Without a slot the menu gets no button,
// but the panel is still built.
void BuildUpgradeButton(MenuController* ctl, int wave) {
    engine::RectTransform* slot = ctl->btnUpgradeTrf.get();
    if (!slot) return;
    Entity* e = Element(slot->entity(), "Button", {0, 0}, {200, 180});
    Framed(e, MenuArt::Panel(wave), MenuArt::kPanelBorder)->SetHitPadding(10);
    e->AddComponent<engine::Button>()->onClick.AddListener([ctl] { ctl->OpenUpgrade(); });
    e->AddComponent<ButtonAnimBigSmall>();
    Picture(e, "Icon", {0, 26}, {96, 96}, UpgradeArt::Icon(4, true));
    Label(e, "Label", "UPGRADE", {0, -44}, {156, 44}, 28, kGold);
}

}  // namespace

UpgradeController* BuildUpgradePanel(Entity* root, MenuController* ctl, int wave) {
    UpgradeArt::RegisterIcons();
    InventoryArt::RegisterInlineIcons();
    const MenuPalette& pal = MenuArt::Palette(wave);

    Entity* panel = Stretched(root, "UpgradePanel");
    auto* up = panel->AddComponent<UpgradeController>();
    auto* bg = Stretched(panel, "BG")->AddComponent<engine::UiImage>();
    // Background alpha starts at 0, and the circle and back button below start at their hidden
    // positions, so the freshly built panel is in its closed look.
    bg->SetColor(Color(pal.near.r, pal.near.g, pal.near.b, 0));
    up->BGImg = bg;
    auto* circle = Picture(panel, "Circle", UpgradeController::kCircleHidden, {760, 760}, InventoryArt::Circle());
    circle->SetColor(Color(pal.accent.r, pal.accent.g, pal.accent.b, 0.5f));
    up->circle = circle->entity()->GetComponent<engine::RectTransform>();
    Label(panel, "Title", "UPGRADES", {0, 420}, {900, 110}, 80, kGold);
    up->balanceTxt = Label(panel, "Balance", "", {0, 330}, {900, 70}, 46);

    // Two separate parents let the rows move independently. Stat 7, for example, goes to the right
    // half in column 7 % 5 = 2 and row 7 / 5 = 1, at (0, -125). The position tables have room for
    // ten stats, so a larger kStats would read past them.
    Entity* left = Stretched(panel, "Left");
    Entity* right = Stretched(panel, "Right");
    up->left = left->GetComponent<engine::RectTransform>();
    up->right = right->GetComponent<engine::RectTransform>();
    // The top row comes in from the left, the bottom row from the right.
    for (int i = 0; i < UpgradeArt::kStats; ++i)
        BuildTile(i < 5 ? left : right, up, i, {kColumnX[i % 5], kRowY[i / 5]});

    // One frame serves both rows, so it belongs to the panel and not to a half. It ignores
    // raycasts, so it does not take clicks while it lies over a tile.
    Entity* frame = Element(panel, "BorderRandom", {}, kTileSize);
    Framed(frame, UpgradeArt::Frame(), 36)->raycastTarget = false;
    frame->SetActive(false);
    up->borderRandom = frame->GetComponent<engine::RectTransform>();
    auto* spark = Picture(panel, "UpgradeSpark", {}, {200, 200}, UpgradeArt::Spark());
    spark->entity()->SetActive(false);
    up->upgradePartical = spark->entity()->ref();

    BuildPriceButton(panel, up->btnUpgrade, "BtnUpgrade", {-270, -370}, "RANDOM STAT +1 LV",
                     UpgradeController::kCoinPrice, MenuArt::CoinIcon(), wave);
    up->btnUpgrade->onClick.AddListener([up] { up->OnUpgradeBtnPress(); });
    BuildPriceButton(panel, up->btnUpgradePre, "BtnUpgradePremium", {270, -370},
                     "RANDOM STAT +" + std::to_string(UpgradeController::kPremiumLevels) + " LV",
                     UpgradeController::kCrystalPrice, MenuArt::CrystalIcon(), wave);
    up->btnUpgradePre->onClick.AddListener([up] { up->OnUpgradePremiumBtnPress(); });

    engine::Button* back = PillButton(panel, "BtnBack", "BACK", UpgradeController::kBackHidden, {260, 110}, wave,
                                      {0, 0}, {0, 0});
    // The menu controller is captured as a plain pointer, so it has to outlive this button.
    back->onClick.AddListener([ctl] { ctl->CloseUpgrade(); });
    engine::MarkBack(back->entity());
    up->backBtn = back->entity()->GetComponent<engine::RectTransform>();
    up->backButton = back;

    panel->SetActive(false);
    ctl->UpgradePanel = panel->ref();
    BuildUpgradeButton(ctl, wave);
    return up;
}
