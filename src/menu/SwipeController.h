#pragma once
// Marks a swipe area in the layout; the swiping itself is done by SnapScroller on the same chooser.
#include "platform/Component.h"

class SwipeController : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};
