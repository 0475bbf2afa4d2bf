/*
 * Picks one first-run hint at a time, shows it on a fading banner and records it in the
 * preferences once it is finished with. Each LateUpdate asks Wanted which hint fits the moment,
 * ends or shelves the current one, starts the next only after the banner has faded out, and then
 * applies the fade. The component sits on the canvas and the banner is a child, so hiding the
 * banner does not stop the updates that bring it back.
 */
#include "run/ui/RunHints.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "perks/AngelBuff.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "run/ui/RunUiArt.h"

// The table is indexed by the enum's number, so its rows must stay in the order of Hint: Gate is 3
// and reads the fourth row. A new hint needs its row at the matching position.
const RunHints::Entry& RunHints::EntryOf(Hint h) {
    static const Entry entries[] = {
        {Hint::None, "", ""},
        {Hint::Move, "hint_move", "Hold the stick left or right to run"},
        {Hint::Jump, "hint_jump", "Tap JUMP to jump, again in the air to jump higher"},
        {Hint::Gate, "hint_gate", "Reach the gate when the room is clear"},
        {Hint::Perk, "hint_perk", "Pick one card: its perk lasts the whole run"},
        {Hint::Angel, "hint_angel", "An angel! Walk up to it for a gift"},
    };
    return entries[static_cast<int>(h)];
}

bool RunHints::Seen(Hint h) {
    return GameStorage::Prefs().GetInt(EntryOf(h).key, 0) != 0;
}

void RunHints::MarkSeen(Hint h) {
    if (h != Hint::None) GameStorage::Prefs().SetInt(EntryOf(h).key, 1);
}

void RunHints::Start() {
    if (engine::Entity* r = root.get()) r->SetActive(false);
}

// The order of the tests is the order of priority. An open perk roll settles the answer alone, so
// nothing else shows over it even when its own hint has been seen. The gate hint is wanted while
// enemies are still left, and the scene search for the angel comes last, skipped once that hint is
// seen.
RunHints::Hint RunHints::Wanted() const {
    auto up = [](const engine::EntityRef& e) { return e.get() && e.get()->activeInHierarchy(); };
    if (up(perkRoll)) return Seen(Hint::Perk) ? Hint::None : Hint::Perk;
    if (up(giftPanel) || up(giftPanelVideo)) return Hint::None;
    const GameManager* hub = GameManager::Instance;
    if (!hub || hub->gameState != GameState::Playing) return Hint::None;
    if (!Seen(Hint::Move)) return Hint::Move;
    if (!Seen(Hint::Jump)) return Hint::Jump;
    const GameController* gc = GameController::Instance;
    if (!Seen(Hint::Gate) && gc && gc->run().enemiesAmount > 0) return Hint::Gate;
    if (!Seen(Hint::Angel) && scene()->FindObjectOfType<AngelBuff>()) return Hint::Angel;
    return Hint::None;
}

void RunHints::LateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime;
    const Hint want = Wanted();
    // The experience bar's label would show through the roll's title: it steps back while the roll is up.
    const bool rolling = perkRoll.get() && perkRoll.get()->activeInHierarchy();
    if (LevelSystem* bar = LevelSystem::Instance; bar && bar->levelTxt) bar->levelTxt->SetAlpha(rolling ? 0.0f : 1.0f);
    if (showing_ != Hint::None) {
        shownFor_ += dt;
        bool done = shownFor_ >= kShowSeconds;
        if (showing_ == Hint::Move) {
            if (std::fabs(engine::Input::GetAxis("Horizontal")) > 0.3f) moved_ += dt;
            done = done || moved_ > 0.6f;
        }
        if (showing_ == Hint::Jump) done = done || (shownFor_ > 0.5f && engine::Input::GetButton("Jump"));
        // The hint wanted was read before this point and may still name the one just finished. The
        // banner's alpha is above zero here, so the block below does not start it again, and by
        // the next frame Wanted finds it seen.
        if (done) {
            MarkSeen(showing_);
            showing_ = Hint::None;
        } else if (want != showing_) {
            // Something else came up (the roll, a panel): a perk hint that was up has been read; any
            // other comes back later.
            if (showing_ == Hint::Perk) MarkSeen(showing_);
            showing_ = Hint::None;
        }
    }
    if (showing_ == Hint::None && want != Hint::None && alpha_ <= 0) {
        showing_ = want;
        shownFor_ = 0;
        moved_ = 0;
        if (text) text->SetText(EntryOf(want).text);
        // The roll's cards fill the middle and its title the top: its hint goes to the bottom.
        if (engine::Entity* r = root.get())
            if (auto* rt = r->GetComponent<engine::RectTransform>()) {
                // The banner takes the line's size (one line up to kMaxTextWidth, then more).
                if (text) {
                    const engine::Vector2 need = text->PreferredSize(kMaxTextWidth);
                    rt->SetSizeDelta({std::max(kMinWidth, need.x + 2 * kPadX + 4),
                                      std::max(kMinHeight, need.y + 2 * kPadY + 4)});
                }
                const bool low = want == Hint::Perk;
                rt->SetAnchors({0.5f, low ? 0.0f : 1.0f}, {0.5f, low ? 0.0f : 1.0f});
                rt->SetPivot({0.5f, low ? 0.0f : 1.0f});
                rt->SetAnchoredPosition({0, low ? 150.0f : -214.0f});
            }
    }
    // Fades in while showing, out after.
    const bool visible = showing_ != Hint::None;
    // A full fade takes 0.25 s. Without the clamp alpha would keep falling while no hint is up,
    // and the next one would be late to appear.
    alpha_ = std::clamp(alpha_ + (visible ? dt : -dt) / kFadeSeconds, 0.0f, 1.0f);
    engine::Entity* r = root.get();
    if (!r) return;
    if (r->activeSelf() != (alpha_ > 0)) r->SetActive(alpha_ > 0);
    if (auto* img = r->GetComponent<engine::UiImage>()) img->SetAlpha(0.92f * alpha_);
    if (text) text->SetAlpha(alpha_);
}

// The perk canvas must already hold its panels, as the gift panels are found by name among its
// direct children. With null they stay unset and Wanted takes them as closed.
RunHints* BuildRunHints(engine::Scene& scene, engine::Entity* perkCanvas) {
    engine::Canvas* canvas = engine::CreateCanvas(scene, "HintCanvas", 18);
    auto* hints = canvas->entity()->AddComponent<RunHints>();
    engine::Entity* banner = engine::CreateUiElement(canvas->entity(), "Hint", {0, -214}, {1240, 96});
    auto* rt = banner->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    auto* board = banner->AddComponent<engine::UiImage>();
    board->SetSprite(run_ui_art::Board());
    board->SetType(engine::UiImage::Type::Sliced);
    board->border = {run_ui_art::kBoardBorder, run_ui_art::kBoardBorder, run_ui_art::kBoardBorder,
                     run_ui_art::kBoardBorder};
    board->raycastTarget = false;  // a hint never takes a touch meant for the fight
    engine::Entity* label = engine::CreateUiElement(banner, "Text");
    label->GetComponent<engine::RectTransform>()->StretchToParent(RunHints::kPadX, RunHints::kPadY, RunHints::kPadX,
                                                                  RunHints::kPadY);
    auto* t = label->AddComponent<engine::UiText>();
    t->fontSize = 44;
    t->outlineWidth = 3;
    t->SetColor(engine::Color(1.0f, 0.9f, 0.55f, 1));
    t->raycastTarget = false;
    hints->root = banner->ref();
    hints->text = t;
    if (perkCanvas)
        for (engine::Transform* child : perkCanvas->transform().children()) {
            engine::Entity* e = child->entity();
            if (e->name() == "GiftPanel") hints->giftPanel = e->ref();
            else if (e->name() == "GiftPanelVideo") hints->giftPanelVideo = e->ref();
        }
    // Read once, so the controller must have its slotMachine by now; without it the roll counts as
    // closed.
    if (GameController* gc = scene.FindObjectOfType<GameController>(true)) hints->perkRoll = gc->run().slotMachine;
    return hints;
}
