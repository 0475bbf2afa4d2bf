#pragma once
// The --autoplay bot: plays the game through a player's inputs. In the run it steers with RunPilot; on
// screens and panels it taps buttons with a finger on the screen, choosing by the button's name from a
// priority list (the perk roll's spin and cards, gifts, revive, the completion panel's close, the menu's
// play). It counts what happened for the closing summary line and ends the program once the asked number
// of waves is complete. Lives on a surviving entity, made by the game's start-up.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "run/bot/RunPilot.h"

namespace engine {
class Button;
}

class AutoPlayer : public engine::Component {
public:
    static AutoPlayer* Instance;

    int wavesToPlay = 0;  // 0: keep playing until the frame limit

    // Counters of the summary line.
    int mapsWon = 0;
    int deaths = 0;
    int wavesDone = 0;
    int missionsClaimed = 0;
    int upgrades = 0;
    int crafted = 0;

    // Buttons the bot presses when they are on screen, most important first. Names are entity names.
    std::vector<std::string> tapOrder;

    // "run summary: frames=F sim_s=S maps_won=M deaths=D wave=W level=L coins=C"
    std::string SummaryLine() const;
    // The line as it stood when the bot was last alive (the program's scenes end before its exit).
    static std::string LastSummary();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    RunPilot pilot_;
    engine::EntityRef lastMap_;
    int lastState_ = 0;
    bool mapWasCleared_ = false;
    bool hadMap_ = false;
    float tapCooldown_ = 0;
    int fingerDown_ = 0;  // frames the finger has been down on tapAt_
    engine::Vector2 tapAt_;
    bool finishing_ = false;
    int startWave_ = -1;   // the stored wave when the bot started
    float quitIn_ = -1;    // real seconds left before the program ends, once the waves are done

    static inline std::string lastSummary_;
    engine::Button* NextButton() const;
    void BeginTap(engine::Vector2 screen);
    void TrackRun();
};
