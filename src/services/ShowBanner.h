#pragma once
// The banner's holder on a screen that shows a banner: when the screen opens, the banner shows over its
// black backing panel if the network is up and a banner has loaded; otherwise both stay hidden.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class IReachability;
}

class ShowBanner : public engine::Component {
public:
    engine::EntityRef panelBlack;
    // The running app's when left unset.
    engine::IReachability* reachability = nullptr;

    void OnEnable() override;
};
