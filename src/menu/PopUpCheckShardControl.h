#pragma once
// The one-time shard hint: its box pops in with an elastic overshoot when shown, and its close button
// hides it.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class RectTransform;
}

class PopUpCheckShardControl : public engine::Component {
public:
    static constexpr float kPopTime = 0.3f;

    engine::ComponentRef<engine::RectTransform> popRect;

    void Start() override;
    void closePop();
};
