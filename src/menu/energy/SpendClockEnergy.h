#pragma once
// A small energy meter: up to `maxEnergy` points, one point back per `timeToRecoverEnergy` seconds
// counted from the last spend or refill, stored as that moment ("energySpendDateTime") and the value.
// A run costs EnergyController::kRunCost points.
#include <string>

#include "menu/energy/DateTime.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class UiText;
}

class SpendClockEnergy : public engine::Component {
public:
    int maxEnergy = 5;
    int energy = 0;
    int currentEnergy = 0;
    float timeToRecoverEnergy = 25;
    DateTime energySpendDateTime;
    float timePassed = 0;
    engine::ComponentRef<engine::UiText> energyText;
    engine::ComponentRef<engine::UiText> timerEnergy;

    void SpendEnergy();
    void SaveData();
    void LoadDate();
    void UpdateText();
    void RecoverEnergyWithTime();
    void RecoverEnergyOnGameLoad();

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine RefillEveryFrame();
    engine::Routine SpendDisplay(int from);
    bool loaded_ = false;
    bool displaying_ = false;
};
