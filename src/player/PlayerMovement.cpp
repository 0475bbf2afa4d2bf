/*
 * Turns input into velocity in two stages: Update samples the axes into moveDirection, then
 * FixedUpdate hands it to Move and applies thrust and drag to the PlayerVelocity that body()
 * finds. Jump keeps its counters on Player, and the ground or air multiplier follows Player's
 * grounded flag, while footsteps and the jump button use the feet circle tested here. Clearing
 * isMoveable stops input, steering and the jump button, but thrust and drag go on.
 */
#include "player/PlayerMovement.h"

#include <string>

#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/NumberText.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Joystick.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"
#include "services/AudioManager.h"

using engine::Vector2;
using Observer::Callback;
using Observer::EventDispatcherExtension;

PlayerMovement* PlayerMovement::Instance = nullptr;

void PlayerMovement::Awake() {
    if (!Instance) Instance = this;
    EventDispatcherExtension::RegisterListener(this, EventID::UpgradeJumpPercent,
                                               Callback(this, &PlayerMovement::UpgradeJumpPercent));
    // Percent upgrades compound on the current value: two of 0.1 take a moveSpeed of 10 to 11 and
    // then to 12.1.
    EventDispatcherExtension::RegisterListener(this, EventID::UpgradeMoveSpeedPercent,
                                               Callback(this, &PlayerMovement::UpgradeMoveSpeedPercent));
    EventDispatcherExtension::RegisterListener(this, EventID::Unmoveable,
                                               Callback(this, &PlayerMovement::StopMoveable));
    EventDispatcherExtension::RegisterListener(this, EventID::Moveable,
                                               Callback(this, &PlayerMovement::CanMove));
}

void PlayerMovement::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerMovement::Start() {
    if (scene()) variableJoystick = scene()->FindObjectOfType<engine::Joystick>();
    isMoveable = true;
}

PlayerVelocity* PlayerMovement::body() const {
    if (player && player->body) return player->body;
    return entity()->GetComponent<PlayerVelocity>();
}

void PlayerMovement::Update() {
    if (isMoveable) {
        hAxis = engine::Input::GetAxis("Horizontal");
        verticalJoyValue = engine::Input::GetAxis("Vertical");
        moveDirection = {hAxis, 0};
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Jump(false, 1);
        JetpackTouchCheck();
    }
    GameManager* gm = GameManager::Instance;
    if (gm && gm->gameState == GameState::Win) {
        if (engine::Entity* aim = lastTargetAim.get()) {
            float z = aim->transform().localPosition().z;
            if (hAxis > 0 || hAxisKeyboard > 0)
                aim->transform().SetLocalPosition({50, 0.1f, z});
            else if (hAxis < 0 || hAxisKeyboard < 0)
                aim->transform().SetLocalPosition({-50, 0.1f, z});
        }
    }
    // hAxis keeps its last value while movement is off, hence the isMoveable test.
    if (hAxis != 0 && isGrounded && engine::Time::time > nextRate && isMoveable) {
        nextRate = engine::Time::time + spawnRate;
        if (AudioManager::Instance) AudioManager::Instance->PlayFootStepSound();
    }
}

void PlayerMovement::JetpackTouchCheck() {
    if (!player || !player->isJetpack) return;
    if (engine::Input::touchCount() <= 0) return;
    const engine::Touch& t = engine::Input::GetTouch(0);
    // isPress is sampled only as the first touch begins; a change during the same touch leaves the
    // engine as it is.
    if (t.phase == engine::TouchPhase::Began) engineIsOn = isPress;
    if (t.phase == engine::TouchPhase::Ended) engineIsOn = false;
}

void PlayerMovement::FixedUpdate() {
    PlayerVelocity* vel = body();
    if (isMoveable) {
        Move(moveDirection);
        if (engine::Entity* feet = feetPos.get()) {
            engine::Vector3 f = feet->transform().position();
            isGrounded = engine::Physics2D::OverlapCircle({f.x, f.y}, checkRadius, whatisGround) != nullptr;
            isGroundedEffector =
                engine::Physics2D::OverlapCircle({f.x, f.y}, checkRadius, GroundEffector) != nullptr;
        }
        lastJump += engine::Time::fixedDeltaTime;
        if (engine::Input::GetButtonDown("Jump")) {
            if (isGrounded) {
                Jump(false, 1);
                lastJump = 0;
            } else {
                // With jumpRate 0.2, an airborne press at lastJump 0.15 leaves 0.05 and is
                // refused. Getting past this only reaches Jump, which can still refuse when no
                // jumps are left.
                float left = jumpRate - lastJump;
                if (left <= 0) {
                    Jump(false, 1);
                    lastJump = 0;
                }
                engine::Debug::Log("jump rate " + engine::ShortestText(left));
            }
        }
    }
    if (!vel) return;
    if (engineIsOn) vel->velocity += Vector2{0, 1} * (0.2f * 0.01f * upForceJetpack);
    float scale = engine::Time::timeScale;
    // With extraDrag 100 and time scale 1, a step takes 10% of the velocity at multiplier 1 and 3%
    // at an airControl of 0.3.
    vel->velocity -= vel->velocity * (scale * 0.01f * 0.1f * extraDrag * multiplier);
    vel->angularVelocity += multiplier * extraAngularDrag * (vel->angularVelocity * scale * -0.01f * 0.1f);
}

void PlayerMovement::UpdateMultiplier() {
    multiplier = (player && player->isGrounded) ? 1.0f : airControl;
}

void PlayerMovement::Move(Vector2 direction) {
    UpdateMultiplier();
    PlayerVelocity* vel = body();
    if (!vel) return;
    float y = engine::Mathf::Clamp(direction.y, -1.0f, 0.0f);
    float scale = engine::Time::timeScale;
    // Divided by the time scale so that running keeps its pace while the time-stop perk slows the game.
    float inv = scale > 0 ? 1.0f / scale : 0.0f;
    // A moveSpeed of 10 at multiplier 1 and full input adds 0.002 a step at time scale 1 and 0.004
    // at 0.5; at 0 it adds nothing.
    vel->velocity += Vector2{direction.x, 2 * y} * (inv * moveSpeed * 0.01f * multiplier * 0.02f);
}

void PlayerMovement::Jump(bool forceJump, float mult) {
    if (!player) return;
    Player& p = *player;
    // A forced jump skips both limits. Otherwise a request right behind an accepted one is
    // dropped, and with no jumps left only a wall grab at most 0.05 old lets it through.
    if (!forceJump) {
        if (p.sinceJump < 0.1f) return;
        if (p.currentJumps <= 0 && p.sinceWallGrab > 0.05f) return;
    }
    if (JumpAction) JumpAction();
    Vector2 direction{0, 1};
    bool wallJump = p.sinceWallGrab < 0.1f && !p.isGrounded;
    if (wallJump) {
        // Off a wall with normal (1, 0) this gives (0.4, 0.8), up and away. The count is refilled
        // before the subtraction below, so a wall jump leaves jumps - 1.
        direction = Vector2{0, 1} * 0.8f + p.wallNormal * 0.4f;
        p.currentJumps = p.jumps;
    }
    PlayerVelocity* vel = body();
    // A fall is cancelled first; otherwise falling at 6 would take 6 off the jump's upward speed.
    if (vel && vel->velocity.y < 0) vel->velocity.y = 0;
    p.sinceGrounded = 0;
    p.sinceJump = 0;
    p.isGrounded = false;
    p.isWallGrab = false;
    p.currentJumps -= 1;
    if (!vel) return;
    vel->velocity += direction * (mult * 0.01f * upForce);
    if (!wallJump) vel->velocity.x += mult * sideForce * 0.01f * vel->velocity.x;
}
