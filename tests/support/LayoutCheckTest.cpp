// The layout check itself, on small hand-made screens: each fault it must find, found and named, and the
// same screen without the fault passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Entity.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/LayoutCheck.h"
#include "support/TestApp.h"

namespace {

using engine::Entity;
using engine::Vector2;

// Positions count from the centre of a 1920x1080 screen: a 600x400 board at {} spans -300..300 by
// -200..200, and its 40-unit frame leaves -260..260 by -160..160 inside. The cases are placed
// against these edges.
class LayoutCheckTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Must follow the base SetUp, whose Input::Reset would otherwise come after this size is
        // set.
        engine::Input::SetScreenSize(1920, 1080);
        root = engine::CreateCanvas(scene(), "Canvas")->entity();
    }
    void TearDown() override {
        AppFixture::TearDown();
        engine::Input::Reset();
    }

    // A framed panel: a sliced picture with a 40-unit frame.
    Entity* Panel(Entity* parent, const char* name, Vector2 pos, Vector2 size) {
        Entity* e = engine::CreateUiElement(parent, name, pos, size);
        auto* img = e->AddComponent<engine::UiImage>();
        img->SetType(engine::UiImage::Type::Sliced);
        img->border = {40, 40, 40, 40};
        // The panel takes no hits, so it is not the top-most hit at a control's centre and does
        // not make that control count as covered.
        img->raycastTarget = false;
        return e;
    }
    Entity* ButtonAt(Entity* parent, const char* name, Vector2 pos, Vector2 size) {
        Entity* e = engine::CreateUiElement(parent, name, pos, size);
        e->AddComponent<engine::UiImage>();
        e->AddComponent<engine::Button>();
        return e;
    }
    engine::UiText* TextAt(Entity* parent, const char* name, const std::string& s, Vector2 pos, Vector2 size) {
        auto* t = engine::CreateUiElement(parent, name, pos, size)->AddComponent<engine::UiText>();
        t->SetText(s);
        t->fontSize = 40;
        // Kept on one line, so a long string lacks width: 27 characters at size 40 do not fit a
        // 200-unit box.
        t->wrap = false;
        return t;
    }
    std::string Problems() {
        std::string all;
        for (const std::string& p : testing_support::LayoutProblems(scene(), "test", testing_support::LayoutRules::Panels()))
            all += p + "\n";
        return all;
    }

    Entity* root = nullptr;
};

TEST_F(LayoutCheckTest, FindsEachFaultAndNamesTheScreenAndTheElement) {
    struct Case {
        const char* name;
        // May ignore the board and build on root, which puts the control beside the panel and not
        // in it.
        std::function<void(Entity* board)> build;  // on a 600x400 framed board in the middle
        const char* fault;                          // "" for a screen without one
    };
    // Texts are held to the outer half of the frame, 280 by 180 here: the title's box, centred at
    // y 175 and 60 high, reaches 205. The second Back spans x -480..-280, so it meets only the rim
    // at -300..-260; the one at -500 ends at -425, clear of it.
    const Case cases[] = {
        {"a control inside the frame", [this](Entity* b) { ButtonAt(b, "Ok", {0, 0}, {200, 100}); }, ""},
        // Inside the outer edge (300 wide half) but across the frame (inner half 260).
        {"a control on the frame",
         [this](Entity* b) { ButtonAt(b, "Close", {230, 130}, {100, 100}); },
         "test: control 'Canvas/Board/Close' sticks out past the inner edge of its panel 'Canvas/Board'"},
        {"a text across the frame's rim",
         [this](Entity* b) { TextAt(b, "Title", "A LONG TITLE LINE", {0, 175}, {560, 60}); },
         "test: text 'Canvas/Board/Title' (\"A LONG TITLE LINE\") runs past the inner edge of its panel 'Canvas/Board'"},
        {"a text that needs more than its box",
         [this](Entity* b) { TextAt(b, "Name", "A NAME TOO LONG FOR ITS BOX", {0, 0}, {200, 60}); },
         "test: text 'Canvas/Board/Name' (\"A NAME TOO LONG FOR ITS BOX\") needs"},
        {"a control over the panel beside it",
         [this](Entity*) { ButtonAt(root, "Back", {-300, -180}, {200, 100}); },
         "test: control 'Canvas/Back' lies over the panel 'Canvas/Board'"},
        {"a control over the rim of the panel beside it",
         [this](Entity*) { ButtonAt(root, "Back", {-380, -180}, {200, 100}); },
         "test: control 'Canvas/Back' lies over the panel 'Canvas/Board'"},
        {"a control beside the panel", [this](Entity*) { ButtonAt(root, "Back", {-500, -300}, {150, 100}); }, ""},
        {"two controls on top of each other",
         [this](Entity* b) {
             // A spans x -115..35 and B -35..115, so they share 70 units, yet neither centre (-40
             // and 40) lies inside the other. A control covered at its centre would count as
             // hidden, not as overlapping.
             ButtonAt(b, "A", {-40, 0}, {150, 100});
             ButtonAt(b, "B", {40, 0}, {150, 100});
         },
         "test: controls 'Canvas/Board/A' and 'Canvas/Board/B' overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* board = Panel(root, "Board", {}, {600, 400});
        c.build(board);
        const std::string found = Problems();
        // A fault is searched for within the output, so other lines may stand beside it; an empty
        // string demands no output at all.
        if (*c.fault)
            EXPECT_NE(found.find(c.fault), std::string::npos) << found;
        else
            EXPECT_EQ(found, "");
        // Clears everything under root, not just the board, since Back hangs on root itself.
        for (engine::Transform* t : root->transform().children()) scene().Destroy(t->entity());
        StepFrames(1);
    }
}

TEST_F(LayoutCheckTest, AnOpenTooltipIsCheckedLikeAPanel) {
    Entity* icon = ButtonAt(root, "Icon", {860, 0}, {100, 100});
    auto* tip = icon->AddComponent<engine::Tooltip>();
    tip->SetText("A long hint that has to be kept on the screen beside the right edge", "x3");
    // Only 20 pixels from the right edge of 1920, too little room for a long hint on that side.
    tip->Show({1900, 540});
    StepFrames(1);
    EXPECT_EQ(Problems(), "") << "the tooltip keeps to the screen and its texts to its panel";

    // A panel narrower than its text: the text spills out of its side.
    tip->Show({960, 540});
    StepFrames(1);
    Entity* panel = root->FindChild("TooltipPanel");
    ASSERT_NE(panel, nullptr);
    auto* rt = panel->GetComponent<engine::RectTransform>();
    // Narrowed after the frame step and checked without another, so no frame can lay the panel out
    // again in between.
    rt->SetSizeDelta({200, rt->sizeDelta().y});
    const std::string found = Problems();
    EXPECT_NE(found.find("test: text 'Canvas/TooltipPanel/Left'"), std::string::npos) << found;
    EXPECT_NE(found.find("runs past the inner edge of its panel 'Canvas/TooltipPanel'"), std::string::npos) << found;
}

}  // namespace
