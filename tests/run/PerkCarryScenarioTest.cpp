// Every perk of the catalogue as a player gets it: the map is cleared, the perk roll comes up, the reels
// are spun until the perk's card shows, the card is tapped, the character walks through the gate, and
// the next map's fight is measured (time between hits, damage per hit, experience for the clear, walk
// speed, health, the emitters that fire). A perk whose effect stays behind in the map where it was taken
// fails here.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/HubFixture.h"
#include "perks/PerkCard.h"
#include "perks/PerkCatalog.h"
#include "perks/SlotMachineController.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "player/PlayerAttack.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "player/emitters/CrossShot.h"
#include "player/emitters/Flamethrower.h"
#include "player/emitters/PlayerBackShot.h"
#include "player/emitters/PlayerNormalShot.h"
#include "player/emitters/VerticalShotBullet.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "run/MainGameScene.h"
#include "core/MapLayers.h"
#include "run/ArenaRun.h"
#include "run/TestTarget.h"
#include "run/TiledMap.h"

using run_test::TestTarget;

namespace {

// What the next map's fight showed.
struct Fight {
    float hitInterval = 0;   // seconds between hits on the target, once shooting has settled
    float damagePerHit = 0;  // the target's loss per hit
    float expGained = 0;     // experience granted for clearing the map
    float walkSpeed = 0;     // the movement's speed
    float maxHealth = 0;
    float health = 0;            // current health when the fight starts
    float healthAfterClear = 0;  // current health once the map is cleared
    bool back = false, vertical = false, cross = false, multi = false, flame = false;
    int jumps = 0;
};

bool On(engine::Component* c) { return c && c->entity()->activeInHierarchy(); }

class PerkCarryScenarioTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        run_test::UseArenaForMaps({"Wave1/Map1", "Wave1/Map2", "Wave1/Map3"});
        if (HasFatalFailure()) return;
        start = *hub->playerInfo;
    }

    // Plays map 2 of wave 1 to its clear, takes `perk` from the roll, walks through the gate and
    // measures map 3's fight.
    Fight Play(PerkId perk) {
        Fight f;
        PlayerInfo& record = *hub->playerInfo;
        record = start;
        record.playerHealth = 200;
        record.playerCurrentHealth = 100;  // room for the heals to show
        record.playerBaseDamage = 100;
        record.delayAttackSpeedTime = 0.3f;
        record.speedPlayerBullet = 12;
        record.currentEXP = 0;
        // Repeatable perks show on the cards once every unique perk is owned.
        record.itemsPosRandom.clear();
        if (!IsUnique(perk))
            for (int k = 0; k < kUniquePerkCount; ++k) record.itemsPosRandom.push_back(k * kCardSpacing);
        DataGame::WaveIdData(0);
        DataGame::LevelIdData(1);
        DataGame::ExpLevelidData(4);  // all 13 cards in play
        DataGame::CrystalData(100000);
        hub->mapId = 1;
        hub->countToPlayAds = 0;
        hub->bulletTypes = BulletType::None;

        engine::SceneManager::Get().LoadScene("MainGame");
        StepFrames(2);
        if (!GameController::Instance || !Player::Instance || !LevelSystem::Instance) {
            ADD_FAILURE() << "the map did not start";
            return f;
        }
        LevelSystem::Instance->experience = 1e9f;  // the roll comes from the test, not a level-up

        // The character shoots the map clear, then the roll comes up as a level-up brings it.
        for (int i = 0; i < 60 * 8 && GameController::Instance->run().enemiesAmount != 0; ++i) StepFrames(1);
        if (GameController::Instance->run().enemiesAmount != 0) {
            ADD_FAILURE() << "the map was not cleared";
            return f;
        }
        StepSeconds(0.8f);
        GameController::Instance->PopUpSlotMachine();
        auto* roll = engine::ActiveScene().FindObjectOfType<SlotMachineController>(true);
        if (!roll) {
            ADD_FAILURE() << "no perk roll";
            return f;
        }
        roll->spinRate = 0.02f;
        roll->timeSpin = 0;
        PerkCard* card = nullptr;
        for (int spin = 0; spin < 300 && !card; ++spin) {
            for (int i = 0; i < 600 && roll->spinning(); ++i) StepFrames(1);
            for (auto& ref : roll->chosenBuff)
                if (auto* c = ref.get()->GetComponent<PerkCard>(); c && c->perk == perk) card = c;
            if (!card) roll->Reroll();
        }
        if (!card) {
            ADD_FAILURE() << "the reels never showed " << Perk(perk).name;
            return f;
        }
        StepFrames(2);  // a card that has just come into the window takes its tap from its first frame on
        card->button->onClick.Invoke();
        StepSeconds(1.0f);
        EXPECT_FALSE(roll->entity()->activeSelf());
        EXPECT_EQ(hub->gameState, GameState::Win);

        // Through the gate.
        const int starts = log().Count("wave: 0 Expid");
        Player::Instance->entity()->transform().SetPosition({10.8f, -6.4f, 0});
        engine::Input::SetVirtualAxis("Horizontal", 1);
        for (int i = 0; i < 60 * 4 && DataGame::LevelIdData() == 1; ++i) StepFrames(1);
        engine::Input::SetVirtualAxis("Horizontal", 0);
        if (DataGame::LevelIdData() != 2) {
            ADD_FAILURE() << "the gate was not passed";
            return f;
        }
        // The next map's controller announces itself at its first frame.
        for (int i = 0; i < 60 * 3 && log().Count("wave: 0 Expid") == starts; ++i) StepFrames(1);
        if (log().Count("wave: 0 Expid") == starts || !GameController::Instance || !Player::Instance) {
            ADD_FAILURE() << "the next map did not load";
            return f;
        }
        LevelSystem::Instance->experience = 1e9f;
        // The target takes every hit and does not fall until the measure is done.
        TestTarget* target = Target();
        if (!target) {
            ADD_FAILURE() << "no target on the next map";
            return f;
        }
        target->health = 1e6f;  // small enough for a float to keep every hit's damage exact
        StepSeconds(0.7f);  // the map start's upgrades are in

        Player* body = Player::Instance;
        f.maxHealth = body->playerHealth;
        f.health = body->playerCurrentHealth;
        f.walkSpeed = body->movement ? body->movement->moveSpeed : 0;
        f.jumps = body->jumps;

        // The fight.
        const int hitsBefore = target->hits;
        const float before = target->health;
        int firstHits = -1;
        float firstAt = 0, lastAt = 0;
        int lastHits = 0;
        for (int i = 0; i < 60 * 4; ++i) {
            StepFrames(1);
            if (target->hits > hitsBefore && firstHits < 0) {
                firstHits = target->hits;
                firstAt = engine::Time::time;
                f.damagePerHit = (before - target->health) / static_cast<float>(target->hits - hitsBefore);
            }
            if (firstHits >= 0 && target->hits > lastHits) {
                lastHits = target->hits;
                lastAt = engine::Time::time;
            }
        }
        if (lastHits > firstHits && firstHits >= 0) f.hitInterval = (lastAt - firstAt) / (lastHits - firstHits);
        if (PlayerAttack* a = body->attack) {
            f.back = On(a->backShot);
            f.vertical = On(a->verticalShot);
            f.cross = On(a->crossShot);
            f.multi = On(a->multiShot);
            f.flame = On(a->flamethrower);
        }
        const float exp = LevelSystem::Instance->currentExp;
        target->TakeDamage(1e9f);
        StepFrames(2);
        f.expGained = LevelSystem::Instance->currentExp - exp;
        f.healthAfterClear = body->playerCurrentHealth;
        checkLive(*body);
        return f;
    }

    // The map's target once the map has placed it and it has counted itself in.
    TestTarget* Target() {
        for (int i = 0; i < 60 * 3; ++i) {
            if (auto* t = engine::ActiveScene().FindObjectOfType<TestTarget>(); t && GameController::Instance &&
                GameController::Instance->run().enemiesAmount > 0)
                return t;
            StepFrames(1);
        }
        return nullptr;
    }

    GameManager* hub = nullptr;
    PlayerInfo start;
    // Run while the next map is live, for the flags no number shows.
    std::function<void(Player&)> checkLive = [](Player&) {};
};

struct Case {
    PerkId perk;
    // The fight with the perk against the fight with a perk that changes none of the measures.
    std::function<void(const Fight& base, const Fight& with)> fight;
    // The flags a fight does not measure here, on the next map's body.
    std::function<void(Player&)> live;
};

void Near(float actual, float expected, const char* what) {
    EXPECT_NEAR(actual, expected, expected * 0.03f + 1e-3f) << what;
}

TEST_F(PerkCarryScenarioTest, EveryPerkTakenFromTheRollShowsInTheNextMapsFight) {
    using P = PerkId;
    auto none = [](const Fight&, const Fight&) {};
    auto noFlag = [](Player&) {};
    auto interval = [](float share) {
        // Waits end on a frame: within one frame of the expected interval.
        return [share](const Fight& b, const Fight& w) {
            EXPECT_NEAR(w.hitInterval, b.hitInterval * (1 - share), 1.1f / 60) << "time between hits";
        };
    };
    auto damage = [](float factor) {
        return [factor](const Fight& b, const Fight& w) { Near(w.damagePerHit, b.damagePerHit * factor, "damage per hit"); };
    };
    const Case cases[] = {
        {P::CrossShot, [](const Fight&, const Fight& w) { EXPECT_TRUE(w.cross); }, noFlag},
        {P::DoubleBarrel, none, [](Player& p) { EXPECT_TRUE(p.isDoubleBarrel); }},
        {P::VerticalShot, [](const Fight&, const Fight& w) { EXPECT_TRUE(w.vertical); }, noFlag},
        {P::BackShot, [](const Fight&, const Fight& w) { EXPECT_TRUE(w.back); }, noFlag},
        {P::MultipleShot, [](const Fight&, const Fight& w) { EXPECT_TRUE(w.multi); }, noFlag},
        {P::FireShot, none, [](Player& p) { EXPECT_TRUE(p.isFireShot); }},
        {P::PoisonShot, none, [](Player& p) { EXPECT_TRUE(p.isPoisonShot); }},
        {P::SideWinderShot, damage(1.4f), noFlag},
        {P::FlamethrowerS, [](const Fight&, const Fight& w) { EXPECT_TRUE(w.flame); }, noFlag},
        {P::IceShots, none, [](Player& p) { EXPECT_TRUE(p.isIceShots); }},
        {P::DeathBlastt, none, [](Player& p) { EXPECT_TRUE(p.isDeathBlast); }},
        {P::DeathIceExplode, none, [](Player& p) { EXPECT_EQ(p.DeathIceCount, 1); }},
        {P::BouncyWalls, none, [](Player& p) { EXPECT_TRUE(p.isBouncyWalls); }},
        {P::HealPerk, [](const Fight& b, const Fight& w) { EXPECT_GT(w.health, b.health + 50); }, noFlag},
        {P::TitanShield, none, [](Player& p) { EXPECT_TRUE(p.TitanShield); }},
        {P::LifeSteal, none, [](Player& p) { EXPECT_TRUE(p.isLifeSteal); }},
        {P::Adrenaline, none, [](Player& p) { EXPECT_TRUE(p.isAdrenaline); }},
        {P::PlayerSpeedUp, [](const Fight& b, const Fight& w) { Near(w.walkSpeed, b.walkSpeed * 1.2f, "walk speed"); }, noFlag},
        {P::MaxHpUp, [](const Fight& b, const Fight& w) { Near(w.maxHealth, b.maxHealth * 1.2f, "maximum health"); }, noFlag},
        {P::BandAid, [](const Fight& b, const Fight& w) { Near(w.healthAfterClear - w.health, 0.1f * w.maxHealth, "heal at the clear"); (void)b; }, noFlag},
        {P::HeavyArmor, none, [](Player& p) { EXPECT_FLOAT_EQ(p.heavyArmorPercent, 0.2f); }},
        {P::CombatMedic, none, [](Player& p) { EXPECT_EQ(p.combatMedicCounter, 1); }},
        {P::GunHeart, [](const Fight& b, const Fight& w) {
             Near(w.maxHealth, b.maxHealth * 1.1f, "maximum health");
             Near(w.damagePerHit, b.damagePerHit * 1.1f, "damage per hit");
         }, noFlag},
        {P::Berserk, none, [](Player& p) { EXPECT_EQ(p.berserkCount, 1); }},
        {P::DodgeMaster, none, [](Player& p) { EXPECT_EQ(p.dodgeMasterCount, 1); }},
        {P::JetPack, none, [](Player& p) { EXPECT_TRUE(p.isJetpack); }},
        {P::FastLearner, [](const Fight& b, const Fight& w) { Near(w.expGained, b.expGained * 1.2f, "experience for the clear"); }, noFlag},
        {P::BigAttackSpeedUp, interval(0.3f), noFlag},
        {P::SmallAttackSpeedUp, interval(0.1f), noFlag},
        {P::BigAttackUp, damage(1.3f), noFlag},
        {P::SmallAttackUp, damage(1.1f), noFlag},
        {P::BigCritUp, none, [](Player& p) { EXPECT_FLOAT_EQ(p.bigCritChance, 0.3f); }},
        {P::SmallCritUp, none, [](Player& p) { EXPECT_FLOAT_EQ(p.smallCritChance, 0.1f); }},
        {P::CheckFastShot, damage(1.1f), [](Player&) { EXPECT_FLOAT_EQ(GameController::Instance->run().stats.speedPlayerBullet, 12 * 1.3f); }},
        {P::BuckShot, none, [](Player& p) { EXPECT_TRUE(p.isBuckShot); }},
        {P::TripleJumpActive, [](const Fight&, const Fight& w) { EXPECT_EQ(w.jumps, 3); }, noFlag},
        {P::BulletTime, none, [](Player& p) { EXPECT_TRUE(p.isBulletTime); }},
        {P::FreezeShot, none, [](Player& p) { EXPECT_TRUE(p.isFreezeShot); }},
        {P::Revenge, none, [](Player& p) { EXPECT_TRUE(p.isRevenge); }},
        {P::isChainShott, none, [](Player& p) { EXPECT_TRUE(p.isChainShot); }},
        {P::FocusShot, none, [](Player& p) { EXPECT_TRUE(p.isFocusShot); }},
        {P::ZapStun, none, [](Player& p) { EXPECT_TRUE(p.isZap); }},
        {P::WallGrab, none, [](Player& p) { EXPECT_TRUE(p.canGrabWall); }},
    };
    static_assert(std::size(cases) == kPerkCount, "one row per perk of the catalogue");

    // Titan Shield only changes contact damage, which none of the measures takes.
    const Fight base = Play(PerkId::TitanShield);
    ASSERT_GT(base.hitInterval, 0) << "the character did not shoot the next map's target";
    ASSERT_GT(base.damagePerHit, 0);
    ASSERT_GT(base.expGained, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(Perk(c.perk).name);
        checkLive = c.live;
        const Fight with = Play(c.perk);
        c.fight(base, with);
    }
}

}  // namespace
