// Touch attacks of the walkers and flyers: the damage, the Titan Shield's fifth, the 0.5 s rate, the
// game-state guard of those that have it, and what is not a character.
#include <string>

#include "enemies/movement/ContactDamage.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/movement/FlyTowardPlayer.h"
#include "enemies/movement/MovementFixture.h"

namespace movement_test {
namespace {

// Selects which of the four movement components AddStill puts on the enemy, so that one
// parameterised test can run the same touch against each of them.
enum class Mover { Walker, Hover, Flyer, Diver };

// Adds the mover, standing still on the spot, with a scan circle that reaches the character.
void AddStill(engine::Entity* e, Mover m) {
    switch (m) {
        case Mover::Walker: {
            auto* w = e->AddComponent<EnemyPatrol>();
            w->ScanRadius = 0.5f;
            w->playerLayerMask = kPlayerMask;
            break;
        }
        case Mover::Hover: {
            auto* h = e->AddComponent<EnemyMovementHV>();
            h->ScanRadius = 0.5f;
            h->playerLayerMask = kPlayerMask;
            break;
        }
        case Mover::Flyer: {
            auto* f = e->AddComponent<EnemyFlying>();
            f->ScanRadius = 0.5f;
            f->playerLayerMask = kPlayerMask;
            break;
        }
        case Mover::Diver: {
            auto* d = e->AddComponent<FlyTowardPlayer>();
            d->MinRandom = d->MaxRandom = 0;  // its hops stay on the spot
            d->ScanRadius = 0.5f;
            d->playerLayer = kPlayerMask;
            break;
        }
    }
}

// One row of the touch table. The expected loss is written out in perHit instead of being computed
// with ContactDamage::Amount, so an error in that formula cannot hide itself. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct TouchCase {
    const char* name;
    Mover mover;
    GameState state;
    bool titanShield;
    int enemyDamage;
    float perHit;  // 0: the touch deals nothing
};

class ContactDamageTest : public MovementFixture, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ContactDamageTest, TouchDealsTheEnemysDamageOncePerRateWindow) {
    const TouchCase& c = GetParam();
    Character({0, 3, 0});
    player->TitanShield = c.titanShield;
    // The enemy stands on the same point as the character, so its scan circle overlaps the
    // character without either having to move.
    engine::Entity* e = EnemyAt({0, 3, 0}, c.enemyDamage);
    AddStill(e, c.mover);
    // Set only after both entities exist, so the state under test covers the touches and not the
    // building of the scene.
    hub->gameState = c.state;
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Lost(), c.perHit) << "one hit within the first 0.5 s";
    // The total is now 0.7 s, past the first 0.5 s window but short of a second one at 1.0 s.
    // Exactly two hits fit, so a walker with 30 damage has taken 60.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Lost(), 2 * c.perHit) << "the next hit once 0.5 s have passed";
}

// The paused rows show which movers check the game state: walker and diver deal nothing, while
// hoverer and flyer still hit for 30. With the shield, 33 loses a fifth of 6.6 cut to 6, which
// leaves 27.
INSTANTIATE_TEST_SUITE_P(
    Movers, ContactDamageTest,
    ::testing::Values(TouchCase{"Walker", Mover::Walker, GameState::Playing, false, 30, 30},
                      TouchCase{"WalkerTitanShield", Mover::Walker, GameState::Playing, true, 30, 24},
                      TouchCase{"WalkerTitanShieldTruncates", Mover::Walker, GameState::Playing, true, 33,
                                27},
                      TouchCase{"WalkerWhilePaused", Mover::Walker, GameState::Pausing, false, 30, 0},
                      TouchCase{"HoverWhilePaused", Mover::Hover, GameState::Pausing, false, 30, 30},
                      TouchCase{"FlyerTitanShield", Mover::Flyer, GameState::Playing, true, 40, 32},
                      TouchCase{"FlyerWhilePaused", Mover::Flyer, GameState::Pausing, false, 30, 30},
                      TouchCase{"Diver", Mover::Diver, GameState::Playing, false, 35, 35},
                      TouchCase{"DiverWhilePaused", Mover::Diver, GameState::Pausing, false, 35, 0}),
    [](const ::testing::TestParamInfo<TouchCase>& i) { return std::string(i.param.name); });

TEST(ContactDamageAmount, TitanShieldTakesAFifthInWholeNumbers) {
    struct Row {
        int damage;
        bool shield;
        int dealt;
    };
    for (Row r : {Row{30, false, 30}, Row{30, true, 24}, Row{33, true, 27}, Row{4, true, 4}, Row{5, true, 4},
                  Row{0, true, 0}})
        EXPECT_EQ(ContactDamage::Amount(r.damage, r.shield), r.dealt)
            << r.damage << (r.shield ? " shielded" : "");
}

class ContactTargetTest : public MovementFixture {};

TEST_F(ContactTargetTest, OnlyASolidColliderTaggedPlayerIsHurt) {
    struct Row {
        const char* tag;
        bool trigger;
        size_t hits;
    };
    for (Row r : {Row{"Player", false, 1}, Row{"Player", true, 0}, Row{"Untagged", false, 0}}) {
        SCOPED_TRACE(std::string(r.tag) + (r.trigger ? " trigger" : " solid"));
        // Each row leaves a body and an enemy behind, so the entity count grows by at least two
        // and the next pair stands at least 20 units further on, far outside the 0.5 scan radius.
        float x = static_cast<float>(scene().entityCount()) * 10;  // away from the rows before
        engine::Entity* body = scene().CreateEntity("Body");
        body->SetTag(r.tag);
        // All rows use the layer the scan looks for, so only the tag and the trigger flag can
        // decide the outcome.
        body->SetLayer(MapLayers::kPlayer);
        body->transform().SetPosition({x, 3, 0});
        body->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(r.trigger);
        auto* rec = body->AddComponent<TouchRecorder>();
        engine::Entity* e = EnemyAt({x, 3, 0});
        // The hoverer deals damage whatever the game state, so this test need not set one.
        AddStill(e, Mover::Hover);
        // Shorter than the 0.5 s rate, so a valid target is hit once and not twice.
        StepSeconds(0.2f);
        EXPECT_EQ(rec->hits.size(), r.hits);
    }
}

}  // namespace
}  // namespace movement_test
