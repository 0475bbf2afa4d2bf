/*
 * Builds the menu's energy meter on its own host element. It gives the EnergyController its refill
 * period, maximum and counter text, adds a countdown text, and makes the controller the menu's
 * play gate.
 */
#include "menu/energy/EnergyMeter.h"

#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "menu/energy/EnergyController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

using engine::Color;

EnergyController* BuildEnergyMeter(engine::Entity* root, MenuController* ctl) {
    engine::Entity* host = engine::CreateUiElement(root, "EnergyMeter", {}, {10, 10});
    auto* meter = host->AddComponent<EnergyController>();
    meter->restoreDuration = kMenuRestoreSeconds;
    meter->maxEnergy = MenuController::kEnergyShownMax;
    meter->energyText = ctl->energyTxt;
    if (engine::UiText* counter = ctl->energyTxt.get()) {
        // Under the counter's pill, on the bar itself: the pill's frame is for its number.
        engine::Entity* box = counter->transform()->parent()->entity();
        // The countdown becomes a sibling of the pill's box, so the box's anchored position can be
        // reused with 70 units taken off. A box without a parent holds the countdown itself.
        engine::Entity* bar = box->transform().parent() ? box->transform().parent()->entity() : box;
        const engine::Vector2 at = box->GetComponent<engine::RectTransform>()->anchoredPosition();
        engine::Entity* e = engine::CreateUiElement(bar, "TimerEnergy", {at.x, at.y - 70}, {400, 40});
        auto* t = e->AddComponent<engine::UiText>();
        t->fontSize = 28;
        t->SetColor(Color(0.8f, 1, 0.7f, 1));
        t->outlineWidth = 2;
        t->outlineColor = Color(0.06f, 0.05f, 0.09f, 1);
        meter->timerEnergy = t;
    }
    // The gate holds a component reference, not the pointer, because the menu may call it after
    // the meter is gone. With no meter left, a run is allowed.
    ctl->playGate = [ref = engine::ComponentRef<EnergyController>(meter)] {
        EnergyController* m = ref.get();
        return !m || m->TryStartRun();
    };
    return meter;
}
