/*
 * Keeps a small energy value that refills with real time and is paid for runs. Start takes the
 * period from TimerEnergy, loads the stored value and moment, and registers for the spend and text
 * events. From then on RefillEveryFrame checks the clock each frame. The stored moment and the
 * value belong together: SaveData writes both, after a spend and when the component is disabled.
 */
#include "menu/energy/SpendClockEnergy.h"

#include <algorithm>
#include <cmath>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "menu/energy/EnergyController.h"
#include "menu/energy/TimerEnergy.h"
#include "platform/Debug.h"
#include "platform/ui/UiText.h"

using engine::NextFrame;
using engine::WaitSeconds;

void SpendClockEnergy::Start() {
    if (TimerEnergy* t = TimerEnergy::Instance()) timeToRecoverEnergy = t->timeToRecoverEnergy;
    // RecoverEnergyOnGameLoad divides by the period, so it must be above zero before LoadDate
    // runs.
    if (timeToRecoverEnergy <= 0) {
        engine::Debug::LogWarning("EnergyController: refill period must be positive; using 1 s");
        timeToRecoverEnergy = 1;
    }
    StartRoutine(RefillEveryFrame());
    LoadDate();
    UpdateText();
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::SpendEnergy, Observer::Callback(this, &SpendClockEnergy::SpendEnergy));
    bus.RegisterListener(EventID::UpdateEnergyTxt, Observer::Callback(this, &SpendClockEnergy::UpdateText));
    currentEnergy = energy;
}

// Until LoadDate has run, energy holds only its default, and saving it would overwrite the
// player's stored value.
void SpendClockEnergy::OnDisable() {
    if (loaded_) SaveData();
}

// No stored moment means nothing was saved before, so the meter starts full.
void SpendClockEnergy::LoadDate() {
    const std::string stored = DataGame::EnergySpendDateTimeData();
    if (stored.empty()) {
        energy = maxEnergy;
        energySpendDateTime = DateTime::Now();
    } else {
        energySpendDateTime = EnergyController::StringToDate(stored);
        energy = DataGame::EnergyData();
        RecoverEnergyOnGameLoad();
    }
    loaded_ = true;
    UpdateText();
}

void SpendClockEnergy::RecoverEnergyOnGameLoad() {
    const DateTime now = DateTime::Now();
    const double t = static_cast<double>(now - energySpendDateTime);
    if (t >= timeToRecoverEnergy) {
        // Whole periods away, halves to the even count.
        const int points = static_cast<int>(std::nearbyint(t / timeToRecoverEnergy));
        // The cap is the larger of the maximum and the loaded value, so a value already above the
        // maximum is not cut. With a maximum of 5, 3 plus 4 points gives 5, while a loaded 7 stays
        // 7.
        energy = std::min(energy + points, std::max(energy, maxEnergy));
    }
    energySpendDateTime = now;
}

// Adds at most one point per call. At the maximum the clock still restarts every period, but no
// point is added.
void SpendClockEnergy::RecoverEnergyWithTime() {
    const DateTime now = DateTime::Now();
    timePassed = static_cast<float>(now - energySpendDateTime);
    if (timePassed >= timeToRecoverEnergy) {
        if (energy < maxEnergy) ++energy;
        energySpendDateTime = now;
    }
}

engine::Routine SpendClockEnergy::RefillEveryFrame() {
    for (;;) {
        RecoverEnergyWithTime();
        if (!displaying_) UpdateText();
        co_await NextFrame();
    }
}

void SpendClockEnergy::UpdateText() {
    if (engine::UiText* t = energyText.get())
        t->SetText(std::to_string(energy) + "/" + std::to_string(maxEnergy));
}

void SpendClockEnergy::SpendEnergy() {
    if (energy < EnergyController::kRunCost) {
        engine::Debug::Log("energy less than 0");
        return;
    }
    // From a full meter the refill clock starts with this spend; otherwise it keeps running.
    if (energy >= maxEnergy) energySpendDateTime = DateTime::Now();
    const int from = energy;
    energy -= EnergyController::kRunCost;
    // Saved before the count-down starts, so the stored value does not depend on the animation
    // finishing.
    SaveData();
    StartRoutine(SpendDisplay(from));
}

// Animates only the text, since energy is already reduced. From 5 with a cost of 5 it shows 4, 3,
// 2, 1, 0, one per step. While displaying_ is set, RefillEveryFrame leaves the text alone; the
// last UpdateText shows the real value, including points refilled meanwhile.
engine::Routine SpendClockEnergy::SpendDisplay(int from) {
    displaying_ = true;
    int shown = from;
    while (shown > 0 && shown > from - EnergyController::kRunCost) {
        --shown;
        if (engine::UiText* t = energyText.get())
            t->SetText(std::to_string(shown) + "/" + std::to_string(maxEnergy));
        co_await WaitSeconds(EnergyController::kSpendStep);
    }
    displaying_ = false;
    UpdateText();
}

void SpendClockEnergy::SaveData() {
    DataGame::EnergyData(energy);
    DataGame::EnergySpendDateTimeData(energySpendDateTime.ToText());
}
