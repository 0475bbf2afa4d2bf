// Target choice and the attack's emitter and bullet-template switching.
#include <gtest/gtest.h>

#include "core/DataGame.h"
#include <cmath>

#include "platform/Resources.h"
#include "platform/render/LineRenderer.h"
#include "player/PlayerAttack.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerBackShot.h"
#include "player/emitters/PlayerNormalShot.h"
#include "player/emitters/VerticalShotBullet.h"
#include "player/AttackFixture.h"

using engine::EntityRef;

// Runs a PlayerAttack on a bare character entity to check which enemy it aims at, which emitters
// it turns on, which bullet template they receive and how the body follows the aim. Tests that
// involve shooting hang switched-off emitters under the attack before calling it or letting a
// frame run. The flags come from the shared body and hub, so they are set before the attack is
// made. Looped cases destroy their attack and step a frame before the next one starts.
class AttackTest : public AttackFixture {
protected:
    PlayerAttack* MakeAttack() {
        engine::Entity* e = scene().CreateEntity("Character");
        e->transform().SetPosition({0, 0, 0});
        auto* a = e->AddComponent<PlayerAttack>();
        // The field is a layer mask, so the layer number becomes a single set bit.
        a->groundLayer = 1 << MapLayers::kGround;
        return a;
    }
    template <typename T>
    T* Emitter(engine::Entity* owner, const char* name) {
        engine::Entity* e = scene().CreateEntity(name, owner);
        auto* c = e->AddComponent<T>();
        // Emitters start switched off, so one found active later was turned on by the attack and
        // not by this setup.
        e->SetActive(false);
        return c;
    }
    void AddEmitters(PlayerAttack* a) {
        engine::Entity* o = a->entity();
        a->normalShot = Emitter<PlayerNormalShot>(o, "Normal");
        a->multiShot = Emitter<PlayerNormalShot>(o, "Multi");
        a->backShot = Emitter<PlayerBackShot>(o, "Back");
        a->verticalShot = Emitter<VerticalShotBullet>(o, "Vertical");
        a->crossShot = Emitter<CrossShot>(o, "Cross");
        a->flamethrower = Emitter<Flamethrower>(o, "Flame");
    }
};

// The near marker is 4 units away and the far one 8. The blocker crosses only the line to the near
// one, because the line to the far one runs straight up from the origin. Falling back to the far
// marker therefore means the blocker hid the near one.
TEST_F(AttackTest, OnlyPlatformCollidersLetTheAimThrough) {
    struct Case {
        const char* blockerTag;
        bool nearTargeted;
    } cases[] = {{"Platform", true}, {"Untagged", false}, {"Wall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockerTag);
        PlayerAttack* a = MakeAttack();
        engine::Entity* blocker = Box("Blocker", {2, 0}, {0.5f, 4}, c.blockerTag);
        engine::Entity* nearE = Marker("Near", {4, 0});
        engine::Entity* farE = Marker("Far", {0, 8});
        // The far marker comes first, so a near result cannot come from list order.
        std::vector<EntityRef> list{farE->ref(), nearE->ref()};
        a->targetToAim = farE->ref();  // a target was held, so the visible choice counts
        EXPECT_EQ(a->GetTheClosestEnemy(list), c.nearTargeted ? nearE : farE);
        scene().Destroy(blocker);
        scene().Destroy(a->entity());
        StepFrames(1);
    }
}

// Both markers are 3 units away, so distance cannot separate them and swapping the list must swap
// the winner.
TEST_F(AttackTest, TieKeepsTheEarlierEntryAndHiddenTargetsAlternateWithTheLastEntry) {
    PlayerAttack* a = MakeAttack();
    engine::Entity* left = Marker("Left", {-3, 0});
    engine::Entity* right = Marker("Right", {3, 0});
    a->targetToAim = right->ref();
    EXPECT_EQ(a->GetTheClosestEnemy({left->ref(), right->ref()}), left);
    EXPECT_EQ(a->GetTheClosestEnemy({right->ref(), left->ref()}), right);

    // Everything behind solid walls: none, then the list's last entry, then none again.
    Box("WallL", {-1.5f, 0}, {0.5f, 4}, "Untagged");
    Box("WallR", {1.5f, 0}, {0.5f, 4}, "Untagged");
    std::vector<EntityRef> hidden{left->ref(), right->ref()};
    std::vector<engine::Entity*> seen;
    for (int frame = 0; frame < 4; ++frame) {
        engine::Entity* t = a->GetTheClosestEnemy(hidden);
        // Each answer becomes the held target for the next call, and that drives the alternation:
        // with right held the result is null, with nothing held it is the last entry, right, and
        // so on.
        a->targetToAim = t ? t->ref() : EntityRef();
        seen.push_back(t);
    }
    EXPECT_EQ(seen, (std::vector<engine::Entity*>{nullptr, right, nullptr, right}));
    // An empty list gives null even though right is still held from the loop's last round.
    EXPECT_EQ(a->GetTheClosestEnemy({}), nullptr);
}

// Level 0 must leave the main gun off while the back and cross shots still follow their flags.
// Level 1 turns the main gun on as well. The emitters whose flags were not set stay off on both
// levels.
TEST_F(AttackTest, SetUpTypeShotLeavesTheMainGunAloneOnTheFirstLevel) {
    UseBody();
    body.isBackShot = true;
    body.isCrossShot = true;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        DataGame::LevelIdData(level);
        PlayerAttack* a = MakeAttack();
        AddEmitters(a);
        // Called directly with no frame run before it, so the active states checked below come
        // from this call alone.
        a->SetUpTypeShot();
        EXPECT_EQ(a->normalShot->entity()->activeSelf(), level != 0);
        EXPECT_TRUE(a->backShot->entity()->activeSelf());
        EXPECT_TRUE(a->crossShot->entity()->activeSelf());
        EXPECT_FALSE(a->multiShot->entity()->activeSelf());
        EXPECT_FALSE(a->verticalShot->entity()->activeSelf());
        EXPECT_FALSE(a->flamethrower->entity()->activeSelf());
        a->StopShoot();
        EXPECT_FALSE(a->backShot->entity()->activeSelf());
        scene().Destroy(a->entity());
        StepFrames(1);
    }
}

TEST_F(AttackTest, EmittersGetTheTemplateTheBouncyWallsFlagCallsFor) {
    UseBody();
    struct Case {
        bool bouncy;
        BulletType before;
        const char* expected;
        BulletType after;
    } cases[] = {
        {true, BulletType::None, "PBullet/BulletBounce0", BulletType::Bounce},
        {false, BulletType::Bounce, "PBullet/BulletNormal0", BulletType::None},
        {false, BulletType::Piercing, "PBullet/BulletNormal0", BulletType::None},
    };
    DataGame::GunIdData(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        body.isBouncyWalls = c.bouncy;
        // The hub starts with a type that differs from the expected one, so the check after the
        // wait proves that the attack rewrites it, even from Piercing back to None.
        hub->bulletTypes = c.before;
        PlayerAttack* a = MakeAttack();
        AddEmitters(a);
        StepFrames(1);  // first frame: the template choice starts
        StepSeconds(0.15f);
        // Asserted rather than expected, because the next line reads through this pointer.
        ASSERT_NE(a->normalShot->normalBullet, nullptr);
        EXPECT_EQ(a->normalShot->normalBullet->path, c.expected);
        EXPECT_EQ(a->multiShot->normalBullet->path, c.expected);
        EXPECT_EQ(a->backShot->backBullet->path, c.expected);
        EXPECT_EQ(a->verticalShot->VerticalBullet->path, c.expected);
        EXPECT_EQ(a->crossShot->CrossBullet->path, c.expected);
        EXPECT_EQ(hub->bulletTypes, c.after);
        // The piercing template is looked up whatever the bouncy flag says.
        EXPECT_EQ(a->PlayerPiercingBullet, engine::Resources::FindTemplate("PBullet/BulletPiercing0"));
        // The log names the normal template even in the bouncy case, where the emitters receive
        // the bounce one.
        EXPECT_TRUE(log().Contains("player bullet name: PBullet/BulletNormal0"));
        a->StopShoot();
        scene().Destroy(a->entity());
        StepFrames(1);
    }
}

// The case without a stop is the control: it shows the emitters do come on once the delay has
// passed, so their staying off in the other case is due to StopShoot.
TEST_F(AttackTest, StopShootBeforeTheStartRoutineFiresKeepsEveryEmitterOff) {
    UseBody();
    body.isBackShot = true;
    DataGame::LevelIdData(1);
    hub->gameState = GameState::Playing;
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        PlayerAttack* a = MakeAttack();
        a->timeDelayStart = 0.3f;
        AddEmitters(a);
        StepFrames(1);
        // One frame has run and the 0.3 s delay is still pending, so the stop has to cancel a
        // start that has not happened yet.
        if (stop) a->StopShoot();
        // Twice the start delay, so a start that was still pending would have shown by now.
        StepSeconds(0.6f);
        EXPECT_EQ(a->normalShot->entity()->activeSelf(), !stop);
        EXPECT_EQ(a->backShot->entity()->activeSelf(), !stop);
        a->StopShoot();
        scene().Destroy(a->entity());
        StepFrames(1);
    }
}

TEST_F(AttackTest, AimTurnsPartWayWhilePlayingAndMirrorsTheBodyForTargetsOnTheLeft) {
    struct Case {
        GameState state;
        engine::Vector2 target;
        float expectedAngle;  // of the aim root after one physics step
        bool left;
    } cases[] = {
        {GameState::Playing, {5, 5}, 13.5f, false},  // 30 % of the way from 0 to 45 degrees
        {GameState::Win, {5, 5}, 45, false},         // at once outside play
        {GameState::Win, {-5, 0}, 180, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedAngle);
        hub->gameState = c.state;
        PlayerAttack* a = MakeAttack();
        a->aimRoot = scene().CreateEntity("Aim", a->entity());
        a->bodyAim = scene().CreateEntity("Torso", a->entity());
        a->holdableWeapon = scene().CreateEntity("Gun", a->aimRoot);
        a->leftArmRender = scene().CreateEntity("ArmL", a->entity())->AddComponent<engine::LineRenderer>();
        a->rightArmRender = scene().CreateEntity("ArmR", a->entity())->AddComponent<engine::LineRenderer>();
        a->targetToAim = Marker("Target", c.target)->ref();
        // Called by hand for exactly one step, since further steps would carry the partial turn
        // past 13.5 degrees.
        a->FixedUpdate();
        float angle = a->aimRoot->transform().eulerAngles().z;
        // Adding 360 before the remainder folds negative angles into range, so -180 and 180 both
        // compare as 180.
        EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), c.expectedAngle, 0.5f);
        EXPECT_FLOAT_EQ(a->bodyAim->transform().localScale().x, c.left ? -1 : 1);
        // The arms swap drawing order when the body is mirrored: the left one goes from 10 to 1
        // and the right one from 1 to 10.
        EXPECT_EQ(a->leftArmRender->sortingOrder, c.left ? 1 : 10);
        EXPECT_EQ(a->rightArmRender->sortingOrder, c.left ? 10 : 1);
        scene().Destroy(a->entity());
        StepFrames(1);
    }
}
