#pragma once
// What the --autoplay bot does in the menu between runs, the way a player would: close the shard notice,
// claim every claimable mission, buy one stat upgrade when it can pay for one, combine the shards that are
// enough for an item, equip the best gun and armour it owns, and then leave the Play button to the bot.
//
// It only chooses which button to tap next; the bot taps it with a finger on the screen. It looks at the
// screen (which panels are open, which buttons are there) and at the stored balances a player sees on the
// counters. A button is offered only once it is on screen and has stopped moving, since the panels slide
// in before they can be used. Every errand has a budget of taps per visit, so a button that does not
// answer cannot hold the bot in the menu for ever.
#include <string>

#include "platform/Math.h"

namespace engine {
class Button;
class Entity;
}  // namespace engine
class MenuController;

class MenuErrands {
public:
    // A new menu visit: forget the last plan and take the stored state as the starting point.
    void Begin();
    // The next button to tap, or nullptr while waiting for the screen to settle or when all is done.
    engine::Button* Next(MenuController& menu);
    // Nothing left to do this visit: no errand wanted and no panel open.
    bool done() const { return done_; }
    // The bot tapped the button last returned by Next().
    void Tapped();
    // Adds the claims, upgrades and combines the stored data shows since the last call.
    void Observe(int& missionsClaimed, int& upgrades, int& crafted);

    // A button's centre on screen (y up), and whether it is inside the screen.
    static bool OnScreen(const engine::Button& b, engine::Vector2* centre = nullptr);
    // The entity's button when it is shown, enabled and interactable; else nullptr.
    static engine::Button* Tappable(engine::Entity* e);

private:
    enum class Errand { None, Notice, Missions, Upgrade, Items };
    // What a tap on the offered button settles: a bought pick, a pressed EQUIP.
    enum class Role { Plain, Buy, Equip };

    Errand current_ = Errand::None;
    engine::Button* pending_ = nullptr;  // returned by Next, not yet tapped
    Role pendingRole_ = Role::Plain;
    engine::Vector2 lastCentre_{-1, -1};
    int stillFrames_ = 0;
    int waitFrames_ = 0;
    int taps_[5] = {};
    bool boughtUpgrade_ = false;
    bool done_ = false;
    int equipTarget_ = -1;  // the item whose detail view the bot opened, -1 none
    bool equipArmour_ = false;

    // Stored state at the last Observe().
    int received_ = 0;
    int upgradeLevels_ = 0;
    int craftedItems_ = 0;

    engine::Button* Offer(engine::Button* b, Role role = Role::Plain);
    engine::Button* Missions(MenuController& menu, bool& busy);
    engine::Button* Upgrade(MenuController& menu, bool& busy);
    engine::Button* Items(MenuController& menu, bool& busy);
    bool Budget(Errand e) const;

    static int CountReceived();
    static int CountUpgradeLevels();
    static int CountCrafted();
};
