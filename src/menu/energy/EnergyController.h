#pragma once
// The menu's energy meter: at most `maxEnergy` points, one run costs kRunCost, one point comes back per
// `restoreDuration` seconds of real time. The stored value ("energy") and the two clock times carry the
// meter between launches.
//
// The stored value is the truth: every refilled point is written at once, and a spend is written when
// its count-down ends (or when the menu goes, whichever is first). Whoever else changes the stored
// value posts UpdateEnergyTxt. Points earned while the game was
// away are credited the first time the meter runs again, one per period that passed.
#include <string>

#include "menu/energy/DateTime.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class UiText;
}

class EnergyController : public engine::Component {
public:
    static constexpr int kRunCost = 5;
    static constexpr float kSpendStep = 0.1f;  // the meter counts a spend down one point per step

    engine::ComponentRef<engine::UiText> energyText;
    engine::ComponentRef<engine::UiText> timerEnergy;
    int maxEnergy = 25;
    int currentEnergy = 0;
    int restoreDuration = 30;
    DateTime nextEnergyTime;
    DateTime lastEnergyTime;
    bool isRestoring = false;

    void SpendEnergy();
    void Load();
    void Save();
    void UpdateEnergy();
    void UpdateEnergyTimer();
    static DateTime AddDuration(DateTime at, int seconds) { return at.AddSeconds(seconds); }
    // Empty text reads as now; an unreadable one is a data error: logged, and read as now so the meter
    // still works.
    static DateTime StringToDate(const std::string& text);

    // The Play button's check: with enough stored energy posts SpendEnergy and returns true; otherwise
    // shows why and when the next point comes, and returns false.
    bool TryStartRun();
    // "MM:S" of the time until the next point (the countdown's form).
    std::string CountdownText() const;
    bool spending() const { return spending_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine RestoreRoutine();
    engine::Routine SpendDisplay();
    void StartRestoring();
    // Adds the points whose due time has passed; true when any was added.
    bool CatchUp();
    void OnStoredEnergyChanged();

    engine::RoutineHandle restoreRoutine_;
    engine::RoutineHandle spendRoutine_;
    bool spending_ = false;
    int spendFrom_ = 0;      // the stored value the running spend started from
    // The stored value as last read or written; others post UpdateEnergyTxt after changing it, so the
    // refill check need not read the store every frame.
    int stored_ = 0;
    bool loaded_ = false;
    bool overdueLogged_ = false;
};
