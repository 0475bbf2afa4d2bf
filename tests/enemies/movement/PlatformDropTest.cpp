// The one-way platform under the character: pushing down far enough drops the character through, and
// the platform is solid again once the character has left its detection box.
#include <string>

#include "enemies/movement/MovementFixture.h"
#include "enemies/movement/PlatformController.h"
#include "platform/input/Input.h"
#include "platform/physics/PlatformEffector2D.h"
#include "run/TiledMap.h"

namespace movement_test {
namespace {

// The platform is centred on y = 0 and 0.3 high, so its top is at 0.15. A character whose position
// is above this has not dropped through.
constexpr float kPlatformTop = 0.15f;

// Builds a one-way platform by hand above a floor whose top is at -4.5, leaving room for a clear
// fall. The tests push the virtual vertical axis and watch the collider, the effector's turn and
// the character's height.
class PlatformDropTest : public MovementFixture {
protected:
    void SetUp() override {
        MovementFixture::SetUp();
        Block("Floor", {0, -5}, {20, 1});
        engine::Entity* p = Block("Platform", {0, 0}, {4, 0.3f});
        // Block tags everything as ground, so the tag is replaced here; the ground layer stays.
        p->SetTag("Platform");
        col = p->GetComponent<engine::Collider2D>();
        col->SetUsedByEffector(true);
        effector = p->AddComponent<engine::PlatformEffector2D>();
        platform = p->AddComponent<PlatformController>();
        platform->layerMaskPlayer = kPlayerMask;
    }
    void TearDown() override {
        // The axis is set through a static call and belongs to no fixture. Resetting it here also
        // covers a test that a failed assertion ends while the axis is still pushed down.
        engine::Input::SetVirtualAxis("Vertical", 0);
        MovementFixture::TearDown();
    }
    float Y() const { return player->transform()->position().y; }

    engine::Collider2D* col = nullptr;
    engine::PlatformEffector2D* effector = nullptr;
    PlatformController* platform = nullptr;
};

TEST_F(PlatformDropTest, PushingDownToHalfOrFurtherDropsTheCharacterThrough) {
    struct Row {
        float push;
        bool drops;
    };
    // The limit is -0.5 and counts as a push, while -0.45 does not. The row with 0.8 shows that
    // direction matters and not only strength.
    for (Row r : {Row{-1, true}, Row{-0.5f, true}, Row{-0.45f, false}, Row{0.8f, false}}) {
        SCOPED_TRACE(std::to_string(r.push));
        SpawnCharacter({0, 1.2f, 0}, true);
        // Time to fall from 1.2 and come to rest, because the drop is only meaningful for a
        // grounded character.
        StepSeconds(1.5f);
        ASSERT_GT(Y(), kPlatformTop) << "stands on the platform";
        ASSERT_TRUE(player->isGrounded);
        engine::Input::SetVirtualAxis("Vertical", r.push);
        StepFrames(2);
        if (r.drops) {
            EXPECT_FALSE(col->enabled()) << "the collider is off while the character goes through";
            EXPECT_FLOAT_EQ(effector->rotationalOffset, PlatformController::kDropTurn);
        }
        // Released before the wait, so the row tests a single push and the platform can recover.
        engine::Input::SetVirtualAxis("Vertical", 0);
        StepSeconds(1.5f);
        if (r.drops) {
            EXPECT_LT(Y(), -2) << "fell towards the floor below";
        } else {
            EXPECT_GT(Y(), kPlatformTop) << "still on the platform";
        }
        EXPECT_TRUE(col->enabled()) << "solid again";
        EXPECT_FLOAT_EQ(effector->rotationalOffset, 0);
        // Each row spawns its own character, so the old one is removed first and gets two frames
        // to go.
        scene().Destroy(player->entity());
        StepFrames(2);
    }
}

TEST_F(PlatformDropTest, ColliderStaysOffUntilTheCharacterHasLeftTheBox) {
    SpawnCharacter({0, 1.2f, 0}, false);  // held in place: it cannot fall out of the box
    // A quarter of a unit above the platform's top, near enough to be inside the detection box.
    player->transform()->SetPosition({0, 0.4f, 0});
    StepFrames(2);
    engine::Input::SetVirtualAxis("Vertical", -1);
    StepFrames(2);
    engine::Input::SetVirtualAxis("Vertical", 0);
    // The axis is already back at zero, so only the character's presence can keep the collider off
    // this long.
    StepSeconds(0.5f);
    EXPECT_FALSE(col->enabled()) << "the character is still in the box";
    player->transform()->SetPosition({0, -2, 0});
    StepFrames(3);
    EXPECT_TRUE(col->enabled());
}

// Kept apart from PlatformDropTest so that no hand-built platform or floor stands in the scene
// beside the loaded map. The axis needs the same reset.
class MapPlatformTest : public MovementFixture {
protected:
    void TearDown() override {
        engine::Input::SetVirtualAxis("Vertical", 0);
        MovementFixture::TearDown();
    }
};

TEST_F(MapPlatformTest, OneWayPlatformOfAMapLetsTheCharacterDropThrough) {
    const engine::EntityTemplate* tpl = TiledMap::LoadTemplate("Test/Arena");
    ASSERT_NE(tpl, nullptr);
    engine::Entity* map = engine::Instantiate(tpl, {}, {}, nullptr, &scene());
    StepFrames(1);
    engine::Entity* oneWay = map->FindChild("Geometry/oneWay");
    ASSERT_NE(oneWay, nullptr);
    ASSERT_NE(oneWay->GetComponent<PlatformController>(), nullptr);
    // The platform's place comes from the map, so the spawn point and both height checks are
    // derived from its bounds, read while the collider is still on.
    engine::Bounds2D b = oneWay->GetComponent<engine::Collider2D>()->bounds();
    SpawnCharacter({b.center.x, b.max().y + 0.6f, 0}, true);
    StepSeconds(1.5f);
    ASSERT_GT(player->transform()->position().y, b.max().y) << "stands on the platform";
    engine::Input::SetVirtualAxis("Vertical", -1);
    StepFrames(3);
    engine::Input::SetVirtualAxis("Vertical", 0);
    StepSeconds(1.5f);
    // A full unit below the lower edge, so a character merely sinking into the platform would not
    // pass.
    EXPECT_LT(player->transform()->position().y, b.min().y - 1) << "dropped below it";
    EXPECT_TRUE(oneWay->GetComponent<engine::Collider2D>()->enabled());
}

}  // namespace
}  // namespace movement_test
