// The rig as the character template wires it: feet stand on the floor, the limbs light up in the
// character's colour and the hands hold the gun.
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/LineRenderer.h"
#include "player/PlayerAttack.h"
#include "player/PlayerFixture.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerNormalShot.h"
#include "rig/IKArmMove.h"
#include "rig/IkLeg.h"
#include "core/MapLayers.h"

namespace {

class RigTemplateTest : public PlayerFixture {};

TEST_F(RigTemplateTest, CharacterStandsOnItsFeetAndHoldsTheGun) {
    engine::Entity* floor = scene().CreateEntity("Floor");
    floor->SetLayer(MapLayers::kGround);
    floor->transform().SetPosition({0, 0, 0});
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({30, 1});
    SpawnCharacter({0, 1.5f, 0}, true);
    player->attack->InitHoldWeapon();
    StepSeconds(1.5f);

    std::vector<IkLeg*> legs;
    player->entity()->GetComponentsInChildren(legs);
    ASSERT_EQ(legs.size(), 2u);
    for (IkLeg* leg : legs) {
        EXPECT_TRUE(leg->raycastTransform);
        EXPECT_NEAR(leg->footTarget->transform().position().y, 0.5f, 0.01f) << "foot on the floor top";
    }
    for (engine::LineRenderer* limb : player->partRenderers) {
        EXPECT_TRUE(limb->enabled());
        EXPECT_EQ(limb->startColor, player->playerColor);
    }
    auto* arm = player->attack->leftArm->GetComponent<IKArmMove>();
    ASSERT_NE(arm, nullptr);
    StepSeconds(0.1f);
    EXPECT_TRUE(arm->isActive);
    EXPECT_EQ(arm->target->position(), player->attack->grip->position());
}

// The emitters come out of the template with their firing points: without them the cross shot fires
// nothing, the double barrel has no second muzzle and the flame cone touches no one.
TEST_F(RigTemplateTest, EveryEmitterIsReadyToFire) {
    SpawnCharacter();
    PlayerAttack* a = player->attack;
    EXPECT_EQ(a->crossShot->transform()->childCount(), 4u);
    EXPECT_EQ(a->normalShot->transform()->childCount(), 1u);
    EXPECT_EQ(a->multiShot->transform()->childCount(), 1u);
    auto* cone = a->flamethrower->entity()->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(cone->isTrigger());
    std::vector<engine::ShapeRenderer*> gunArt;
    a->holdableWeapon->GetComponentsInChildren(gunArt);
    EXPECT_FALSE(gunArt.empty()) << "the held gun is drawn";
}

}  // namespace
