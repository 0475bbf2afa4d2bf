/*
 * Drives the game's start-up frame by frame in a test app. The common path is to store a level id,
 * load a scene at once, step until the active scene changes and compare where the game landed. The
 * same table of level ids is run through the start scene and through the immediate loader, so the
 * two cannot drift apart. Other tests cover the scene order, a start directly in the run, the
 * timing of the loading bar and the network check.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/CheckNetwork.h"
#include "core/DataGame.h"
#include "app/GameLoader.h"
#include "core/GameManager.h"
#include "app/LoadFirstScene.h"
#include "app/StartScene.h"
#include "platform/SceneManager.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UiImage.h"
#include "services/AudioManager.h"
#include "support/TestApp.h"

using engine::NetworkReachability;

namespace {

class StartUpTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        RegisterGameScenes();
    }
    void TearDown() override {
        // The builders are held by GameScenes, outside the fixture, and those set in these tests
        // capture locals by reference; left in place, a later scene load would call into a
        // finished test's stack.
        GameScenes::SetMenuBuilder({});
        GameScenes::SetRunBuilder({});
        AppFixture::TearDown();
    }
    std::string Active() { return engine::SceneManager::Get().GetActiveScene()->name(); }
    // Steps until the start scene has been left (or a limit well past the loading bar).
    void StepUntilLeft(const std::string& from, int limit = 300) {
        // Running into the limit is not reported here; the caller's check of Active() is what
        // fails then.
        for (int i = 0; i < limit && Active() == from; ++i) StepFrames(1);
    }
};

// Stored level id (none: a fresh install) and the scene the game must lead to.
struct Choice {
    int levelId;  // -1: never stored
    const char* expected;
};

class StartSceneChoiceTest : public StartUpTest, public testing::WithParamInterface<Choice> {
protected:
    void StoreLevel() {
        // For -1 nothing is written, so the key stays absent as on a fresh install, which differs
        // from a stored 0.
        if (GetParam().levelId >= 0) DataGame::LevelIdData(GetParam().levelId);
    }
};

TEST_P(StartSceneChoiceTest, TheStartSceneLeadsWhereTheStoredLevelSays) {
    StoreLevel();
    engine::SceneManager::Get().LoadImmediately(kStartSceneName);
    StepUntilLeft(kStartSceneName);
    EXPECT_EQ(Active(), GetParam().expected);

    // The scene has no content yet but works, with every surviving object in it.
    StepFrames(10);
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_NE(AudioManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->entity()->scene(), &engine::SceneManager::Get().persistentScene());
    EXPECT_EQ(AudioManager::Instance->entity()->scene(), &engine::SceneManager::Get().persistentScene());
    // A fresh install must read as map 0; any other case keeps its stored id, even 25, which leads
    // to the menu.
    EXPECT_EQ(GameManager::Instance->mapId, GetParam().levelId < 0 ? 0 : GetParam().levelId);
    // No builder is set in this test, so the scene reached is an empty one that logs this line.
    EXPECT_TRUE(log().Contains("has no content registered yet"));
    EXPECT_FALSE(log().Contains("Exception"));
}

TEST_P(StartSceneChoiceTest, TheImmediateLoaderChoosesTheSame) {
    StoreLevel();
    engine::SceneManager::Get().Register("Bare", [](engine::Scene& s) {
        // The loader is made before the hub: it must still read the hub's stored level id.
        s.CreateEntity("Loader")->AddComponent<LoadFirstScene>();
        GameManager::Spawn(s);
    });
    engine::SceneManager::Get().LoadImmediately("Bare");
    // There is no loading bar in this scene, so a few frames must be enough.
    StepUntilLeft("Bare", 5);
    EXPECT_EQ(Active(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(LevelIds, StartSceneChoiceTest,
                         testing::Values(Choice{-1, GameScenes::kMenu}, Choice{0, GameScenes::kMenu},
                                         Choice{1, GameScenes::kRun}, Choice{2, GameScenes::kRun},
                                         // Wave 1 has 25 maps: 24 is its last, 25 a wave left unsettled.
                                         Choice{24, GameScenes::kRun}, Choice{25, GameScenes::kMenu}));

TEST_F(StartUpTest, BuildOrderPutsTheRunRightAfterTheMenu) {
    auto& sm = engine::SceneManager::Get();
    EXPECT_EQ(sm.BuildIndexOf(GameScenes::kStart), 0);
    EXPECT_EQ(sm.BuildIndexOf(GameScenes::kMenu), 1);
    EXPECT_EQ(sm.BuildIndexOf(GameScenes::kRun), 2);
}

TEST_F(StartUpTest, AProcessStartedInTheRunSceneStillGetsTheSurvivors) {
    int built = 0;
    GameScenes::SetRunBuilder([&](engine::Scene&) { ++built; });
    // Skips the start scene, so the hub and the audio manager can only come from loading the run
    // itself.
    engine::SceneManager::Get().LoadImmediately(GameScenes::kRun);
    StepFrames(2);
    EXPECT_EQ(built, 1);
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_NE(AudioManager::Instance, nullptr);
    EXPECT_EQ(AudioManager::Instance->entity()->scene(), &engine::SceneManager::Get().persistentScene());
}

TEST_F(StartUpTest, BarFillsInAHundredFramesThenTheFillFollowsTheLoad) {
    constexpr int kMenuSteps = 4;
    int stepsRun = 0, built = 0;
    GameScenes::SetMenuBuilder([&](engine::Scene&) { ++built; },
                               [&] {
                                   std::vector<std::function<void()>> steps;
                                   // Each step only counts itself, which lets the test see when
                                   // the load begins and that no step is lost or run twice.
                                   for (int i = 0; i < kMenuSteps; ++i) steps.push_back([&] { ++stepsRun; });
                                   return steps;
                               });
    engine::SceneManager::Get().LoadImmediately(kStartSceneName);
    GameLoader* loader = scene().FindObjectOfType<GameLoader>();
    ASSERT_NE(loader, nullptr);
    engine::ProgressBar* bar = loader->slider.get();
    engine::UiImage* fill = loader->load.get();
    ASSERT_TRUE(bar && fill);

    // The bar gains 0.01 a frame, so frame 37 must show 0.37. Until it is full, no load step may
    // run and the fill must stay at zero.
    for (int frame = 1; frame <= GameLoader::kBarSteps; ++frame) {
        StepFrames(1);
        ASSERT_NEAR(bar->value(), 0.01f * frame, 1e-4f) << frame;
        ASSERT_EQ(stepsRun, 0) << "the load began at frame " << frame;
        ASSERT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    }
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);

    // The menu preloads its music first, then its own steps; the fill shows the load's progress each frame.
    const int total = 1 + kMenuSteps;
    std::vector<float> fills;
    // Five fills are expected; the cap of 20 keeps a load that never finishes from hanging the
    // test.
    while (Active() == kStartSceneName && fills.size() < 20) {
        StepFrames(1);
        // Checked again after the step, because the frame that switches scenes may have destroyed
        // the fill along with the start scene.
        if (Active() == kStartSceneName) fills.push_back(fill->fillAmount());
    }
    ASSERT_EQ(Active(), GameScenes::kMenu);
    ASSERT_EQ(fills.size(), static_cast<size_t>(total));  // the last step switches the scene in its own frame
    // With five steps the fills are 0, 0.18, 0.36, 0.54 and 0.72. The 0.9 of a finished load is
    // not seen, since the scene has been left by then.
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 0.9f * i / total, 1e-5f) << i;
    EXPECT_EQ(stepsRun, kMenuSteps);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(AudioManager::Instance->MainMenuBGM.rendered());
}

// One scripted reachability answer, the connection state it must lead to and the log line it must
// produce.
struct Probe {
    std::deque<NetworkReachability> answers;
    bool connected;
    const char* line;
};

class InternetCheckTest : public StartUpTest, public testing::WithParamInterface<Probe> {};

TEST_P(InternetCheckTest, LogsAndRemembersTheAnswer) {
    auto services = engine::ServicesModule::MakeLocal(dataDir());
    // Has to come before the module is moved into the app, as the local pointer is empty
    // afterwards.
    services->SetReachability(std::make_unique<testing_support::ScriptedReachability>(GetParam().answers));
    app().AddModule(std::move(services));
    auto* probe = scene().CreateEntity("Probe")->AddComponent<CheckNetwork>();
    StepFrames(1);
    EXPECT_EQ(CheckNetwork::Instance, probe);

    probe->isConnected = !GetParam().connected;  // the answer replaces whatever was known
    probe->InternetCheck();
    EXPECT_EQ(probe->isConnected, GetParam().connected);
    EXPECT_EQ(log().Count(GetParam().line), 1);
    // The opposite message must be absent, so a check that logged both lines would fail.
    EXPECT_EQ(log().Count(GetParam().connected ? "Error connection!" : "connected!!"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reachability, InternetCheckTest,
    testing::Values(Probe{{NetworkReachability::NotReachable}, false, "Error connection!"},
                    Probe{{NetworkReachability::ReachableViaCarrierData}, true, "connected!!"},
                    Probe{{NetworkReachability::ReachableViaLocalAreaNetwork}, true, "connected!!"}));

TEST_F(StartUpTest, WithoutTheAppServicesTheNetworkIsUnreachable) {
    auto* probe = scene().CreateEntity("Probe")->AddComponent<CheckNetwork>();
    // Starts as true so that the false expected below can only come from the check.
    probe->isConnected = true;
    probe->InternetCheck();
    EXPECT_FALSE(probe->isConnected);
    EXPECT_TRUE(log().Contains("Error connection!"));
}

}  // namespace
