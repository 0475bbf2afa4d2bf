#pragma once
// The menu scene loaded the way the game loads it (with the survivors a start in the menu brings), in
// the game's scene order, with a run scene that only records that it was built.
#include <map>
#include <string>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "app/StartScene.h"
#include "menu/MenuController.h"
#include "menu/MenuScene.h"
#include "platform/SceneManager.h"
#include "services/AudioFixture.h"

class MenuFixture : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        RegisterGameScenes();
        GameScenes::SetRunBuilder([this](engine::Scene&) { ++runBuilt; });
    }
    void TearDown() override {
        GameScenes::SetMenuBuilder({});
        GameScenes::SetRunBuilder({});
        AudioFixture::TearDown();
    }

    // Opens the menu and runs its first frame.
    MenuController* OpenMenu(bool devStrip = false) {
        GameScenes::SetMenuBuilder([devStrip](engine::Scene& s) { BuildMenuScene(s, devStrip); });
        engine::SceneManager::Get().LoadImmediately(GameScenes::kMenu);
        StepFrames(1);
        menu = MenuController::Instance;
        hub = GameManager::Instance;
        return menu;
    }

    std::string Active() const { return engine::SceneManager::Get().GetActiveScene()->name(); }

    // Counts the posts of an event on the current scene's bus from now on.
    int& Posts(EventID id) {
        int& n = posts_[id];
        n = 0;
        Observer::EventDispatcher::Instance().RegisterListener(id, Observer::Callback([&n] { ++n; }));
        return n;
    }

    static void Post(EventID id, const Observer::EventParam& p = {}) {
        Observer::EventDispatcher::Instance().PostEvent(id, p);
    }

    MenuController* menu = nullptr;
    int runBuilt = 0;

private:
    std::map<EventID, int> posts_;
};
