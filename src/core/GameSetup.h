#pragma once
// What the program adds to the engine's command line and start-up: the game's own flags, its scenes,
// and the closing line of a headless run.
#include <string>

#include "platform/App.h"
#include "platform/services/LocalAdPlayer.h"

namespace CLI {
class App;
}

#include <string>

struct GameFlags {
    bool inspect = false;  // print the data folder's preferences and save files as JSON, then exit
    bool dev = false;      // show the developer strip in the menu
    std::string showAd;    // "interstitial" or "rewarded": show one advert as soon as it is loaded
    bool checkContent = false;  // load every data file, template and map, report, exit
    bool autoplay = false;      // a bot plays through the player's inputs
    int autoplayWaves = 0;      // with autoplay: end after this many completed waves (0: no limit)
    std::string autoplayStart;  // with autoplay: the menu button that starts a run instead of Play
    int autoplayPauseAt = 0;    // with autoplay: hands off from this frame in a run, pausing a fight (0: never)
    bool tracePlayer = false;   // log the character's position four times a second
};

void AddGameFlags(CLI::App& cli, GameFlags& flags);
// Empty when the flags fit together, else the reason.
std::string CheckGameFlags(const GameFlags& flags, const engine::AppOptions& options);
// Ads in headless runs load at once so repeatable runs do not depend on timing.
engine::LocalAdSettings ServiceSettingsFor(const engine::AppOptions& options, const GameFlags& flags);
// Registers the scenes and loads the first one (--scene or the start scene). Empty on success, else an
// error line; "unknown scene ..." for a bad --scene.
std::string SetUpGame(engine::App& app, const engine::AppOptions& options, const GameFlags& flags);
// After the loop: the exit code of the run.
int FinishGame(engine::App& app, const GameFlags& flags, int code);
