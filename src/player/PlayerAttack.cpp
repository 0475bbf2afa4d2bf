/*
 * Aims the held weapon and decides which shot emitters are active and which bullet they fire.
 * Update picks a target from the run's enemy list, and FixedUpdate turns the aim root towards it
 * and swaps the grip when the target changes sides. Start applies the bullet type and launches a
 * delayed routine that switches the emitters on from the player's perk flags. The same set-up
 * methods listen on the event bus, so perks gained later can apply them again.
 */
#include "player/PlayerAttack.h"

#include <cmath>
#include <string>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Tuning.h"
#include "platform/Debug.h"
#include "platform/input/Input.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/Player.h"
#include "player/Weapon.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerBackShot.h"
#include "player/emitters/PlayerNormalShot.h"
#include "player/emitters/VerticalShotBullet.h"
#include "core/RunContext.h"

using engine::Vector2;
using engine::Vector3;

PlayerAttack* PlayerAttack::Instance = nullptr;

PlayerAttack::~PlayerAttack() {
    // A duplicate that is destroyed leaves the pointer of the first one alone.
    if (Instance == this) Instance = nullptr;
}

void PlayerAttack::Awake() {
    if (!Instance) Instance = this;
    gameManager = GameManager::Instance;
    if (gameManager) {
        if (!playerDataC) playerDataC = gameManager->playerData;
        // Carries the bounce perk into the shared setting before Start reads it in
        // SetupBulletType.
        if (gameManager->playerInfo && gameManager->playerInfo->isBouncyWalls)
            gameManager->bulletTypes = BulletType::Bounce;
    }
    if (playerDataC) ListPlayerInfosC = playerDataC->playerInfos;
    if (!player) player = Player::Instance;
}

void PlayerAttack::Start() {
    HoldWeaponRight();
    run = RunContext::Find(scene());
    if (!player) player = Player::Instance;
    SetupBulletType();
    // The handle is kept so that StopShoot can cancel a start that is still waiting.
    startShoott = StartRoutine(StartShoot());
    if (run && lastTargetAim) run->targetEnemies.push_back(lastTargetAim);

    using Observer::Callback;
    using Observer::EventDispatcherExtension;
    EventDispatcherExtension::RegisterListener(this, EventID::SetUpBigAttackSpeedPlayer,
                                               Callback(this, &PlayerAttack::SetUpBigAttackSpeed));
    EventDispatcherExtension::RegisterListener(this, EventID::SetUpSmallAttackSpeedPlayer,
                                               Callback(this, &PlayerAttack::SetUpSmallAttackSpeed));
    EventDispatcherExtension::RegisterListener(this, EventID::SetUpTypeShoot,
                                               Callback(this, &PlayerAttack::SetUpTypeShot));
    EventDispatcherExtension::RegisterListener(this, EventID::SetUpBulletType,
                                               Callback(this, &PlayerAttack::SetupBulletType));
    EventDispatcherExtension::RegisterListener(this, EventID::PlaySubBulletFx,
                                               Callback(this, &PlayerAttack::PlaySubBulletFx));

    int gunId = DataGame::GunIdData();
    if (subBulletTrf) {
        // The effect is chosen by gun id: gun 2 loads the name ending in Glow2.
        subFxBullet = engine::Instantiate("FxCharacterBullet/Glow" + std::to_string(gunId), Vector3{},
                                          engine::Quaternion{}, subBulletTrf);
        if (subFxBullet) {
            // Centred on its holder, so moving the holder below takes the effect along with it.
            subFxBullet->transform().SetLocalPosition(Vector3(0, 0, 0));
            subBulletP = subFxBullet->GetComponentInChildren<engine::ParticleSystem>(true);
        }
        // The longer guns carry their muzzle further out.
        if (gunId != 0) subBulletTrf->SetLocalPosition(Vector3(2, 0.1f, 0));
    }
}

void PlayerAttack::SetUpBigAttackSpeed() {
    const float share = Tuning::Perks().bigAttackSpeed;
    ReduceSharedAttackDelay(share);
    // Takes a share of what is left, so repeated upgrades shrink the delay ever more slowly: with
    // a share of 0.2, a delay of 1 becomes 0.8 and then 0.64.
    delayShotTime -= delayShotTime * share;
}

void PlayerAttack::SetUpSmallAttackSpeed() {
    const float share = Tuning::Perks().smallAttackSpeed;
    ReduceSharedAttackDelay(share);
    delayShotTime -= delayShotTime * share;
}

engine::Routine PlayerAttack::StartShoot() {
    co_await engine::WaitSeconds(timeDelayStart);
    co_await engine::WaitSeconds(0.1f);
    // The state is tested after the waits, so if play has ended or not begun by then, this routine
    // switches on no emitter.
    if (gameManager && gameManager->gameState == GameState::Playing) SetUpTypeShot();
    co_await engine::WaitSeconds(0.1f);
    if (run)
        if (engine::Entity* holder = run->customDamageHolder.get()) holder->SetActive(false);
}

void PlayerAttack::StopShoot() {
    auto off = [](engine::Component* c) {
        if (c && c->entity()->activeSelf()) c->entity()->SetActive(false);
    };
    off(verticalShot);
    off(normalShot);
    off(backShot);
    off(multiShot);
    off(flamethrower);
    off(crossShot);
    // Without this, a start still in its waits could switch the emitters on again after they were
    // turned off.
    StopRoutine(startShoott);
}

// Only ever switches emitters on. A perk flag that is false leaves its emitter as it was; turning
// them off is the job of StopShoot.
void PlayerAttack::SetUpTypeShot() {
    // The run's first level starts with the main gun left as the level set it.
    if (DataGame::LevelIdData() != 0 && normalShot) normalShot->entity()->SetActive(true);
    Player* p = player ? player : Player::Instance;
    if (!p) return;
    auto on = [](engine::Component* c, bool flag) {
        if (c && flag) c->entity()->SetActive(true);
    };
    on(backShot, p->isBackShot);
    on(multiShot, p->isMultipleShot);
    on(verticalShot, p->isVerticalShot);
    on(crossShot, p->isCrossShot);
    on(flamethrower, p->isFlamethrower);
}

void PlayerAttack::SetupBulletType() {
    // A provisional value for the short time until the routine below makes the final choice.
    if (gameManager) BulletT = gameManager->bulletTypes;
    StartRoutine(BulletTypeRoutine());
}

engine::Routine PlayerAttack::BulletTypeRoutine() {
    // The bullet templates are numbered by gun, so a change of gun needs this routine to run
    // again.
    std::string g = std::to_string(DataGame::GunIdData());
    PlayerBullet = engine::Resources::Load("PBullet/BulletNormal" + g);
    BounceBullet = engine::Resources::Load("PBullet/BulletBounce" + g);
    PlayerPiercingBullet = engine::Resources::Load("PBullet/BulletPiercing" + g);
    co_await engine::WaitSeconds(0.1f);

    Player* p = player ? player : Player::Instance;
    // Decided after the wait, from the player's flag alone. Whatever the manager held before is
    // overwritten, so other bullet types do not survive this step.
    BulletType chosen = p && p->isBouncyWalls ? BulletType::Bounce : BulletType::None;
    if (gameManager) gameManager->bulletTypes = chosen;
    BulletT = chosen;
    const engine::EntityTemplate* tpl = chosen == BulletType::Bounce ? BounceBullet : PlayerBullet;
    if (verticalShot) verticalShot->VerticalBullet = tpl;
    if (normalShot) normalShot->normalBullet = tpl;
    if (backShot) backShot->backBullet = tpl;
    if (multiShot) multiShot->normalBullet = tpl;
    if (crossShot) crossShot->CrossBullet = tpl;
    if (shotPattern)
        for (size_t i = 0; i < m_goShotCtrlList.size() && i < shotPattern->shots.size(); ++i)
            shotPattern->shots[i].bullet = tpl;
    engine::Debug::Log(std::string("player bullet name: ") + (PlayerBullet ? PlayerBullet->path : ""));
}

// Returns the nearest enemy in plain sight. With enemies at 3 behind a wall, at 5 and at 7 in the
// open, it picks the one at 5. It also updates the colHit and distance fields as it goes.
engine::Entity* PlayerAttack::GetTheClosestEnemy(const std::vector<engine::EntityRef>& targets) {
    if (targets.empty()) return nullptr;
    // Read before the search, because targetToAim still holds the result of the previous call.
    bool hadTarget = static_cast<bool>(targetToAim);
    engine::Entity* self = player && player->entity() ? player->entity() : entity();
    Vector3 from = self->transform().position();
    engine::Entity* best = nullptr;
    float bestDistance = 0;
    for (const engine::EntityRef& ref : targets) {
        engine::Entity* e = ref.get();
        // The list can hold references to enemies that are already gone; they are passed over.
        if (!e) continue;
        Vector3 to = e->transform().position();
        Vector2 d(to.x - from.x, to.y - from.y);
        float dist = d.magnitude();
        // The ray is exactly as long as the gap to the enemy, so ground behind the enemy does not
        // count as cover.
        engine::RaycastHit2D hit = engine::Physics2D::Raycast(Vector2(from.x, from.y), d, dist, groundLayer);
        if (hit) colHit = hit.collider;
        // One-way platforms never block the aim.
        bool visible = !hit || hit.entity->CompareTag("Platform");
        if (!visible) continue;
        // The strict comparison lets the earlier entry win when two are equally far away.
        if (!best || dist < bestDistance) {
            best = e;
            bestDistance = dist;
            distance = dist;
        }
    }
    // With no previous target the last listed enemy is taken, without the sight test. Once a
    // target is held, later calls use the nearest visible one.
    if (!hadTarget) return targets.back().get();
    return best;
}

void PlayerAttack::Update() {
    if (run) {
        engine::Entity* t = GetTheClosestEnemy(run->targetEnemies);
        // Stored as a reference, so an enemy destroyed before the next FixedUpdate resolves to
        // null there instead of leaving a stale pointer.
        targetToAim = t ? t->ref() : engine::EntityRef();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) ShootWeapon();
}

void PlayerAttack::FixedUpdate() {
    engine::Entity* target = targetToAim.get();
    if (!target || !aimRoot) return;
    Vector3 tp = target->transform().position();
    Vector3 ap = aimRoot->transform().position();
    float dx = tp.x - ap.x;
    // A target exactly above or below keeps the current side, as neither branch runs.
    if (dx > 0) HoldWeaponRight();
    else if (dx < 0) HoldWeaponLeft();
    Vector3 d = tp - ap;
    Vector3 right = d;
    // During play the aim swings part of the way in each step; outside play it points straight at
    // the target.
    if (gameManager && gameManager->gameState == GameState::Playing)
        right = Vector3::Slerp(aimRoot->transform().right(), d, kAimBlend);
    // A zero vector has no direction, so the last rotation is kept.
    if (right.x == 0 && right.y == 0) return;
    // The angle is measured from the positive x axis: (1, 1) gives 45 degrees and (0, -1) gives
    // -90.
    aimRoot->transform().SetEulerAngles(Vector3(0, 0, std::atan2(right.y, right.x) * engine::Mathf::Rad2Deg));
}

Weapon* PlayerAttack::HeldWeapon() const {
    return holdableWeapon ? holdableWeapon->GetComponent<Weapon>() : nullptr;
}

void PlayerAttack::InitHoldWeapon() { HoldWeaponRight(); }
void PlayerAttack::HoldWeaponRight() { HoldWeapon(true); }
void PlayerAttack::HoldWeaponLeft() { HoldWeapon(false); }

// The two sides mirror each other: hands trade places on the weapon, and the arms and weapon turn
// half round the x axis. Without that turn, the weapon would be upside down when the aim root
// points left.
void PlayerAttack::HoldWeapon(bool right) {
    if (!holdableWeapon) return;
    if (setArmHold) {
        setArmHold(leftArm, right ? grip : underBarrel);
        setArmHold(rightArm, right ? underBarrel : grip);
    }
    Vector3 armTurn = right ? Vector3(0, 0, 0) : Vector3(180, 0, 0);
    if (leftArm) leftArm->transform().SetLocalEulerAngles(armTurn);
    if (rightArm) rightArm->transform().SetLocalEulerAngles(armTurn);
    holdableWeapon->transform().SetLocalEulerAngles(right ? Vector3(0, 0, 0) : Vector3(-180, 0, 0));
    // The body is mirrored by a negative x scale instead of being turned.
    if (bodyAim) bodyAim->transform().SetLocalScale(right ? Vector3(1, 1, 1) : Vector3(-1, 1, 1));
    // The arm in front of the body is drawn over it.
    if (leftArmRender) leftArmRender->sortingOrder = right ? 10 : 1;
    if (rightArmRender) rightArmRender->sortingOrder = right ? 1 : 10;
}

void PlayerAttack::PlaySubBulletFx() {
    if (subBulletP) subBulletP->Play();
}

void PlayerAttack::ShootWeapon() {
    // Does nothing without a held object or when it has no Weapon component. The shared player
    // instance stands in if none was assigned.
    if (Weapon* w = HeldWeapon()) w->Shoot(player ? player : Player::Instance);
}
