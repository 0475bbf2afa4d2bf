// The roster as the rest of the game relies on it: every enemy template is a tagged enemy with its
// tuned numbers and a puppet that has every clip the shooters and walkers play and is about as big as
// its look claims; the spawner's shard settings reach the enemy with the pick-up of the right kind.
#include <gtest/gtest.h>

#include "core/HubFixture.h"
#include "enemies/art/EnemyArt.h"
#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyData.h"
#include "enemies/templates/EnemyParts.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonDraw.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/SpawnEnemy.h"

namespace {

class RosterTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        RegisterEnemyTemplates();
    }
    GameManager* hub = nullptr;
};

TEST_F(RosterTest, EveryEnemyIsATaggedBodyWithItsTuningAndAPuppetWithEveryClip) {
    int checked = 0;
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        if (path.rfind("Enemy/", 0) != 0) continue;
        SCOPED_TRACE(path);
        ++checked;
        engine::Entity* e = engine::Instantiate(path, {0, 0, 0});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tag(), "Enemy");
        EXPECT_EQ(e->layer(), EnemyParts::kEnemyLayer);
        Enemy* enemy = e->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        const EnemyTuning& t = EnemyData::Get(path);
        EXPECT_EQ(enemy->EnemyHealth, t.health);
        EXPECT_EQ(enemy->EnemyDamage, t.damage);
        EXPECT_EQ(enemy->bars.size(), 1u);
        EXPECT_NE(enemy->coinDrop, nullptr);
        // The spawner hands its drop settings to the first carrier: it must end at this enemy.
        EXPECT_NE(e->GetComponent<IEnemyDrops>(), nullptr);
        auto* collider = e->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->radius(), t.bodyRadius);

        ASSERT_NE(enemy->skeletonAnimation, nullptr);
        const auto& data = enemy->skeletonAnimation->skeletonData();
        ASSERT_TRUE(data);
        for (const char* clip : {"idle", "dibo", "chay", "bansung", "Destroyed"})
            EXPECT_NE(data->FindAnimation(clip), nullptr) << clip;
        engine::Destroy(e);
    }
    EXPECT_EQ(checked, 17);
}

TEST_F(RosterTest, EveryLookIsDrawnAtAboutItsStatedSize) {
    for (int i = 0; i < static_cast<int>(EnemyLook::Count); ++i) {
        const auto look = static_cast<EnemyLook>(i);
        SCOPED_TRACE(EnemyArt::Name(look));
        engine::Skeleton sk(EnemyArt::Puppet(look));
        sk.SetToSetupPose();
        sk.UpdateWorldTransform();
        engine::Rect r;
        ASSERT_TRUE(engine::SkeletonBounds(sk, engine::Affine2D{}, r));
        const engine::Vector2 size = EnemyArt::Size(look);
        // The pictures carry transparent margins and limbs overhang a little; a part on the wrong bone
        // or at the wrong scale lands far outside these bounds.
        EXPECT_GT(r.width, size.x * 0.6f);
        EXPECT_LT(r.width, size.x * 1.4f);
        EXPECT_GT(r.height, size.y * 0.6f);
        EXPECT_LT(r.height, size.y * 1.4f);
        EXPECT_NEAR(r.x + r.width / 2, 0, size.x * 0.25f) << "centred on the body";
    }
}

TEST_F(RosterTest, SpawnerShardSettingsPickThePickUpOfTheShardKind) {
    const engine::EntityTemplate* general = engine::Resources::FindTemplate(EnemyTemplates::kShard);
    const engine::EntityTemplate* coin = engine::Resources::FindTemplate(EnemyTemplates::kCoin);
    struct Row {
        TypeShardsDrop kind;
        const engine::EntityTemplate* given;
        std::string expected;
    };
    const Row rows[] = {
        {TypeShardsDrop::IronArmor, general, "Drop/Shard/IronArmor"},
        {TypeShardsDrop::Ak, nullptr, "Drop/Shard/Ak"},
        {TypeShardsDrop::ClothArmor, general, "Drop/Shard/ClothArmor"},
        {TypeShardsDrop::SilkArmor, coin, EnemyTemplates::kCoin},  // a map's own choice stays
    };
    for (const Row& row : rows) {
        engine::Entity* e = engine::Instantiate("Enemy/Walking", {0, 0, 0});
        auto* drops = e->GetComponent<IEnemyDrops>();
        ASSERT_NE(drops, nullptr);
        drops->SetItemFlags(true, true);
        drops->SetItemDrop(row.kind, row.given);
        Enemy* enemy = e->GetComponent<Enemy>();
        EXPECT_TRUE(enemy->haveItem);
        EXPECT_TRUE(enemy->isSecondItem);
        EXPECT_EQ(enemy->typeShardsDrop, row.kind);
        ASSERT_NE(enemy->itemDrops, nullptr);
        EXPECT_EQ(enemy->itemDrops->path, row.expected);
        engine::Destroy(e);
    }
}

}  // namespace
