#pragma once
// A headless app with silent audio that still keeps time, the hub and the audio manager, and helpers that
// look at what the silent device is playing.
#include <memory>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "services/AudioManager.h"
#include "support/TestApp.h"

class AudioFixture : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto m = std::make_unique<engine::AudioModule>(app(), engine::AudioMode::Silent);
        audio = m.get();
        app().AddModule(std::move(m));
    }

    // A process that has run before, with these stored settings.
    static void StoreSettings(int music, int sound) {
        DataGame::FirstTime();
        DataGame::MusicData(music);
        DataGame::SoundData(sound);
    }

    // The hub and the manager, past the manager's set-up wait.
    AudioManager* SpawnAudio() {
        hub = GameManager::Spawn(scene());
        AudioManager* am = AudioManager::Spawn(scene());
        StepSeconds(0.05f);
        return am;
    }

    engine::SilentAudioBackend& device() {
        return dynamic_cast<engine::SilentAudioBackend&>(audio->system().backend());
    }
    // Voices of the device playing this clip.
    int Sounding(const engine::AudioClipPtr& clip) {
        int n = 0;
        for (engine::VoiceId id : device().ActiveIds()) n += device().Clip(id) == clip.get();
        return n;
    }

    engine::AudioModule* audio = nullptr;
    GameManager* hub = nullptr;
};
