#pragma once
// The run controller of RunFixture with the run's real screens built around it, silent audio and the
// audio manager, so the screens' toggles reach real channels.
#include <memory>

#include "platform/audio/AudioModule.h"
#include "platform/ui/UiImage.h"
#include "run/RunFixture.h"
#include "run/ui/RunScreens.h"
#include "run/ui/UIController.h"
#include "services/AudioManager.h"

class RunScreensFixture : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        app().AddModule(std::make_unique<engine::AudioModule>(app(), engine::AudioMode::Silent));
        audio = AudioManager::Spawn(scene());
        screens = BuildRunScreens(scene(), controller);
        ui = screens.ui;
    }

    // A map past the first of its wave, so no opening perk roll comes up.
    void BeginMap(int wave, int level = 1) { Begin(wave, level, level); }

    template <typename T>
    T* Screen() {
        return scene().FindObjectOfType<T>(true);
    }

    AudioManager* audio = nullptr;
    RunScreens screens;
    UIController* ui = nullptr;
};
