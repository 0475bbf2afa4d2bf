#pragma once
// On a screen that must not show a banner: when it opens, the banner goes away with its backing.
#include "platform/Component.h"
#include "platform/Entity.h"

class HiddenBanner : public engine::Component {
public:
    engine::EntityRef bg;

    void OnEnable() override;
};
