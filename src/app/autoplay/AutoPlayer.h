#pragma once
// The --autoplay bot: plays the game through a player's inputs. In the run it steers with RunPilot; on
// the run's screens and panels it taps buttons with a finger on the screen, choosing by the button's name
// from a priority list (the perk roll's cards, gifts, revive, the completion panel's close). In the menu
// it runs its errands (MenuErrands: missions, an upgrade, shards, the best items) and then presses Play.
// It counts what happened for the closing summary line. Once the asked number of waves is complete it
// goes back to the menu, runs its errands there once more and ends the program instead of pressing Play.
// Lives on a surviving entity, made by the game's start-up.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "app/autoplay/MenuErrands.h"
#include "app/autoplay/RunPilot.h"

namespace engine {
class Button;
}

class AutoPlayer : public engine::Component {
public:
    static AutoPlayer* Instance;

    int wavesToPlay = 0;      // 0: keep playing until the frame limit
    std::string startButton;  // the menu button that starts a run; empty: Play
    int pauseAtFrame = 0;     // from this frame on, once in a run: pause a fight and tap nothing more (0: never)

    // Counters of the summary line.
    int mapsWon = 0;
    int deaths = 0;
    int wavesDone = 0;
    int missionsClaimed = 0;
    int upgrades = 0;
    int crafted = 0;
    int revives = 0;
    float energyWaitSeconds = 0;  // menu seconds spent waiting for a run's energy
    // Taps meant for a button that the run's joystick or jump button took instead (the button's panel went
    // away under the finger): they steer the fight, so the bot's play would hang on the controls' layout.
    int strayTaps = 0;

    // What each wave took, by the wave a run was started on (index 0: wave 1).
    struct WaveFigures {
        int runs = 0;
        int deaths = 0;
        int revives = 0;
        float seconds = 0;  // unscaled seconds in its runs, perk rolls and panels included
        bool done = false;
    };
    std::vector<WaveFigures> perWave;

    // Buttons the bot presses when they are on screen, most important first. Names are entity names.
    std::vector<std::string> tapOrder;

    // "run summary: frames=F sim_s=S maps_won=M deaths=D wave=W level=L coins=C missions_claimed=K
    // upgrades=U crafted=C revives=R energy_wait_s=E stray_taps=T" and, per wave played, " wN=runs:R,deaths:D,
    // revives:V,s:S,done:0|1"
    std::string SummaryLine() const;
    // The line as it stood when the bot was last alive (the program's scenes end before its exit).
    static std::string LastSummary();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    RunPilot pilot_;
    MenuErrands errands_;
    bool inMenu_ = false;
    bool runLogged_ = false;
    float runTime_ = 0;  // run seconds since the menu was left
    engine::EntityRef lastMap_;
    int lastState_ = 0;
    bool mapWasCleared_ = false;
    bool hadMap_ = false;
    float tapCooldown_ = 0;
    int fingerDown_ = 0;
    bool menuTap_ = false;
    bool startMissingLogged_ = false;
    bool menuLogged_ = false;
    bool pausedForGood_ = false;  // the counters of this menu visit are in the log  // frames the finger has been down on tapAt_
    engine::Vector2 tapAt_;
    std::string tapMeant_;  // the button the finger is down for
    bool finishing_ = false;
    bool waveCounted_ = false;  // this run's completion panel has been counted
    bool wavesComplete_ = false;
    int runWave_ = -1;         // the stored wave when this run left the menu
    bool waitingForEnergy_ = false;

    WaveFigures& RunWave();

    static inline std::string lastSummary_;
    engine::Button* NextButton() const;
    engine::Button* FindButtonNamed(const std::string& name) const;
    void BeginTap(engine::Vector2 screen, const std::string& meant = {});
    // After a tap's press has been handed out: whether a heads-up control took it.
    void CheckStrayTap();
    void TrackRun();
    void TapInMenu();
    void LogRunStart();
    void Quit();
};
