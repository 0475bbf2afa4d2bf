#pragma once
// Joins the audio system to the app loop: updates it at the end of every frame with the real frame
// time, and pauses all sound while the app is in the background (focus lost, minimised).
#include "platform/App.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

class AudioModule final : public AppModule {
public:
    // Headless apps get the silent backend whatever the mode.
    AudioModule(App& app, AudioMode mode);
    void EndFrame() override;
    AudioSystem& system() { return system_; }

private:
    AudioSystem system_;
};

}  // namespace engine
