/*
 * Creates the audio system, choosing silence for headless apps, and forwards the app's pause
 * changes and unscaled frame time to it.
 */
#include "platform/audio/AudioModule.h"

#include "platform/Time.h"

namespace engine {

AudioModule::AudioModule(App& app, AudioMode mode)
    : system_(app.options().headless ? AudioMode::Silent : mode) {
    app.onApplicationPause.push_back([this](bool paused) {
        if (paused)
            system_.PauseAll();
        else
            system_.ResumeAll();
    });
}

void AudioModule::EndFrame() {
    system_.Update(Time::unscaledDeltaTime);
}

}  // namespace engine
