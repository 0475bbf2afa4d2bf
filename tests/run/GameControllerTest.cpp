/*
 * Drives the run controller through the event bus and a few direct calls, then checks what it
 * changes in the saved data, the character, the experience bar and the perk panel. Begin starts a
 * run at a given wave and level, both counted from zero, so whatever the start should read is set
 * before it. Some results come in the same call as the event and others after a delay, which is
 * why many tests step the clock before the last checks. Event counters are taken after Begin and
 * before the event under test.
 */
#include <gtest/gtest.h>

#include "run/RunFixture.h"

using Observer::EventDispatcher;

TEST_F(RunFixture, MapClearedStepsRunOnceWhenTheCountReachesZero) {
    struct Case {
        int enemies, deactivations, cleared;
    };
    // Deactivations past zero (pooled enemies handed back, the scene unloading) no longer clear again.
    for (Case c : {Case{3, 2, 0}, Case{3, 3, 1}, Case{1, 4, 1}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.enemies << " enemies, " << c.deactivations << " removed");
        // The fixture is rebuilt by hand for each case so that no count or state carries over.
        // Tearing down first keeps the calls paired with the SetUp before the test and the
        // TearDown after it, which the test framework makes itself.
        TearDown();
        SetUp();
        Begin(0, 1, 1);
        int& gate = Posts(EventID::GateOpen);
        controller->run().enemiesAmount = c.enemies;
        const float expBefore = bar->currentExp;
        for (int i = 0; i < c.deactivations; ++i) EventDispatcher::Instance().PostEvent(EventID::UpdateEnemyAmount);
        EXPECT_EQ(gate, c.cleared);
        EXPECT_EQ(character->calls["BandAidBuff"], c.cleared);
        // The reward is compared as a difference, so experience the bar already held does not
        // matter; a case that does not clear must add exactly 0.
        EXPECT_FLOAT_EQ(bar->currentExp - expBefore, c.cleared * controller->run().stats.expAmount);
        StepSeconds(0.7f);
        EXPECT_EQ(hub->gameState == GameState::Win, c.cleared == 1);
    }
}

TEST_F(RunFixture, MapClearedKeepsOnlyTheLastAimedTargetAndHidesEnemyBullets) {
    Begin(0, 1, 1);
    engine::Entity* bullets = scene().CreateEntity("EnemyBullets");
    controller->run().enemyBulletHolder = bullets->ref();
    engine::Entity* aimed = scene().CreateEntity("Aimed");
    // The aimed target is second in the list, so merely keeping the first entry would fail the
    // test.
    controller->run().targetEnemies = {scene().CreateEntity("Other")->ref(), aimed->ref()};
    character->lastTarget = aimed->ref();
    controller->run().enemiesAmount = 1;
    controller->UpdateEnemyAmount();
    ASSERT_EQ(controller->run().targetEnemies.size(), 1u);
    EXPECT_EQ(controller->run().targetEnemies[0].get(), aimed);
    EXPECT_FALSE(bullets->activeSelf());
    EXPECT_GE(character->calls["StopShoot"], 1);
}

TEST_F(RunFixture, PassingTheGateGoesToTheNextMapOrCompletesTheWave) {
    struct Case {
        int level;
        bool last;
    };
    // The number of maps in a wave is taken from its experience table, so the cases follow the
    // data. With 10 entries, level 8 still leads to another map and level 9 completes the wave.
    const int mapCount = static_cast<int>(DataAssets::Waves()->waveInfos[0].ExpInLv.size());
    for (Case c : {Case{0, false}, Case{mapCount - 2, false}, Case{mapCount - 1, true}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        Begin(0, c.level, 1);
        int& next = Posts(EventID::NextMap);
        int& complete = Posts(EventID::CompleteWave);
        EventDispatcher::Instance().PostEvent(EventID::OnPlayerWin);
        // The level counter rises at once and also on the last map, while the follow-up event is
        // checked after a quarter of a second.
        EXPECT_EQ(DataGame::LevelIdData(), c.level + 1);
        StepSeconds(0.25f);
        EXPECT_EQ(next, c.last ? 0 : 1);
        EXPECT_EQ(complete, c.last ? 1 : 0);
        // Perks are saved on the way to another map of the wave, not when the wave is complete.
        EXPECT_EQ(character->calls["savePerk"], c.last ? 0 : 1);
    }
}

TEST_F(RunFixture, ProgressRewardsRiseOncePerMapWon) {
    Begin(2, 0, 1);
    auto& rewards = hub->playerData->rewards;
    for (size_t i = 0; i < 5; ++i) rewards[i].amountMissions[2] = 0;
    rewards[3].amountMissions[2] = 4;  // already past this map: left alone
    DataGame::LevelIdData(1);
    controller->CheckRewardCollect();
    // The second call at the same level must add nothing, so a counter at 0 ends at 1 and not 2.
    controller->CheckRewardCollect();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rewards[i].amountMissions[2], i == 3 ? 4 : 1) << "line " << i;
}

TEST_F(RunFixture, KillEventsRaiseTheirMissionCounters) {
    Begin(0, 1, 1);
    struct Case {
        EventID event;
        size_t line;
        std::vector<size_t> missions;
    };
    const std::vector<Case> cases = {
        {EventID::CheckKillWalkingEnemy, 5, {0, 1}}, {EventID::CheckKillStandShotEnemy, 5, {2}},
        {EventID::CheckKillFlyingEnemy, 5, {3}},     {EventID::CheckKillWalkingShotEnemy, 5, {4}},
        {EventID::CheckKillBigWalkingEnemy, 6, {0}}, {EventID::CheckKillBigWalkingShotE, 6, {1}},
        {EventID::CheckKillBossWave3, 6, {2}},       {EventID::CheckKillBossWave4, 6, {3}},
        {EventID::CheckKillBossWave5, 6, {4}},
    };
    auto& rewards = hub->playerData->rewards;
    for (const Case& c : cases) {
        SCOPED_TRACE(EventIDName(c.event));
        std::vector<int> before[2] = {rewards[5].amountMissions, rewards[6].amountMissions};
        EventDispatcher::Instance().PostEvent(c.event);
        for (size_t line : {5u, 6u})
            for (size_t m = 0; m < before[line - 5].size(); ++m) {
                // Both line and mission must match, so the loop also proves that the other
                // counters on these two lines stay as they were.
                bool raised = line == c.line && std::find(c.missions.begin(), c.missions.end(), m) != c.missions.end();
                EXPECT_EQ(rewards[line].amountMissions[m], before[line - 5][m] + (raised ? 1 : 0))
                    << "line " << line << " mission " << m;
            }
    }
}

TEST_F(RunFixture, PerkListsKeepActivePerksUniqueAndAppendTheRest) {
    Begin(0, 1, 1);
    // The lists are emptied after Begin so that the comparisons see nothing but the ids posted
    // here.
    record().activePerksId.clear();
    record().itemsPosRandom.clear();
    record().descriptionsPerksId.clear();
    auto& bus = EventDispatcher::Instance();
    for (int id : {4, 7, 4}) bus.PostEvent(EventID::UpdateActivePerks, id);
    for (int pos : {2, 2}) bus.PostEvent(EventID::UpdatePerksPosRandom, pos);
    for (const char* d : {"Jetpack", "Jetpack"}) bus.PostEvent(EventID::UpdateDescriptions, d);
    // The repeated 4 is dropped and the order of arrival kept. The other two lists keep their
    // repeats, so the three lists need not have equal lengths.
    EXPECT_EQ(record().activePerksId, (std::vector<int>{4, 7}));
    EXPECT_EQ(record().itemsPosRandom, (std::vector<int>{2, 2}));
    EXPECT_EQ(record().descriptionsPerksId, (std::vector<std::string>{"Jetpack", "Jetpack"}));
}

TEST_F(RunFixture, ShotDamageOnTheFirstMapComesFromTheGunThenTheUpgrade) {
    DataGame::CurrentGunTypeData(1);
    DataGame::ArmorIdData(0);
    record().dmgPercent = 0.5f;
    record().playerBaseDamage = 7;
    const float gunBonus = hub->weaponsData->weaponInfos[1].AdditionDamage;
    Begin(0, 0, 0);
    // The recorded base damage of 7 is ignored on the first map: the value is built from the gun's
    // bonus plus 100.
    EXPECT_FLOAT_EQ(controller->run().stats.baseDamage(), gunBonus + 100);
    StepSeconds(0.15f);
    // The upgrade arrives shortly after the start and multiplies the whole sum. With a gun bonus
    // of 20, damage goes from 120 to 180.
    EXPECT_FLOAT_EQ(controller->run().stats.baseDamage(), (gunBonus + 100) * 1.5f);
}

TEST_F(RunFixture, LaterMapsCarryTheRecordAndSkipTheDamageUpgrade) {
    record().playerBaseDamage = 140;
    record().playerCurrentHealth = 33;
    record().playerHealth = 120;
    record().dmgPercent = 0.5f;
    record().canGrabWall = true;
    Begin(0, 2, 3);
    StepSeconds(0.6f);
    // Had the half-again upgrade been applied here too, the damage would read 210.
    EXPECT_FLOAT_EQ(controller->run().stats.baseDamage(), 140);
    EXPECT_FLOAT_EQ(character->currentHealth, 33);
    EXPECT_FLOAT_EQ(character->maxHealth, 120);
    EXPECT_TRUE(character->grabWall);
    EXPECT_EQ(character->calls["SetHPNextLv"], 1);
    EXPECT_FALSE(slot->activeSelf());  // the wave-start roll is for a wave's first map only
}

TEST_F(RunFixture, FirstMapOfAWaveBringsUpThePerkRoll) {
    Begin(1, 0, 4);
    StepSeconds(0.55f);
    // The panel opens between 0.55 and 0.65 seconds after the start; the first check guards
    // against it coming early.
    EXPECT_FALSE(slot->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(slot->activeSelf());
}
