#pragma once
// One line at the foot of the menu that tells the player what the stores had to do with their files:
// progress restored from a backup, or saves that are failing (and being tried again). Hidden while
// there is nothing to say.
#include "platform/Component.h"

namespace engine {
class Entity;
class UiText;
}  // namespace engine

class SaveNotice : public engine::Component {
public:
    // The line, under parent (the menu's main panel).
    static SaveNotice* Build(engine::Entity* parent);

    engine::UiText* text = nullptr;

    void Start() override;
    void Update() override;

private:
    void Show();
    float nextLook_ = 0;
};
