/*
 * Shows the fight's feedback on the heads-up layer: coins flying to the counter, the boss bar, the
 * red warning frame and the coin total. BuildRunFeedback creates the elements and wires them into
 * the component; after that LateUpdate takes what CombatFeel has gathered and advances each
 * effect. Flying coins come from a fixed pool in which an inactive entity marks a free coin, so
 * Launch activates one and UpdateFlights must deactivate it on landing.
 */
#include "run/ui/RunFeedback.h"

#include <algorithm>
#include <cmath>

#include "core/DataGame.h"
#include "enemies/core/Enemy.h"
#include "enemies/feedback/CombatFeel.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PaintedPicture.h"
#include "platform/render/Painter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "player/Player.h"
#include "run/LevelSystem.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
}  // namespace

// Matches part of the name, so extra text around the key does no harm: "BossWave3(Clone)" still
// gives THE WINGED EYE. Names without a known key get the plain title.
std::string RunFeedback::BossDisplayName(const std::string& entityName) {
    if (entityName.find("BossWave3") != std::string::npos) return "THE WINGED EYE";
    if (entityName.find("BossWave4") != std::string::npos) return "STONE GOLEM";
    if (entityName.find("BossWave5") != std::string::npos) return "VOID TITAN";
    return "BOSS";
}

void RunFeedback::Start() {
    // What the last map left behind is not this map's.
    CombatFeel::Reset();
    for (engine::RectTransform* f : flyers) f->entity()->SetActive(false);
    if (engine::Entity* b = bossRoot.get()) b->SetActive(false);
    if (vignette) vignette->SetAlpha(0);
}

void RunFeedback::Launch(Vector3 world, int coins) {
    engine::Camera* cam = engine::Camera::main();
    engine::RectTransform* rt = coinIcon;
    engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!cam || !canvas) return;
    const Vector3 s = cam->WorldToScreenPoint(world);
    const Vector2 from = canvas->ScreenToCanvas({s.x, s.y});
    const Vector2 to = rt->canvasRect().center();
    for (int i = 0; i < coins; ++i) {
        engine::RectTransform* coin = nullptr;
        for (engine::RectTransform* f : flyers)
            if (!f->entity()->activeSelf()) {
                coin = f;
                break;
            }
        // With the whole pool in the air, the remaining coins of this launch are dropped. Only the
        // picture is lost, since the total shown is read from the stored coins.
        if (!coin) return;
        coin->entity()->SetActive(true);
        Flight fl;
        fl.coin = coin;
        // Fan out a little, then arc up to the counter.
        const float spread = (static_cast<float>(i) - (coins - 1) * 0.5f) * 60.0f;
        // For three coins spread is -60, 0 and 60: the starts shift by -30, 0 and 30, the control
        // points by the full amount. The control point sits 120 above the higher end, which bends
        // the path.
        fl.from = from + Vector2(spread * 0.5f, 0);
        fl.control = Vector2((from.x + to.x) * 0.5f + spread, std::max(from.y, to.y) + 120.0f);
        fl.delay = 0.06f * static_cast<float>(i);
        coin->SetAnchoredPosition(fl.from);
        // Zero scale keeps the coin unseen while its delay runs, as UpdateFlights does not touch
        // it until then.
        coin->transform()->SetLocalScale({0, 0, 1});
        flights_.push_back(fl);
    }
}

void RunFeedback::UpdateFlights(float dt) {
    // The target is read again each frame, so coins already flying still land on the icon if it
    // moves.
    const Vector2 to = coinIcon ? coinIcon->canvasRect().center() : Vector2{};
    for (size_t i = 0; i < flights_.size();) {
        Flight& f = flights_[i];
        if (f.delay > 0) {
            f.delay -= dt;
            ++i;
            continue;
        }
        f.t += dt / kFlightSeconds;
        // Clamped for drawing, so a long last frame puts the coin exactly on the target and not
        // beyond it.
        const float t = std::min(f.t, 1.0f);
        const float u = t * t * (3 - 2 * t);  // eases in and out
        // Blending twice gives a quadratic curve: at u = 0.5 the coin is at a quarter of the
        // start, half of the control point and a quarter of the target. It passes near the control
        // point, not through it.
        const Vector2 a = Lerp(f.from, f.control, u), b = Lerp(f.control, to, u);
        f.coin->SetAnchoredPosition(Lerp(a, b, u));
        // The coin grows to full size over the first 15 % of the flight, then shrinks from about
        // 0.95 to 0.65 on arrival.
        const float k = t < 0.15f ? t / 0.15f : 1.0f - 0.35f * t;
        f.coin->transform()->SetLocalScale({k, k, 1});
        if (f.t >= 1) {
            f.coin->entity()->SetActive(false);
            pop_ = 1;
            // The last flight takes the freed place and i stays put, so the moved one is handled
            // next. The coin must be switched off before this, because f then refers to the other
            // flight.
            flights_[i] = flights_.back();
            flights_.pop_back();
            continue;
        }
        ++i;
    }
    if (coinIcon) {
        // A landing sets pop_ to 1, which fades in 0.2 s and brings the icon from 1.3 times its
        // size back to normal.
        pop_ = std::max(0.0f, pop_ - dt * 5);
        const float s = 1 + 0.3f * pop_;
        coinIcon->transform()->SetLocalScale({s, s, 1});
    }
}

void RunFeedback::UpdateBoss(float dt) {
    bossSearch_ -= dt;
    Enemy* boss = boss_.get();
    // Searching the scene by tag is kept to once per 0.25 s, and only while no living boss is
    // held.
    if ((!boss || !boss->alive()) && bossSearch_ <= 0) {
        bossSearch_ = 0.25f;
        boss = nullptr;
        std::vector<engine::Entity*> found;
        scene()->FindAllWithTag("Enemy", found);
        for (engine::Entity* e : found)
            if (Enemy* en = e->GetComponent<Enemy>(); en && en->isBoss && en->alive()) {
                boss = en;
                break;
            }
        boss_ = boss;
        if (boss && bossName) bossName->SetText(BossDisplayName(boss->entity()->name()));
    }
    engine::Entity* root = bossRoot.get();
    if (!root) return;
    // The check for a positive maximum also protects the division below.
    const bool show = boss && boss->alive() && boss->EnemyHealth > 0;
    if (root->activeSelf() != show) root->SetActive(show);
    if (show && bossBar) bossBar->SetValue(std::clamp(boss->currentEnemyHealth / boss->EnemyHealth, 0.0f, 1.0f));
}

void RunFeedback::UpdateVignette(float dt) {
    if (!vignette) return;
    // A hit flash of 1 fades in about 0.45 s. Taking the larger value lets a new hit raise the
    // flash, while a weaker one does not cut it short.
    hurt_ = std::max(hurt_ - dt * 2.2f, CombatFeel::TakeHurt());
    float low = 0;
    if (Player* p = Player::Instance; p && p->playerHealth > 0 && p->playerCurrentHealth > 0) {
        const float share = p->playerCurrentHealth / p->playerHealth;
        if (share < kLowHealth) {
            beat_ += dt * 2.4f;  // a heartbeat, faster than walking pace
            const float pulse = 0.5f + 0.5f * std::sin(beat_ * 6.2832f);
            // The warning deepens as health drops: just under the threshold it swings between
            // about 0.19 and 0.35, near zero health between about 0.41 and 0.75.
            low = (0.35f + 0.4f * (1 - share / kLowHealth)) * (0.55f + 0.45f * pulse);
        }
    }
    // The stronger of the two effects wins; they are not added up.
    vignette->SetAlpha(std::clamp(std::max(low, hurt_ * 0.8f), 0.0f, 1.0f));
}

void RunFeedback::LateUpdate() {
    // Real time: the coins and the warning keep moving through a hit-stop.
    const float dt = engine::Time::unscaledDeltaTime;
    // Launching comes before the update, so the first coin, which has no delay, starts moving in
    // this same frame.
    for (const CombatFeel::CoinFlight& f : CombatFeel::TakeCoinFlights()) Launch(f.from, f.coins);
    UpdateFlights(dt);
    UpdateBoss(dt);
    UpdateVignette(dt);
    if (hudGroup) {
        auto up = [](const engine::EntityRef& e) { return e.get() && e.get()->activeInHierarchy(); };
        const float want = up(winPanel) || up(losePanel) ? 0.0f : 1.0f;
        // The alpha moves at 5 per second, a full fade in 0.2 s, and the min and max stop it
        // exactly at the target.
        hudGroup->alpha = want < hudGroup->alpha ? std::max(want, hudGroup->alpha - dt * 5)
                                                 : std::min(want, hudGroup->alpha + dt * 5);
        // The experience bar lives on its own canvas for the whole run: it steps back with the rest.
        if (LevelSystem* bar = LevelSystem::Instance) {
            auto* group = bar->entity()->GetComponent<engine::CanvasGroup>();
            if (!group) group = bar->entity()->AddComponent<engine::CanvasGroup>();
            group->alpha = hudGroup->alpha;
        }
    }
    const int coins = DataGame::CoinData();
    if (coinText && coins != shownCoins_) {
        shownCoins_ = coins;
        coinText->SetText(std::to_string(coins));
    }
}

namespace {

// Anchor and pivot share one corner, so pos is the gap between the parent's corner and the
// element's own. With {1, 1} and {-36, -184} the element ends 36 left of the parent's right edge
// and 184 below its top.
engine::Entity* Pinned(engine::Entity* parent, const char* name, Vector2 corner, Vector2 pos, Vector2 size) {
    engine::Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* rt = e->GetComponent<engine::RectTransform>();
    rt->SetAnchors(corner, corner);
    rt->SetPivot(corner);
    return e;
}

// Red at the edges, clear in the middle: the warning frame.
engine::Sprite Vignette() {
    // The corners lie about 184 from the centre, so with a radius of 200 they reach about 92 % of
    // the ramp, while the middle of the top edge, 90 away, gets 45 %.
    return engine::PaintedPicture("UI/RunVignette", 320, 180, [](engine::Painter& p) {
        engine::ColorGradient ramp(Color(0.85f, 0.05f, 0.05f, 0), Color(0.85f, 0.05f, 0.05f, 0.85f));
        p.FillRect(engine::Rect(0, 0, 320, 180), engine::Paint::Radial({160, 90}, 200, ramp));
    });
}

}  // namespace

// winPanel and losePanel are not set here. Until they are assigned, the layer has nothing to fade
// out for and stays visible.
RunFeedback* BuildRunFeedback(engine::Scene& scene, engine::Entity* hud, const engine::Sprite& coin) {
    auto* fb = hud->AddComponent<RunFeedback>();
    fb->hudGroup = hud->AddComponent<engine::CanvasGroup>();

    // The coins of the run, under the gun's frame.
    engine::Entity* counter = Pinned(hud, "Coins", {1, 1}, {-36, -184}, {230, 64});
    engine::Entity* icon = Pinned(counter, "CoinIcon", {0, 0.5f}, {8, 0}, {58, 58});
    auto* iconImg = icon->AddComponent<engine::UiImage>();
    iconImg->SetSprite(coin);
    // The pictures built here take no raycasts, so they do not catch taps meant for the controls.
    iconImg->raycastTarget = false;
    fb->coinIcon = icon->GetComponent<engine::RectTransform>();
    engine::Entity* label = Pinned(counter, "Value", {0, 0.5f}, {78, 0}, {152, 64});
    auto* text = label->AddComponent<engine::UiText>();
    text->fontSize = 44;
    text->outlineWidth = 3;
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->SetColor(Color(1.0f, 0.86f, 0.35f, 1));
    fb->coinText = text;

    // The boss's name and health across the top, under the experience bar.
    engine::Entity* boss = Pinned(hud, "BossBar", {0.5f, 1}, {0, -96}, {900, 110});
    engine::Entity* name = Pinned(boss, "Name", {0.5f, 1}, {0, 0}, {900, 56});
    auto* nameText = name->AddComponent<engine::UiText>();
    nameText->fontSize = 42;
    nameText->outlineWidth = 4;
    nameText->SetColor(Color(1.0f, 0.55f, 0.45f, 1));
    fb->bossName = nameText;
    engine::Entity* back = Pinned(boss, "Back", {0.5f, 0}, {0, 8}, {900, 40});
    auto* backImg = back->AddComponent<engine::UiImage>();
    backImg->SetColor(Color(0.06f, 0.05f, 0.08f, 0.9f));
    backImg->raycastTarget = false;
    engine::Entity* fill = engine::CreateUiElement(back, "Fill");
    fill->GetComponent<engine::RectTransform>()->StretchToParent(5, 5, 5, 5);
    auto* fillImg = fill->AddComponent<engine::UiImage>();
    fillImg->SetType(engine::UiImage::Type::Filled);
    fillImg->SetColor(Color(0.9f, 0.18f, 0.25f, 1));
    fillImg->raycastTarget = false;
    auto* bar = back->AddComponent<engine::ProgressBar>();
    bar->fill = fillImg;
    bar->transitionSpeed = 2;
    // Set without the transition, so the bar starts full and does not fill up from empty.
    bar->SetValueImmediate(1);
    fb->bossBar = bar;
    fb->bossRoot = boss->ref();

    // Coins in flight, drawn over the rest of the heads-up layer.
    for (size_t i = 0; i < CombatFeel::kMaxPending * 2; ++i) {
        engine::Entity* f = Pinned(hud, "FlyingCoin", {0, 0}, {0, 0}, {52, 52});
        // Pinned put the pivot in the corner; moving it to the middle makes the flight position
        // the coin's centre and lets it scale around that point.
        f->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
        auto* img = f->AddComponent<engine::UiImage>();
        img->SetSprite(coin);
        img->raycastTarget = false;
        fb->flyers.push_back(f->GetComponent<engine::RectTransform>());
    }

    // The warning frame lies under every heads-up element, over the fight.
    engine::Canvas* under = engine::CreateCanvas(scene, "WarningCanvas", 9);
    engine::Entity* frame = engine::CreateUiElement(under->entity(), "LowHealth");
    frame->GetComponent<engine::RectTransform>()->StretchToParent();
    auto* vig = frame->AddComponent<engine::UiImage>();
    vig->SetSprite(Vignette());
    vig->raycastTarget = false;
    vig->SetAlpha(0);
    fb->vignette = vig;
    return fb;
}
