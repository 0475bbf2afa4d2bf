// Every run screen at a desktop, a full-HD and a tall phone size: no text cut by its box, no control off
// the screen or out of its board, no two controls on top of each other.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/RunContext.h"
#include "core/GameStorage.h"
#include "core/ScreenKeepOut.h"
#include "enemies/movement/CheckEnemyVisible.h"
#include "platform/render/Camera2D.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "run/LevelArt.h"
#include "run/ui/HudKeepOut.h"
#include "run/ui/PauseController.h"
#include "run/ui/RunHints.h"
#include "run/ui/RunScreensFixture.h"
#include "support/LayoutCheck.h"
#include "platform/input/InputEvents.h"  // the test helpers of the input tests

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};

class RunLayoutTest : public RunScreensFixture {
protected:
    void SetUp() override {
        RunScreensFixture::SetUp();
        // Real fingers, the screen UI that lays the canvases out for the screen every frame, and an
        // offscreen picture to resize: the sizes are the game's, its view kept at 16:9 between bars.
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        if (!engine::Renderer::Current()) app().AddModule(std::make_unique<engine::RenderModule>(app().options()));
    }
    void TearDown() override {
        RunScreensFixture::TearDown();
        engine::Input::Reset();
    }
    void Expect(const std::string& screen) {
        for (const std::string& p : testing_support::LayoutProblems(scene(), screen)) ADD_FAILURE() << p;
    }
    void Resize(Size s) {
        testing_support::SetScreenSize(s.w, s.h);
        screen_ = s;
    }
    // A finger on a pixel of the game view (origin bottom-left), which sits inside the output; one frame.
    void Finger(uint32_t type, engine::Vector2 p) {
        const engine::Rect view = engine::Renderer::Current()->viewport();
        engine::Input::Inject(test_input::Finger(type, 7, (view.x + p.x) / static_cast<float>(screen_.w),
                                                 (view.y + view.height - p.y) / static_cast<float>(screen_.h)));
        StepFrames(1);
    }
    engine::Entity* TooltipPanel() {
        engine::Entity* canvas = screens.panelCanvas;
        engine::Entity* panel = canvas ? canvas->FindChild("TooltipPanel") : nullptr;
        return panel && panel->activeInHierarchy() ? panel : nullptr;
    }

    Size screen_{1920, 1080};
};

engine::Rect CanvasRect(engine::Entity* e) {
    return e->GetComponent<engine::RectTransform>()->canvasRect();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 1 &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 1;
}

bool Within(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x - 1 && in.y >= out.y - 1 && in.xMax() <= out.xMax() + 1 && in.yMax() <= out.yMax() + 1;
}

TEST_F(RunLayoutTest, HeadsUpPauseDefeatAndCompletionFit) {
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        testing_support::SetScreenSize(s.w, s.h);
        BeginMap(0);
        hub->gameState = GameState::Playing;
        StepFrames(2);
        Expect("run heads-up");

        ui->PauseGamee();
        StepSeconds(0.6f);
        Expect("pause");
        ui->PauseGamee();
        StepSeconds(0.6f);

        hub->gameState = GameState::Lose;
        controller->run().losePanel.get()->SetActive(true);
        StepSeconds(1.5f);
        Expect("defeat");
        controller->run().losePanel.get()->SetActive(false);
        hub->gameState = GameState::Playing;
    }
    // The completion panel pays once, so it is opened once, at each size in turn.
    controller->run().waveInfos[0].EnemyAmount = {3, 3};
    Observer::EventDispatcher::Instance().PostEvent(EventID::CompleteWave);
    StepSeconds(5);
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        testing_support::SetScreenSize(s.w, s.h);
        StepFrames(2);
        Expect("completion");
    }
}

TEST_F(RunLayoutTest, ThePerkRollFits) {
    Begin(0, 0, 0);  // a wave's first map opens the roll
    StepSeconds(6);
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        testing_support::SetScreenSize(s.w, s.h);
        StepFrames(2);
        Expect("perk roll");
    }
}

}  // namespace

namespace {

// A run with both rows of perk icons in use: a finger on the first, a middle, the row's right end and the
// last icon shows each one's description inside the board, on the screen, clear of the heading, the
// toggles, the buttons and the other icons; and the next pause opens without it.
TEST_F(RunLayoutTest, ThePauseShowsAPerksDescriptionInsideItsBoard) {
    BeginMap(0);
    record().activePerksId = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 16};
    hub->gameState = GameState::Playing;
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Resize(s);
        ui->PauseGamee();
        StepSeconds(0.6f);
        PauseController* pc = Screen<PauseController>();
        ASSERT_NE(pc, nullptr);
        engine::Entity* board = pc->PausePanelRect.get();
        ASSERT_NE(board, nullptr);
        const engine::Rect boardRect = CanvasRect(board);
        const engine::Vector2 view = screens.panelCanvas->GetComponent<engine::Canvas>()->canvasSize();
        const engine::Rect heading = CanvasRect(board->FindChild("PerksTitle"));
        ASSERT_EQ(TooltipPanel(), nullptr);
        for (size_t slot : {size_t{0}, size_t{5}, size_t{8}, size_t{10}}) {
            SCOPED_TRACE(testing::Message() << "perk icon " << slot);
            engine::Entity* icon = pc->perkimg[slot]->entity();
            ASSERT_TRUE(icon->activeInHierarchy());
            const engine::Vector2 at = icon->GetComponent<engine::RectTransform>()->screenRect().center();
            Finger(SDL_FINGERDOWN, at);
            engine::Entity* panel = TooltipPanel();
            ASSERT_NE(panel, nullptr) << "a pressed perk shows its description";
            EXPECT_EQ(icon->GetComponent<engine::Tooltip>()->leftText(),
                      panel->FindChild("Left")->GetComponent<engine::UiText>()->text());
            const engine::Rect tip = CanvasRect(panel);
            EXPECT_TRUE(Within(tip, engine::Rect(0, 0, view.x, view.y))) << "off the screen";
            EXPECT_TRUE(Within(tip, boardRect)) << "out of the pause's board";
            EXPECT_FALSE(Overlap(tip, heading)) << "over the PERKS heading";
            for (engine::UiImage* other : pc->perkimg) {
                if (!other->entity()->activeInHierarchy()) continue;
                EXPECT_FALSE(Overlap(tip, CanvasRect(other->entity())))
                    << "over " << other->entity()->transform().parent()->entity()->name();
            }
            std::vector<engine::Button*> buttons;
            board->GetComponentsInChildren<engine::Button>(buttons);
            for (engine::Button* b : buttons)
                EXPECT_FALSE(Overlap(tip, CanvasRect(b->entity()))) << "over " << b->entity()->name();
            Expect(fmt::format("pause, description of perk {}", slot));
            Finger(SDL_FINGERUP, at);
            EXPECT_EQ(TooltipPanel(), nullptr) << "the description goes with the finger";
        }

        // Left open by a finger still down as the pause closes: not there at the next opening.
        const engine::Vector2 at =
            pc->perkimg[0]->entity()->GetComponent<engine::RectTransform>()->screenRect().center();
        Finger(SDL_FINGERDOWN, at);
        ASSERT_NE(TooltipPanel(), nullptr);
        ui->PauseGamee();
        StepSeconds(0.3f);
        Finger(SDL_FINGERUP, at);
        ui->PauseGamee();
        StepFrames(2);
        EXPECT_EQ(TooltipPanel(), nullptr) << "the pause reopened with a description showing";
        StepSeconds(0.6f);
        EXPECT_EQ(TooltipPanel(), nullptr);

        // The mouse resting on a perk as the pause closes by its key: the next opening is clean too.
        const engine::Rect out = engine::Renderer::Current()->viewport();
        engine::Input::Inject(test_input::MouseMove(static_cast<int>(out.x + 20), static_cast<int>(out.y + 20)));
        StepFrames(1);
        engine::Input::Inject(test_input::MouseMove(static_cast<int>(out.x + at.x),
                                                    static_cast<int>(out.y + out.height - at.y)));
        StepSeconds(0.6f);
        ASSERT_NE(TooltipPanel(), nullptr) << "the hovered perk shows its description";
        ui->PauseGamee();
        StepSeconds(0.3f);
        ui->PauseGamee();
        StepFrames(2);
        EXPECT_EQ(TooltipPanel(), nullptr) << "the pause reopened with a description showing";
        StepSeconds(0.6f);
        EXPECT_EQ(TooltipPanel(), nullptr) << "a pointer that has not moved brings the description back";
        ui->PauseGamee();
        StepSeconds(0.3f);
    }
}

}  // namespace

namespace {

// Wherever the open gate or an enemy is, in the view or out of it: the gate's chevron (over its whole
// bounce), its edge arrow and the enemies' edge arrows stay off the bars, the counters, the gun frame,
// the pause button and the touch controls.
TEST_F(RunLayoutTest, MarkersKeepOffTheHeadsUpLayer) {
    BeginMap(0);
    hub->gameState = GameState::Playing;
    engine::Entity* gateEntity = scene().CreateEntity("WinGate");
    auto* gate = gateEntity->AddComponent<GateArt>();
    gate->startsOpen = true;
    constexpr float kArrowInset = 0.55f;  // the enemies' arrows
    // Pause, stage, heart, health, gun, coins, boss bar, joystick, jump and the hint banner.
    ASSERT_EQ(Screen<HudKeepOut>()->parts.size(), 10u);
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Resize(s);
        StepFrames(2);
        const ScreenKeepOut& keepOut = RunContext::Of(scene()).hudKeepOut;
        ASSERT_GE(keepOut.rects.size(), 8u) << "pause, stage, heart, health, gun, coins, joystick and jump";
        const engine::Camera2D cam({0, 0, -10}, 4.5f, engine::Renderer::Current()->screenSize());
        const float ppu = cam.pixelsPerUnit();
        const engine::Vector2 half = cam.halfExtents();
        std::vector<std::string> faults;
        auto check = [&](bool clear, const char* what, engine::Vector2 world, engine::Vector2 at) {
            if (!clear && faults.size() < 12)
                faults.push_back(
                    fmt::format("{} for ({:.1f}, {:.1f}) at screen ({:.0f}, {:.0f}) is under the heads-up layer", what,
                                world.x, world.y, at.x, at.y));
        };
        for (float x = -half.x - 5; x <= half.x + 5; x += 0.5f)
            for (float y = -half.y - 4; y <= half.y + 4; y += 0.5f) {
                const engine::Vector2 w(x, y);
                gateEntity->transform().SetPosition({x, y, 0});
                const bool inView = cam.worldRect().Contains(w);
                for (float bounce : {0.0f, GateArt::kBounce * 0.5f, GateArt::kBounce}) {
                    const GateArt::Marker m = gate->PlaceMarker(cam, &keepOut, bounce);
                    if (inView)
                        check(keepOut.Clear(m.chevronCentre(), m.chevronArm * 1.1f), "the gate's chevron", w,
                              m.chevronCentre());
                    EXPECT_EQ(m.edgeArrow, !inView);
                    if (m.edgeArrow) check(keepOut.Clear(m.arrowAt, m.arrowRadius()), "the gate's arrow", w, m.arrowAt);
                }
                if (inView) continue;
                const engine::Vector2 arrow = CheckEnemyVisible::EdgePlace(cam, w, kArrowInset, &keepOut);
                const engine::Vector3 at = cam.WorldToScreenPoint({arrow.x, arrow.y, 0});
                check(keepOut.Clear({at.x, at.y}, kArrowInset * ppu), "an enemy's arrow", w, {at.x, at.y});
            }
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
}

}  // namespace

namespace {

// The fight's hints, one after the other as a new player meets them, each inside its banner at every size.
TEST_F(RunLayoutTest, EachHintFitsItsBanner) {
    BeginMap(0);
    hub->gameState = GameState::Playing;
    controller->run().enemiesAmount = 3;  // the gate's hint waits for a room with enemies
    RunHints* hints = Screen<RunHints>();
    ASSERT_NE(hints, nullptr);
    for (RunHints::Hint h : {RunHints::Hint::Move, RunHints::Hint::Jump, RunHints::Hint::Gate}) {
        const RunHints::Entry& entry = RunHints::EntryOf(h);
        SCOPED_TRACE(entry.key);
        StepSeconds(0.6f);
        ASSERT_EQ(hints->showing(), h);
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
            Resize(s);
            StepFrames(2);
            Expect(std::string("hint ") + entry.text);
        }
        GameStorage::Prefs().SetInt(entry.key, 1);
    }
}

}  // namespace

namespace {

// The angel's two gift panels (the free one and the one behind a video).
TEST_F(RunLayoutTest, TheAngelsGiftPanelsFit) {
    BeginMap(0);
    hub->gameState = GameState::Playing;
    for (const char* name : {"GiftPanel", "GiftPanelVideo"}) {
        SCOPED_TRACE(name);
        engine::Entity* panel = screens.perkCanvas->FindChild(name);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        StepSeconds(1.5f);
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
            Resize(s);
            StepFrames(2);
            Expect(std::string("angel, ") + name);
        }
        panel->SetActive(false);
        StepFrames(2);
    }
}

}  // namespace
