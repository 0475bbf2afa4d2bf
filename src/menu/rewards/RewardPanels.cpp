/*
 * Creates the mission and daily reward parts of the menu in code: for each, a button with a marker
 * under the main panel and a full-screen panel under the root. Small helpers make the entities,
 * pictures, texts and buttons; the two builders place them and fill the fields of the components
 * that run them later. Both panels are left inactive, with references to them stored in the menu
 * controller. The places given to sliding parts are their hidden ends, so they must agree with the
 * targets used by the panel controllers.
 */
#include "menu/rewards/RewardPanels.h"

#include <string>

#include "menu/ButtonAnimBigSmall.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/rewards/ClaimRewardBtn.h"
#include "menu/rewards/DailyReward.h"
#include "menu/rewards/DailyRewardController.h"
#include "menu/rewards/RewardArt.h"
#include "menu/rewards/RewardsBtn.h"
#include "menu/rewards/RewardsController.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;
using engine::Entity;
using engine::Vector2;

namespace {

// The anchor serves as both minimum and maximum, so the element keeps the given size and pos
// counts from one point of the parent: {1, 0.5} is the middle of the right edge, the default is
// the centre.
Entity* El(Entity* parent, const char* name, Vector2 pos, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    Entity* e = engine::CreateUiElement(parent, name, pos, size);
    e->GetComponent<engine::RectTransform>()->SetAnchors(anchor, anchor);
    return e;
}

// Hits are off unless asked for, so icons and markers lying over a button let the press through to
// the picture beneath that has them on.
engine::UiImage* Pic(Entity* e, const engine::Sprite& s, bool hit = false) {
    auto* img = e->AddComponent<engine::UiImage>();
    img->SetSprite(s);
    img->raycastTarget = hit;
    return img;
}

engine::UiText* Txt(Entity* parent, const char* name, const std::string& s, Vector2 pos, Vector2 size, float font,
                    Color c = Color::white()) {
    auto* t = El(parent, name, pos, size)->AddComponent<engine::UiText>();
    t->SetText(s);
    t->fontSize = font;
    t->SetColor(c);
    t->outlineWidth = 3;
    t->outlineColor = Color(0.06f, 0.05f, 0.09f, 1);
    return t;
}

// Sliced drawing keeps the corners at their own size and stretches the rest, so one panel picture
// fits both a 700 by 140 title and a 1500 by 620 board.
void Framed(engine::UiImage* img) {
    img->SetType(engine::UiImage::Type::Sliced);
    img->border = {MenuArt::kPanelBorder, MenuArt::kPanelBorder, MenuArt::kPanelBorder, MenuArt::kPanelBorder};
}

engine::Button* Btn(Entity* e) {
    auto* b = e->AddComponent<engine::Button>();
    e->AddComponent<ButtonAnimBigSmall>();
    return b;
}

Entity* Cover(Entity* parent, const char* name, engine::UiImage*& bg) {
    Entity* p = El(parent, name, {}, {});
    p->GetComponent<engine::RectTransform>()->StretchToParent();
    bg = p->AddComponent<engine::UiImage>();
    // Only the tint lasts from this colour: the next line sets the alpha to 0, and
    // RewardsController::OnEnable fades its backdrop in from there.
    bg->SetColor(Color(0.03f, 0.02f, 0.08f, 0.85f));
    bg->SetAlpha(0);
    return p;
}

void BuildMissions(Entity* root, Entity* mainPanel, MenuController* ctl, int wave, RewardPanels& out) {
    // The button, on the right under the daily one.
    Entity* btn = El(mainPanel, "BtnReward", {-230, -270}, {200, 180}, {1, 0.5f});
    auto* rb = btn->AddComponent<RewardsBtn>();
    rb->waveImg = Pic(btn, RewardArt::Chest(wave), true);
    // One picture per wave in wave order, because RewardsBtn::Start uses the stored wave as the
    // index and may replace the picture chosen above.
    for (int w = 0; w < MenuArt::kWaves; ++w) rb->sprites.push_back(RewardArt::Chest(w));
    Txt(btn, "Label", "MISSIONS", {0, -105}, {260, 50}, 34);
    Entity* noti = El(btn, "Noti", {80, 70}, {64, 64});
    Pic(noti, RewardArt::Marker());
    noti->SetActive(false);
    rb->rewardNoti = noti->ref();
    Btn(btn)->onClick.AddListener([rb] { rb->OpenReward(); });
    out.missionButton = rb;

    engine::UiImage* bg = nullptr;
    Entity* panel = Cover(root, "RewardPanel", bg);
    auto* rc = panel->AddComponent<RewardsController>();
    rc->BG = bg;
    // The slide positions are the title's offsets from a point 722 right of the top centre, which puts
    // it at the top centre when shown and off the right edge when hidden.
    Entity* titleArea = El(panel, "TitleArea", {722, 280}, {0, 0}, {0.5f, 1});
    // While parked the title is 722 + 1700 = 2422 right of the centre. Its height comes to 280 -
    // 390 = -110, below the top edge, at both ends of the slide.
    Entity* title = El(titleArea, "CircleHolder", {1700, -390}, {700, 140});
    Framed(Pic(title, MenuArt::Panel(wave)));
    Txt(title, "Title", "MISSIONS", {}, {640, 120}, 70, Color(0.98f, 0.72f, 0.2f, 1));
    rc->CircleHolder = title->GetComponent<engine::RectTransform>();
    // Seven cards a step of 400 apart: scaled so the whole row fits the screen's width.
    Entity* content = El(panel, "Content", {20, -324}, {0, 0}, {0, 0.5f});
    // Scaling shrinks the positions of the cards too: a step of 400 becomes 264, and the six steps
    // between seven cards take 1584 instead of 2400.
    content->transform().SetLocalScale({0.66f, 0.66f, 1});
    rc->contentTrf = content->GetComponent<engine::RectTransform>();
    Entity* back = El(panel, "BtnBack", {-500, 0}, {120, 120}, {0, 1});
    // With anchor and pivot both at the top left, the position is that of the button's own corner:
    // at -500 and 120 wide it ends 380 left of the edge, out of sight.
    back->GetComponent<engine::RectTransform>()->SetPivot({0, 1});
    Pic(back, MenuArt::CloseButton(), true);
    Btn(back)->onClick.AddListener([ctl] { ctl->CloseRewards(); });
    engine::MarkBack(back);
    rc->btnBack = back->GetComponent<engine::RectTransform>();
    // The order is the index BuildEntries looks up by rewardType: 0 coins, 1 crystals, 2 energy.
    for (int k = 0; k <= 2; ++k) rc->sprites.push_back(RewardArt::Kind(k));
    rc->btnRewardTemplate = ClaimRewardBtn::Template();
    panel->SetActive(false);
    ctl->RewardPanel = panel->ref();
    out.missions = rc;
}

void BuildDaily(Entity* root, Entity* mainPanel, MenuController* ctl, RewardPanels& out) {
    Entity* holder = ctl->btnDailyReward.get();
    // The controller may already have a holder for the daily button; one is made here only when it
    // has none.
    if (!holder) holder = El(mainPanel, "BtnDailyReward", {-230, -42}, {220, 200}, {1, 0.5f});
    Entity* btn = El(holder, "Gift", {}, {200, 190});
    ctl->DailyRewardImg = Pic(btn, RewardArt::Gift(), true);
    Txt(btn, "Label", "DAILY", {0, -105}, {240, 50}, 34);
    Entity* noti = El(btn, "Noti", {80, 70}, {64, 64});
    Pic(noti, RewardArt::Marker());
    noti->SetActive(false);
    Btn(btn)->onClick.AddListener([ctl] { ctl->OpenDailyReward(); });

    engine::UiImage* bg = nullptr;
    Entity* panel = Cover(root, "DailyRewardPanel", bg);
    auto* dc = panel->AddComponent<DailyRewardController>();
    dc->BGImg = bg;
    Entity* titleArea = El(panel, "TitleArea", {855, 409}, {0, 0}, {0.5f, 1});
    Entity* circle = El(titleArea, "Circle", {1800, -539}, {700, 140});
    Framed(Pic(circle, MenuArt::Panel(0)));
    Txt(circle, "Title", "DAILY REWARD", {}, {660, 120}, 64, Color(0.98f, 0.72f, 0.2f, 1));
    dc->circle = circle->GetComponent<engine::RectTransform>();
    Entity* board = El(panel, "Board", {2500, 20}, {1500, 620});
    Framed(Pic(board, MenuArt::Panel(0)));
    dc->boardRect = board->GetComponent<engine::RectTransform>();

    // The calendar lives on an entity that stays active, so the marker and the day change follow the
    // clock while the panel is closed.
    Entity* calHost = El(root, "DailyCalendar", {}, {1, 1});
    auto* cal = calHost->AddComponent<DailyReward>();
    for (int d = 0; d < DailyReward::kDays; ++d) {
        // Tiles are 180 wide on a step of 200, leaving gaps of 20. Day 1 sits at -600 and a
        // seventh would sit at 600, so a row of seven is centred on the board.
        Entity* tile = El(board, ("Day" + std::to_string(d + 1)).c_str(), {-600 + d * 200.0f, 80}, {180, 230});
        DailyReward::DayView v;
        v.tile = Pic(tile, RewardArt::CalendarTile());
        Txt(tile, "Day", "DAY " + std::to_string(d + 1), {0, 88}, {170, 40}, 30);
        Entity* coin = El(tile, "Coin", {0, 5}, {90, 90});
        Pic(coin, MenuArt::CoinIcon());
        v.amount = Txt(tile, "Amount", "", {0, -70}, {170, 50}, 40, Color(0.98f, 0.82f, 0.3f, 1));
        Entity* tick = El(tile, "Claimed", {50, -10}, {70, 70});
        Pic(tick, RewardArt::Tick());
        tick->SetActive(false);
        v.claimedMark = tick->ref();
        cal->days.push_back(v);
    }
    cal->countdownText = Txt(board, "Countdown", "", {0, -120}, {900, 60}, 40, Color(0.8f, 0.9f, 1, 1));
    Entity* claim = El(board, "BtnClaim", {0, -205}, {320, 100});
    auto* claimImg = Pic(claim, RewardArt::ClaimButton(), true);
    claimImg->SetType(engine::UiImage::Type::Sliced);
    claimImg->border = {MenuArt::kPillBorder, MenuArt::kPillBorder, MenuArt::kPillBorder, MenuArt::kPillBorder};
    Txt(claim, "Label", "CLAIM", {}, {300, 90}, 48);
    cal->claimButton = Btn(claim);
    cal->claimButton->onClick.AddListener([cal] { cal->Claim(); });
    Entity* back = El(panel, "BtnBack", {-800, -8}, {120, 120}, {0, 1});
    back->GetComponent<engine::RectTransform>()->SetPivot({0, 1});
    Pic(back, MenuArt::CloseButton(), true);
    Btn(back)->onClick.AddListener([cal] { cal->Close(); });
    engine::MarkBack(back);
    dc->backBtn = back->GetComponent<engine::RectTransform>();
    cal->panel = panel->ref();
    cal->notiMarker = noti->ref();
    panel->SetActive(false);
    ctl->DailyRewardPanel = panel->ref();
    out.daily = cal;
}

}  // namespace

// ctl must not be null, since both builders write to it, and must outlive the close and gift
// buttons, whose listeners keep the plain pointer. wave picks the look of the mission parts; the
// daily parts use panel 0 whatever the wave.
RewardPanels BuildRewardPanels(Entity* root, Entity* mainPanel, MenuController* ctl, int wave) {
    RewardPanels out;
    BuildMissions(root, mainPanel, ctl, wave, out);
    BuildDaily(root, mainPanel, ctl, out);
    return out;
}
