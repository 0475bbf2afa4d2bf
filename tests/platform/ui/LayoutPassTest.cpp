// The frame's layout pass redoes only what changed: each case changes one thing on a small board and
// checks that what was laid out is that part alone, and that everything sits exactly where a full
// layout of the whole canvas puts it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {

struct LayoutPassTest : test_ui::UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        // A board with a title bar across its top and a list filling the rest, three rows hung from the
        // list's top-left corner, each with a label filling it.
        board = CreateUiElement(canvas->entity(), "board", {40, -30}, {800, 400});
        bar = CreateUiElement(board, "bar");
        Rt(bar)->SetAnchors({0, 1}, {1, 1});
        Rt(bar)->SetPivot({0.5f, 1});
        Rt(bar)->SetSizeDelta({0, 50});
        Rt(bar)->SetAnchoredPosition({0, 0});
        list = CreateUiElement(board, "list");
        Rt(list)->StretchToParent(10, 10, 10, 60);
        for (int i = 0; i < 3; ++i) {
            Entity* row = CreateUiElement(list, "row" + std::to_string(i));
            Rt(row)->SetAnchors({0, 1}, {0, 1});
            Rt(row)->SetPivot({0, 1});
            Rt(row)->SetSizeDelta({300, 80});
            Rt(row)->SetAnchoredPosition({0, -90.0f * static_cast<float>(i)});
            Entity* label = CreateUiElement(row, "label");
            Rt(label)->StretchToParent(8, 4, 8, 4);
            rows.push_back(row);
        }
        StepFrames(2);
    }

    static RectTransform* Rt(Entity* e) { return e->GetComponent<RectTransform>(); }

    // Elements laid out while f runs and the frames after it.
    uint64_t LaidOut(const std::function<void()>& f, int frames = 1) {
        const uint64_t before = RectTransform::laidOutCount();
        f();
        StepFrames(frames);
        return RectTransform::laidOutCount() - before;
    }

    void Corners(Entity* e, std::vector<std::array<Vector2, 4>>& out) {
        if (RectTransform* rt = Rt(e)) out.push_back(rt->GetWorldCorners());
        for (Transform* c : e->transform().children()) Corners(c->entity(), out);
    }

    // What the pass left, to the last bit, is what laying out the whole canvas again gives.
    void ExpectSameAsFullLayout(const std::string& what) {
        for (const std::string& m : UiSystem::current()->CheckLayout()) ADD_FAILURE() << what << ": " << m;
        std::vector<std::array<Vector2, 4>> now, full;
        Corners(canvas->entity(), now);
        canvas->rectTransform()->RelayoutTree();
        Corners(canvas->entity(), full);
        ASSERT_EQ(now.size(), full.size());
        for (size_t i = 0; i < now.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(now[i][k].x, full[i][k].x) << what << ", element " << i;
                EXPECT_EQ(now[i][k].y, full[i][k].y) << what << ", element " << i;
            }
    }

    Entity* board = nullptr;
    Entity* bar = nullptr;
    Entity* list = nullptr;
    std::vector<Entity*> rows;
};

TEST_F(LayoutPassTest, OnlyWhatChangedIsLaidOutAndTheResultIsAFullLayouts) {
    const int kElements = 1 + 1 + 1 + 1 + 3 * 2;  // canvas, board, bar, list, rows with labels
    struct Case {
        const char* name;
        std::function<void()> change;
        uint64_t laidOut;  // elements laid out by the change and the frame after it
    };
    const std::vector<Case> cases = {
        {"a frame with no change", [] {}, 0},
        // A move needs no layout: what hangs from the board moves with its Transform.
        {"the board moved",
         [&] {
             Rt(board)->SetAnchoredPosition({-200, 90});
         },
         0},
        {"the board scaled and turned",
         [&] {
             board->transform().SetLocalScale({1.5f, 0.75f, 1});
             board->transform().SetLocalEulerAngles({0, 0, 12});
         },
         0},
        // Its size: everything under it, once.
        {"the board resized",
         [&] {
             Rt(board)->SetSizeDelta({900, 500});
         },
         kElements - 2},
        {"the list's margins changed", [&] { Rt(list)->StretchToParent(20, 20, 20, 70); }, 6},
        {"a row's pivot changed",
         [&] {
             Rt(rows[1])->SetPivot({0.5f, 0.5f});
         },
         1},
        // A new parent is taken by the next pass: the row and its label.
        {"a row put under the title bar", [&] { rows[2]->transform().SetParent(&bar->transform(), false); },
         2},
        // Hidden, resized, shown again: the children followed while hidden.
        {"the list resized while hidden, then shown",
         [&] {
             list->SetActive(false);
             Rt(list)->SetSizeDelta({-40, -100});
             StepFrames(1);
             list->SetActive(true);
         },
         4},
        // Everything on the canvas, once, and no second time in the same frame.
        {"the screen resized",
         [&] {
             SetScreen(1280, 1024);
             StepFrames(1);
             UiSystem::current()->Collect();
         },
         kElements - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaidOut(c.change), c.laidOut);
        ExpectSameAsFullLayout(c.name);
        // And nothing more in the frames after.
        EXPECT_EQ(LaidOut([] {}, 3), 0u);
    }
}

TEST_F(LayoutPassTest, AnElementGivenARectangleByHandIsPlacedByTheNextPass) {
    // Made the plain way (not through CreateUiElement) under a row hung from its top-left corner: its
    // position so far is counted from the row's pivot; the pass counts it from its anchors.
    Entity* e = scene().CreateEntity("badge", rows[0]);
    e->transform().SetLocalPosition({5, 7, 0});
    auto* rt = e->AddComponent<RectTransform>();
    StepFrames(1);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{5, 7}));
    EXPECT_EQ(e->transform().localPosition(), (Vector3{150 + 5, -40 + 7, 0}));
    ExpectSameAsFullLayout("a hand-made element");
}

TEST_F(LayoutPassTest, ATweenedSizeRedoesOnlyItsOwnSubtreeEachFrame) {
    TweenSize(*Rt(rows[0]), {420, 120}, 0.25f);
    for (int f = 0; f < 20; ++f) {
        SCOPED_TRACE(f);
        EXPECT_LE(LaidOut([] {}), 1u);  // the row's label, when the row's size moved
    }
    EXPECT_EQ(Rt(rows[0])->sizeDelta(), (Vector2{420, 120}));
    ExpectSameAsFullLayout("after the tween");
}

TEST_F(LayoutPassTest, ReparentingKeepsThePlaceAFullLayoutWouldGive) {
    // The pool's way: parent first, then a position; the next pass places it against the new parent.
    Entity* row = rows[1];
    row->transform().SetParent(&bar->transform(), false);
    row->transform().SetLocalPosition({12, -3, 0});
    UiSystem::current()->checkEveryPass = true;
    StepFrames(2);
    EXPECT_TRUE(UiSystem::current()->layoutMismatches().empty());
    ExpectSameAsFullLayout("moved under the bar");
    // Out from under every element, and back.
    row->transform().SetParent(nullptr, false);
    StepFrames(1);
    row->transform().SetParent(&list->transform(), false);
    StepFrames(1);
    EXPECT_TRUE(UiSystem::current()->layoutMismatches().empty());
    ExpectSameAsFullLayout("back in the list");
}

}  // namespace
