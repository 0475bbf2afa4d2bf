#pragma once
// The immediate loader of the start scene: at its first frame it loads the scene the start-scene rule
// chooses (GameScenes::NextScene), blocking. The rule reads the hub's mapId, which the hub sets at its
// own first frame, so the load waits for that when the hub has not had it yet.
#include "platform/Component.h"
#include "platform/Routine.h"

class LoadFirstScene : public engine::Component {
public:
    void CheckLoad();

    void Start() override;

private:
    engine::Routine LoadAfterHub();
};
