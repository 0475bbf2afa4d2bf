#pragma once
// A marker effect: pops up, holds a moment, shrinks away and removes itself.
#include "platform/Component.h"

class XMark : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Play();
};
