// Every run screen at a desktop, a full-HD and a tall phone size: no text cut by its box, no control off
// the screen or out of its board, no two controls on top of each other.
#include <gtest/gtest.h>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "run/ui/RunScreensFixture.h"
#include "support/LayoutCheck.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};

class RunLayoutTest : public RunScreensFixture {
protected:
    void Expect(const std::string& screen) {
        for (const std::string& p : testing_support::LayoutProblems(scene(), screen)) ADD_FAILURE() << p;
    }
};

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
