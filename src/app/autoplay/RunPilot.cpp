#include "app/autoplay/RunPilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/Player.h"
#include "player/PlayerAttack.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"
#include "run/GameController.h"
#include "run/MapDetail.h"
#include "core/MapLayers.h"
#include "run/WinOpen.h"

using engine::Vector2;

namespace {
constexpr float kReplanEvery = 0.5f;
constexpr float kArrive = 0.3f;       // close enough to a waypoint's x
constexpr float kTooClose = 2.2f;     // back off from an enemy nearer than this
constexpr float kStuckAfter = 1.2f;   // seconds without getting closer before a jump to get loose
constexpr float kJumpHold = 0.12f;
constexpr float kWanderAfter = 12.0f;  // seconds on one goal with nothing changing
constexpr float kWanderFor = 4.0f;

Vector2 Feet() {
    engine::Vector3 p = Player::Instance->transform()->position();
    return {p.x, p.y - 0.5f};
}

bool Grounded() {
    Player* p = Player::Instance;
    return p->isGrounded || (p->movement && p->movement->isGrounded);
}

engine::Entity* NearestEnemy(Vector2 from) {
    GameController* gc = GameController::Instance;
    if (!gc) return nullptr;
    engine::Entity* best = nullptr;
    float bestD = 1e9f;
    for (const engine::EntityRef& r : gc->run().targetEnemies) {
        engine::Entity* e = r.get();
        if (!e || !e->activeInHierarchy() || !e->CompareTag("Enemy")) continue;
        engine::Vector3 p = e->transform().position();
        float d = Vector2::Distance(from, {p.x, p.y});
        if (d < bestD) {
            bestD = d;
            best = e;
        }
    }
    return best;
}
}  // namespace

void RunPilot::Release() {
    engine::Input::SetVirtualAxis("Horizontal", 0);
    engine::Input::SetVirtualButton("Jump", false);
    axis_ = 0;
    jumpHeld_ = 0;
}

bool RunPilot::EnsureGraph() {
    engine::Scene* scene = engine::SceneManager::Get().GetActiveScene();
    MapDetail* detail = scene ? scene->FindObjectOfType<MapDetail>() : nullptr;
    if (!detail) return false;
    GameManager* hub = GameManager::Instance;
    // The gate's barrier stands until a second after the map is cleared: plan again once it is gone.
    bool cleared = hub && hub->gameState == GameState::Win && !scene->FindObjectOfType<WinOpen>();
    if (map_.get() == detail->entity() && cleared == builtCleared_) return nav_.nodeCount() > 0;
    map_ = detail->entity()->ref();
    builtCleared_ = cleared;
    engine::Rect area(-16, -9, 32, 18);
    // The camera bounds are an edge chain kept out of the physics: read its corners.
    if (auto* edge = dynamic_cast<engine::EdgeCollider2D*>(detail->confiner); edge && edge->points().size() >= 2) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vector2 p : edge->points()) {
            engine::Vector3 w = edge->transform()->TransformPoint({p.x, p.y, 0});
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
        if (hi.x - lo.x > 1 && hi.y - lo.y > 1) area = engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    nav_.Build(area, 1 << MapLayers::kGround);
    jumpFrom_ = jumpTo_ = -1;
    path_.clear();
    goalNode_ = -1;
    replanIn_ = 0;
    return nav_.nodeCount() > 0;
}

void RunPilot::ChooseGoal() {
    Vector2 feet = Feet();
    goalName_ = "gate";
    GameManager* hub = GameManager::Instance;
    bool cleared = hub && hub->gameState == GameState::Win;
    engine::Scene* scene = engine::SceneManager::Get().GetActiveScene();
    if (!cleared) {
        // An angel map is cleared from the first frame; before that the goal is the nearest enemy.
        if (engine::Entity* e = NearestEnemy(feet)) {
            engine::Vector3 p = e->transform().position();
            goal_ = {p.x, p.y};
            goalName_ = e->transform().parent() ? e->transform().parent()->entity()->name() : e->name();
            return;
        }
    }
    if (scene) {
        if (engine::Entity* angel = scene->FindWithTag("Angel"); angel && angel->activeInHierarchy()) {
            engine::Vector3 p = angel->transform().position();
            goal_ = {p.x, p.y};
            goalName_ = "angel";
            return;
        }
    }
    if (MapDetail* d = scene ? scene->FindObjectOfType<MapDetail>() : nullptr) goal_ = {d->winGatePos.x, d->winGatePos.y};
}

void RunPilot::Replan(Vector2 feet) {
    int from = nav_.NodeUnder(feet);
    int to = nav_.NodeUnder(goal_);
    goalNode_ = to;
    if (!nav_.Path(from, to, path_)) {
        // Out of reach (a flyer high up): get as close as the graph allows under it.
        to = nav_.NodeNear(goal_);
        if (!nav_.Path(from, to, path_)) path_.clear();
    }
    next_ = path_.size() > 1 ? 1 : 0;
}

void RunPilot::Press(float axis, bool jump, float dt) {
    axis_ = axis;
    engine::Input::SetVirtualAxis("Horizontal", axis);
    if (jump && jumpHeld_ <= 0) jumpHeld_ = kJumpHold;
    engine::Input::SetVirtualButton("Jump", jumpHeld_ > 0);
    if (jumpHeld_ > 0) jumpHeld_ -= dt;
}

void RunPilot::Step(float dt) {
    Player* player = Player::Instance;
    GameManager* hub = GameManager::Instance;
    if (!player || !hub || !EnsureGraph() ||
        (hub->gameState != GameState::Playing && hub->gameState != GameState::Win)) {
        Release();
        return;
    }
    Vector2 feet = Feet();
    bool grounded = Grounded();
    ChooseGoal();

    // Long without a kill or a step closer: wander to a random standing place for a while, which
    // shakes loose a jump the planner keeps missing and opens other lines of fire.
    GameController* gc = GameController::Instance;
    int enemies = gc ? gc->run().enemiesAmount : 0;
    if (enemies != lastEnemies_ || Vector2::Distance(goal_, lastGoal_) > 2.0f) {
        lastEnemies_ = enemies;
        lastGoal_ = goal_;
        sameGoalFor_ = 0;
    }
    sameGoalFor_ += dt;
    if (wanderFor_ > 0) {
        wanderFor_ -= dt;
        goal_ = wanderGoal_;
    } else if (sameGoalFor_ > kWanderAfter && nav_.nodeCount() > 0) {
        wanderGoal_ = nav_.node(engine::Random::Range(0, nav_.nodeCount())).point;
        engine::Debug::Log(fmt::format("autoplay: no change for {:.0f} s on goal {} ({:.1f}, {:.1f}) from ({:.1f}, "
                                       "{:.1f}), {} enemies left, game state {}; wandering to ({:.1f}, {:.1f})",
                                       kWanderAfter, goalName_, goal_.x, goal_.y, feet.x, feet.y, enemies,
                                       static_cast<int>(hub->gameState), wanderGoal_.x, wanderGoal_.y));
        wanderFor_ = kWanderFor;
        sameGoalFor_ = 0;
        goal_ = wanderGoal_;
    }

    // Fighting: the character aims and fires by itself, so holding a spot it can see from is enough.
    bool fighting = hub->gameState == GameState::Playing && wanderFor_ <= 0;
    if (fighting && player->attack) {
        if (engine::Entity* target = player->attack->targetToAim.get(); target && target->CompareTag("Enemy")) {
            engine::Vector3 tp = target->transform().position();
            Vector2 body{feet.x, feet.y + 0.5f};
            Vector2 d = Vector2{tp.x, tp.y} - body;
            // The aim falls back to a target behind a wall; only a clear line is worth holding still for.
            engine::RaycastHit2D wall =
                engine::Physics2D::Raycast(body, d.normalized(), d.magnitude(), 1 << MapLayers::kGround);
            bool clear = !wall || !wall.entity || wall.entity->CompareTag("Platform");
            if (clear && d.magnitude() < 9) {
                float away = d.magnitude() < kTooClose ? (d.x > 0 ? -1.0f : 1.0f) : 0.0f;
                // Jump over a walker that has closed in; otherwise stand and shoot.
                bool hop = d.magnitude() < kTooClose * 0.7f && grounded;
                Press(away, hop, dt);
                sinceProgress_ = 0;
                return;
            }
        }
    }

    // A graph jump that came down short, on a lower surface than meant: plan round it. Judged once the
    // feet have stood still on something for a moment (a body going up through a one-way platform
    // touches it on the way).
    if (jumpTo_ >= 0) {
        if (!grounded) {
            jumpAirborne_ = true;
            jumpLanded_ = 0;
        } else if (!jumpAirborne_) {
            if ((jumpPressedFor_ += dt) > 0.4f) jumpFrom_ = jumpTo_ = -1;  // it never left the ground
        } else if ((jumpLanded_ += dt) >= 0.25f) {
            const int landed = nav_.NodeUnder(feet);
            const Vector2 meant = nav_.node(jumpTo_).point;
            if (landed >= 0 && nav_.node(landed).point.y < meant.y - 0.6f) {
                nav_.MarkFailed(jumpFrom_, jumpTo_);
                engine::Debug::Log(fmt::format("autoplay: the jump from ({:.1f}, {:.1f}) to ({:.1f}, {:.1f}) came down at "
                                               "({:.1f}, {:.1f}); {} failed so far",
                                               nav_.node(jumpFrom_).point.x, nav_.node(jumpFrom_).point.y, meant.x,
                                               meant.y, feet.x, feet.y, nav_.Failures(jumpFrom_, jumpTo_)));
            }
            jumpFrom_ = jumpTo_ = -1;
        }
    }

    replanIn_ -= dt;
    int goalNow = nav_.NodeUnder(goal_);
    if (path_.empty() || replanIn_ <= 0 || goalNow != goalNode_ || (grounded && !wasGrounded_)) {
        if (goalNow != goalNode_) {
            bestDistance_ = Vector2::Distance(feet, goal_);
            sinceProgress_ = 0;
        }
        Replan(feet);
        replanIn_ = kReplanEvery;
    }
    wasGrounded_ = grounded;

    bool jump = false;
    float dir = 0;
    if (path_.size() < 2 || next_ >= path_.size()) {
        // On the goal's surface (or lost): walk straight at it.
        float dx = goal_.x - feet.x;
        dir = std::fabs(dx) > kArrive ? (dx > 0 ? 1.0f : -1.0f) : 0.0f;
    } else {
        int from = path_[next_ - 1];
        int to = path_[next_];
        Vector2 a = nav_.node(from).point;
        Vector2 b = nav_.node(to).point;
        MapNavigator::Link link = nav_.LinkBetween(from, to);
        dir = b.x > feet.x ? 1.0f : -1.0f;
        if (link == MapNavigator::Link::Jump && grounded) {
            // The air gives a third of the ground's control, so a long jump needs a run-up: back off
            // from the take-off point, then run through it and jump there.
            float towards = b.x > a.x ? 1.0f : -1.0f;
            float speed = player->body ? player->body->velocity.x * towards : 0;
            bool longJump = std::fabs(b.x - a.x) > 1.0f;
            if (longJump && speed < 3.0f && !runningUp_) runningUp_ = true;
            if (runningUp_) {
                dir = -towards;
                float back = (feet.x - a.x) * -towards;
                if (back > 1.5f || (speed < -2.0f && back > 0.8f)) runningUp_ = false;
                if (sinceProgress_ > 0.6f) runningUp_ = false;  // a wall behind: go with what we have
            } else if (std::fabs(feet.x - a.x) <= kArrive * 1.5f) {
                jump = !longJump || speed >= 3.0f;
                dir = towards;
                if (jump) {
                    jumpFrom_ = from;
                    jumpTo_ = to;
                    jumpPressedFor_ = 0;
                    jumpAirborne_ = false;
                }
            } else {
                dir = a.x > feet.x ? 1.0f : -1.0f;
            }
        } else {
            runningUp_ = false;
        }
        if (std::fabs(b.x - feet.x) < kArrive && std::fabs(b.y - feet.y) < 0.6f && grounded) {
            ++next_;
            dir = 0;
        }
    }

    // Stuck against something the graph missed, or under a goal it cannot see a way to: hop and plan
    // again.
    float dist = Vector2::Distance(feet, goal_);
    if (dist < bestDistance_ - 0.2f) {
        bestDistance_ = dist;
        sinceProgress_ = 0;
    } else if (dist > 1.0f) {
        sinceProgress_ += dt;
    }
    if (sinceProgress_ > kStuckAfter && grounded) {
        jump = true;
        sinceProgress_ = 0;
        replanIn_ = 0;
    }
    Press(dir, jump, dt);
}
