#pragma once
// The barrier in front of the exit gate: blocks it until the map is cleared, then shrinks away.
#include "platform/Component.h"

class WinOpen : public engine::Component {
public:
    void GateOpen();
    bool opening() const { return opening_; }

    void Awake() override;

private:
    engine::Routine OpenRoutine();
    bool opening_ = false;
};
