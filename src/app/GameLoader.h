#pragma once
// The bar-driven loader of the start scene: the bar fills in a fixed number of frames, then the scene
// the start-scene rule chooses loads in the background while the load picture's fill shows its progress.
#include <string>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class ProgressBar;
class UiImage;
}  // namespace engine

class GameLoader : public engine::Component {
public:
    static constexpr int kBarSteps = 100;
    static constexpr float kBarStep = 0.01f;

    engine::ComponentRef<engine::UiImage> load;        // fill amount = background load progress
    engine::ComponentRef<engine::ProgressBar> slider;  // filled before the load begins

    engine::Routine LoadVisual();
    // Loads the scene of the start-scene rule; the name passed in is not what decides.
    engine::Routine LoadYourAsyncScene(std::string sceneName);

    void Start() override;
};
