#pragma once
// Steers the character through a run map with the inputs a player has: the "Horizontal" axis the
// on-screen joystick feeds and the "Jump" button. It fights (stays where the character's own aim sees an
// enemy, backs off when one comes close), walks to enemies it cannot see, and heads for the gate once the
// map is cleared, planning over MapNavigator's surface graph. Rebuilds its graph when a new map appears.
#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Math.h"
#include "app/autoplay/MapNavigator.h"

class MapDetail;

class RunPilot {
public:
    // One physics step of steering; call from a fixed update while a run scene is up.
    void Step(float dt);
    // Lets go of the joystick and the jump button.
    void Release();

    // What the pilot is after this step, for the log and tests.
    engine::Vector2 goal() const { return goal_; }
    const std::vector<int>& path() const { return path_; }
    MapNavigator& navigator() { return nav_; }

private:
    MapNavigator nav_;
    engine::EntityRef map_;           // the map the graph was built for
    std::vector<int> path_;
    size_t next_ = 0;                 // index in path_ of the node being reached
    engine::Vector2 goal_;
    std::string goalName_;  // what the goal is, for the log
    int goalNode_ = -1;
    float replanIn_ = 0;
    float jumpHeld_ = 0;
    float sinceProgress_ = 0;
    float bestDistance_ = 0;
    bool wasGrounded_ = true;
    float axis_ = 0;
    bool builtCleared_ = false;
    bool runningUp_ = false;
    int lastEnemies_ = -1;
    engine::Vector2 lastGoal_;
    float sameGoalFor_ = 0;
    float wanderFor_ = 0;
    engine::Vector2 wanderGoal_;
    int jumpFrom_ = -1, jumpTo_ = -1;  // the graph jump under way
    float jumpPressedFor_ = 0;
    bool jumpAirborne_ = false;
    float jumpLanded_ = 0;

    bool EnsureGraph();
    void ChooseGoal();
    void Replan(engine::Vector2 feet);
    void Press(float axis, bool jump, float dt);
};
