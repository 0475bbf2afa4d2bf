#pragma once
// Tells the run which parts of the screen the heads-up layer covers: every frame it writes the screen
// rectangles of its parts (the shown ones) and of the experience bar into the run context, where the
// world's markers read them.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"

class HudKeepOut : public engine::Component {
public:
    std::vector<engine::EntityRef> parts;

    void Update() override;
};
