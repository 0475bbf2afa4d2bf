/*
 * Registers a recipe that assembles the whole character on an empty root: components, child
 * entities, tuning values and the pointers that join them. Build goes from the root's own
 * components to the children, then fills in the fields, since the wiring needs both ends to exist.
 * The attack and the gun come before the rig, which writes the arm lines and the hold callback
 * into the attack. The shot emitters are created next and configured last, once their slots on the
 * attack are filled.
 */
#include "player/PlayerTemplate.h"

#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CollisionChecker.h"
#include "player/Gravity.h"
#include "player/Player.h"
#include "player/PlayerArt.h"
#include "player/PlayerAttack.h"
#include "player/PlayerCollision.h"
#include "player/PlayerMovement.h"
#include "player/PlayerVelocity.h"
#include "player/Weapon.h"
#include "core/DataGame.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/EmitterSetup.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerBackShot.h"
#include "player/emitters/PlayerNormalShot.h"
#include "player/emitters/VerticalShotBullet.h"
#include "rig/BodyPartRenderer.h"
#include "rig/Holdable.h"
#include "rig/IKArmMove.h"
#include "rig/IkLeg.h"
#include "rig/LegRaycasters.h"
#include "rig/LegRotator.h"
#include "core/MapLayers.h"

using engine::Entity;
using engine::Vector3;

const PlayerTuning& PlayerTemplate::Tuning() {
    return ::Tuning::Player();
}

// Can be called repeatedly: a template already registered under kPath stays in place.
void PlayerTemplate::Register() {
    if (engine::Resources::FindTemplate(kPath)) return;
    engine::Resources::RegisterTemplate(kPath, [](Entity& root) { Build(root); });
}

namespace {

// The layer is copied once, at creation, so a parent needs its final layer before its first child
// is made. Positions are relative to the parent.
Entity* Child(Entity& parent, const char* name, Vector3 local = {}) {
    Entity* e = parent.CreateChild(name);
    e->SetLayer(parent.layer());
    e->transform().SetLocalPosition(local);
    return e;
}

// Made inactive, so it shows nothing until its entity is switched on. At 40 particles a second
// living 0.4 s each, about 16 are alive at once.
engine::ParticleSystem* Effect(Entity& parent, const char* name, engine::Color c) {
    Entity* e = Child(parent, name);
    auto* ps = e->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& fx = ps->emitter.settings;
    fx.startColor = c;
    fx.additive = true;
    fx.startLifetime = 0.4f;
    fx.startSize = 0.12f;
    fx.rateOverTime = 40;
    e->SetActive(false);
    return ps;
}

// A limb drawn through three joints; hidden until the character turns its limbs on in its colour.
BodyPartRenderer* Limb(Entity& owner, engine::Transform* a, engine::Transform* b, engine::Transform* c,
                       int order) {
    auto* line = owner.AddComponent<engine::LineRenderer>();
    line->SetWidth(0.07f);
    line->sortingOrder = order;
    line->SetEnabled(false);
    auto* limb = owner.AddComponent<BodyPartRenderer>();
    limb->line = line;
    limb->start = a;
    limb->mid = b;
    limb->end = c;
    return limb;
}

// Two stepping legs under the Legs entity (turned by LegRotator) and a springy hand on each arm, all
// drawn as curved lines.
void BuildRig(Entity& root, Player* player, Entity* legs, Entity* armL, Entity* armR, PlayerAttack* attack,
              int ground) {
    auto* rotator = legs->AddComponent<LegRotator>();
    rotator->player = player;
    IkLeg* pair[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -0.1f : 0.1f;
        Entity* joint = Child(*legs, i == 0 ? "LegBack" : "LegFront", {x, 0, 0});
        IkLeg* leg = joint->AddComponent<IkLeg>();
        leg->player = player;
        leg->mask = ground;
        // Hip and foot are children of the Legs entity, not of the joint, so x is given again for
        // each. The foot starts 0.55 under the body's centre, which is floor level at the resting
        // height.
        leg->legRoot = Child(*legs, "Hip", {x, -0.15f, 0});
        leg->footTarget = Child(*legs, "Foot", {x, -0.55f, 0});
        leg->moveDeltaTransform = &root;
        leg->prediction = 5;
        leg->stepSpeed = 14;  // a full two-foot cycle in ~0.15 s keeps the feet under a running body
        leg->upCurve = {{0, 0}, {0.5f, 0.14f}, {1, 0}};
        leg->forwardCurve = {{0, 0}, {1, 1}};
        // Relative to the hip, so the knee sits 0.35 under the centre, midway in height between
        // hip (0.15) and foot (0.55), and 0.06 forward to give the leg a bend.
        Entity* knee = Child(*leg->legRoot, "Knee", {0.06f, -0.2f, 0});
        BodyPartRenderer* limb = Limb(*joint, &leg->legRoot->transform(), &knee->transform(),
                                      &leg->footTarget->transform(), 4);
        // Legs are appended here and arms further down, so this function adds its lines in the
        // order back leg, front leg, left arm, right arm.
        player->partRenderers.push_back(limb->line);
        pair[i] = leg;
    }
    // Linked after the loop because each leg needs the other to exist.
    pair[0]->otherLeg = pair[1];
    pair[1]->otherLeg = pair[0];
    // Suspension: the ray starts 0.15 above the body's centre (0.5 above the cast point). At the resting
    // height (the floor 0.7 below that, the centre 0.55 over the floor, so the torso clears it by a leg)
    // the spring just carries the built-in pull; lower it pushes harder, higher it lets go. Walking adds a
    // bob.
    auto* suspension = legs->AddComponent<LegRaycasters>();
    suspension->player = player;
    suspension->mask = ground;
    suspension->legCastPositions = {Child(*legs, "LegCast", {0, -0.35f, 0})};
    suspension->force = PlayerVelocity::kBuiltInPull;
    suspension->drag = 4;
    // Keys pair the ray's length with a share of the force. The centre is the length less 0.15
    // above the floor: 0.5 means a centre at 0.35 and 1.6 times the pull, 0.7 a centre at 0.55 and
    // exactly the pull, 0.85 a centre at 0.7 and no force.
    suspension->animationCurve = {{0.5f, 1.6f}, {0.7f, 1}, {0.85f, 0}};
    suspension->wobbleCurve = {{0, 0}, {0.5f, 0.04f}, {1, 0}};
    suspension->forceCurve = {{0, 0}, {0.5f, 2}, {1, 0}};
    suspension->legs = {pair[0], pair[1]};
    for (Entity* arm : {armL, armR}) {
        Entity* hand = Child(*arm, "Hand", {0.25f, -0.1f, 0});
        Entity* elbow = Child(*arm, "Elbow", {0.08f, -0.12f, 0});
        auto* mover = arm->AddComponent<IKArmMove>();
        mover->player = player;
        mover->target = &hand->transform();
        BodyPartRenderer* limb = Limb(*arm, &arm->transform(), &elbow->transform(), &hand->transform(), 10);
        player->partRenderers.push_back(limb->line);
        (arm == armL ? attack->leftArmRender : attack->rightArmRender) = limb->line;
    }
    // Captures nothing and looks the mover up on each call, so it doesn't depend on this
    // function's locals. A null arm or one without a mover is ignored; a null holdPoint is passed
    // on.
    attack->setArmHold = [](Entity* arm, engine::Transform* holdPoint) {
        if (!arm) return;
        if (auto* mover = arm->GetComponent<IKArmMove>()) mover->SetTarget(holdPoint);
    };
}

}  // namespace

void PlayerTemplate::Build(Entity& root) {
    const PlayerTuning& t = Tuning();
    // Masks take one bit per layer while SetLayer takes the plain index: a layer index of 3 would
    // make a mask of 8.
    const int ground = 1 << MapLayers::kGround;
    root.SetName("Player");
    root.SetTag("Player");
    // Has to come before the first child below, as Child copies the layer from here.
    root.SetLayer(MapLayers::kPlayer);

    // The solver never moves the character; the body is there for contacts and knock-back pushes.
    auto* rb = root.AddComponent<engine::Rigidbody2D>();
    rb->SetIsKinematic(true);
    rb->SetUseFullKinematicContacts(true);
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    auto* col = root.AddComponent<engine::CircleCollider2D>();
    col->SetRadius(t.bodyRadius);

    // Bookkeeping first, then the forces, then the integrator, then the push out of walls.
    auto* player = root.AddComponent<Player>();
    auto* movement = root.AddComponent<PlayerMovement>();
    auto* gravity = root.AddComponent<Gravity>();
    auto* velocity = root.AddComponent<PlayerVelocity>();
    auto* collision = root.AddComponent<PlayerCollision>();
    auto* checker = root.AddComponent<CollisionChecker>();

    Entity* feet = Child(root, "Feet", {t.feetOffsetX, t.feetOffsetY, 0});
    Entity* torso = Child(root, "Body");
    auto* torsoSprite = torso->AddComponent<engine::SpriteRenderer>();
    torsoSprite->sprite = PlayerArt::Alive();
    torsoSprite->sortingOrder = 5;
    Entity* legs = Child(root, "Legs");
    Entity* armL = Child(root, "ArmL");
    Entity* armR = Child(root, "ArmR");
    Entity* aim = Child(root, "AimRoot");
    // The same offset PlayerMovement sets for rightward input after a win, so the character starts
    // out aiming right.
    Entity* lastTarget = Child(root, "LastTargetAim", {50, 0.1f, 0});
    engine::ParticleSystem* jet = Effect(root, "JetpackFx", engine::Color::RGBA8(255, 150, 40));
    jet->entity()->transform().SetLocalPosition({0, -0.3f, 0});

    player->body = velocity;
    player->baseArmor = t.baseArmor;
    player->playerHealth = t.playerHealth;
    player->knockBackDuration = t.knockBackDuration;
    player->knockbackPower = t.knockbackPower;
    player->movement = movement;
    player->rb = rb;
    player->bodySprite = torsoSprite;
    player->Alive = PlayerArt::Alive();
    player->Dead = PlayerArt::Dead();
    player->playerColor = PlayerArt::LimbColor();
    player->legs = legs->ref();
    player->armsRender = {armL->ref(), armR->ref()};
    player->aimRoot = aim->ref();
    player->jetpackFx = jet->entity()->ref();
    player->lifeStealFx = Effect(root, "LifeStealFx", engine::Color::RGBA8(255, 90, 110));
    player->HealFx = Effect(root, "HealFx", engine::Color::RGBA8(120, 255, 150));
    // Looked up once per build, so the FloatingHP template must be registered before the character
    // is built.
    player->hpFloat = engine::Resources::FindTemplate("FloatingHP");

    movement->player = player;
    movement->moveSpeed = t.moveSpeed;
    movement->airControl = t.airControl;
    movement->extraDrag = t.extraDrag;
    movement->extraAngularDrag = t.extraAngularDrag;
    movement->upForce = t.upForce;
    movement->sideForce = t.sideForce;
    movement->feetPos = feet->ref();
    movement->checkRadius = t.checkRadius;
    // Both masks are the same layer here, so the two feet tests in PlayerMovement give the same
    // answer for a character built this way.
    movement->whatisGround = ground;
    movement->GroundEffector = ground;
    // The attack gets this same entity below, so when PlayerMovement flips it after a win, the
    // attack's fallback point moves too.
    movement->lastTargetAim = lastTarget->ref();

    gravity->gravityForce = t.gravityForce;
    gravity->exponent = t.exponent;
    gravity->player = player;
    gravity->playerMovement = movement;
    gravity->rig = velocity;
    gravity->rb2d = rb;

    velocity->player = player;

    collision->mask = ground;
    collision->player = player;
    collision->playerMovement = movement;
    collision->vel = velocity;
    // PlayerCollision halves the height again, so at scale 1 its sweep has the collider's radius:
    // 0.35 becomes 0.7 here and 0.35 there.
    collision->playerSize = {t.bodyRadius * 2, t.bodyRadius * 2};

    checker->player = player;

    // The attack, the held gun and the emitters; the attack turns the emitters on by the perk flags.
    auto* attack = root.AddComponent<PlayerAttack>();
    player->attack = attack;
    attack->player = player;
    attack->aimRoot = aim;
    attack->bodyAim = torso;
    attack->leftArm = armL;
    attack->rightArm = armR;
    attack->lastTargetAim = lastTarget->ref();
    attack->groundLayer = ground;
    // Hangs under the aim root, so turning that carries the gun and the points on it along. The
    // muzzle ends up 0.35 + 0.4 = 0.75 ahead of the aim root.
    Entity* gun = Child(*aim, "Gun", {0.35f, 0, 0});
    auto* weapon = gun->AddComponent<Weapon>();
    weapon->muzzle = Child(*gun, "Muzzle", {0.4f, 0.05f, 0});
    attack->holdableWeapon = gun;
    attack->grip = &Child(*gun, "Grip", {-0.1f, -0.05f, 0})->transform();
    attack->underBarrel = &Child(*gun, "UnderBarrel", {0.2f, -0.05f, 0})->transform();
    attack->subBulletTrf = &Child(*gun, "SubBullet", {0.5f, 0.05f, 0})->transform();
    // Shares the attack's hold points, so it is filled in after they are made.
    auto* holdable = gun->AddComponent<Holdable>();
    holdable->grip = attack->grip;
    holdable->underBarrel = attack->underBarrel;
    holdable->weapon = weapon;
    BuildRig(root, player, legs, armL, armR, attack, ground);

    auto emitter = [&](const char* name, bool active, auto*& slot) {
        Entity* e = Child(*aim, name);
        // The component type is deduced from the slot: passing attack->backShot, a PlayerBackShot
        // pointer, adds a PlayerBackShot and stores it there. A new emitter needs just a typed
        // field on the attack and one call.
        slot = e->AddComponent<std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>>();
        e->SetActive(active);
    };
    // The only emitter active from the start; the others are created switched off.
    emitter("NormalShot", true, attack->normalShot);
    emitter("MultiShot", false, attack->multiShot);
    attack->multiShot->delayT = 0.1f;  // the second barrel fires just after the first
    emitter("BackShot", false, attack->backShot);
    emitter("VerticalShot", false, attack->verticalShot);
    emitter("CrossShot", false, attack->crossShot);
    emitter("Flamethrower", false, attack->flamethrower);
    // Barrel points, cross directions, the flame's cone and the drawn gun of the equipped gun id.
    EmitterSetup::ConfigureShotEmitters(*attack, DataGame::GunIdData());
}
