/*
 * Checks the conversion between game records and JSON and the validation of the shipped data
 * files. WriteRecord turns a record into JSON, and ReadRecord goes back in a lenient mode for
 * saves or a strict one for data assets. The DataAssets parsers also check ranges, list lengths
 * and indices. Their faults arrive as RecordError with a text that starts with the file and the
 * field path, and the fault tests compare that text. These tests take a shipped file, break one
 * place in it and hand the text to its parser.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/DataAssets.h"
#include "enemies/templates/EnemyData.h"
#include "platform/Resources.h"
#include "services/AdsSettings.h"

using Json = nlohmann::ordered_json;

namespace {

// Relies on ordered_json, which keeps keys in the order they were written. The plain json type
// sorts them and would hide a changed field order.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

// Returns the text of a shipped data file by value, so callers may alter their copy. The file has
// to be present, as the load result is dereferenced directly.
std::string Asset(const char* file) {
    return *engine::Resources::LoadDataFile(file);
}

TEST(RecordsTest, JsonKeysFollowTheRecordFieldOrder) {
    // The vectors are compared element by element, so a swapped pair fails just as an added or
    // absent name does. Spelling and capitals count too, as in TitanShield. Renaming a key would
    // make older saves lose that value, since lenient reading ignores the unknown name and gives
    // the new one its default.
    const std::vector<std::string> playerInfo = {"canGrabWall",
                                                 "TitanShield",
                                                 "isLifeSteal",
                                                 "isAdrenaline",
                                                 "isTimeStop",
                                                 "isJetpack",
                                                 "isPoisonShot",
                                                 "isFireShot",
                                                 "isBackShot",
                                                 "isMultipleShot",
                                                 "isVerticalShot",
                                                 "isBuckShot",
                                                 "isDoubleBarrel",
                                                 "isFlamethrower",
                                                 "isTripleJump",
                                                 "isBulletTime",
                                                 "isIceShots",
                                                 "isFreezeShot",
                                                 "isBouncyWalls",
                                                 "isSideWinderShot",
                                                 "isRevenge",
                                                 "isChainShot",
                                                 "isFocusShot",
                                                 "isCrossShot",
                                                 "isZap",
                                                 "isDeathBlast",
                                                 "speedUpCount",
                                                 "maxHpUpCount",
                                                 "bandAidCounter",
                                                 "bandAidPercent",
                                                 "combatMedicCounter",
                                                 "heavyArmor",
                                                 "heavyArmorPercent",
                                                 "gunHeartCount",
                                                 "berserkCount",
                                                 "dodgeMasterCount",
                                                 "fastLearnerCount",
                                                 "fastShotCount",
                                                 "DeathIceCount",
                                                 "bigAttackSpeedUpCount",
                                                 "smallAttackSpeedUpCount",
                                                 "bigAttackUpCount",
                                                 "smallAttackUpCount",
                                                 "bigCritUpCount",
                                                 "bigCritChance",
                                                 "smallCritUpCount",
                                                 "smallCritChance",
                                                 "playerHealth",
                                                 "playerCurrentHealth",
                                                 "playerBaseDamage",
                                                 "expAmount",
                                                 "delayAttackSpeedTime",
                                                 "speedPlayerBullet",
                                                 "experience",
                                                 "currentEXP",
                                                 "itemsPosRandom",
                                                 "activePerksId",
                                                 "descriptionsPerksId",
                                                 "dmgCritPercent",
                                                 "armorPercent",
                                                 "jumpPercent",
                                                 "hpRegenPercent",
                                                 "reflectPercent",
                                                 "critPercent",
                                                 "speedPercent",
                                                 "hpPercent",
                                                 "attackSpdPercent",
                                                 "dmgPercent"};
    struct Case {
        const char* record;
        Json json;
        std::vector<std::string> keys;
    };
    // Default-constructed records are enough: fields are written even when they hold their default
    // value, so the full key list always shows. A record that gains a field needs the new name
    // here, in its declared place.
    const Case cases[] = {
        {"PlayerInfo", WriteRecord(PlayerInfo{}), playerInfo},
        {"Rewards",
         WriteRecord(Rewards{}),
         {"rewardType", "isRecieved", "DescriptionsRewards", "amountMissions", "maxAmountMissions", "coins",
          "crystals", "energies"}},
        {"PlayerData", WriteRecord(PlayerData{}), {"playerInfos", "rewards"}},
        {"PlayerDataTemp", WriteRecord(PlayerDataTemp{}), {"playerInfos"}},
        {"WeaponInfo",
         WriteRecord(WeaponInfo{}),
         {"isCrafted", "idGun", "levelGun", "name", "gunType", "AdditionDamage", "shotSpeed"}},
        {"ArmorInfo",
         WriteRecord(ArmorInfo{}),
         {"isCrafted", "idArmor", "levelArmor", "name", "armorType", "AdditionHP", "percentReduceDamClose",
          "percentReduceDamShoot"}},
        {"ShardGun", WriteRecord(ShardGun{}), {"name", "maxAmount", "shardsAmount", "gunType"}},
        {"ShardArmor", WriteRecord(ShardArmor{}), {"name", "maxAmount", "shardsAmount", "armorType"}},
        {"WeaponsData",
         WriteRecord(WeaponsData{}),
         {"weaponInfos", "armorInfos", "shardsGunInfos", "shardsArmorInfos"}},
        {"WeaponDataTemp", WriteRecord(WeaponDataTemp{}), {"weaponInfos"}},
        {"WaveInfo",
         WriteRecord(WaveInfo{}),
         {"ExpToPassLv", "ExpInLv", "playerPos", "EnemyAmount", "imgType", "goldEarn"}},
        {"WaveData", WriteRecord(WaveData{}), {"waveInfos"}},
        {"GameValues",
         WriteRecord(GameValues{}),
         {"version", "showVideo", "totalCoins", "musicVolume", "randomText"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.json), c.keys) << c.record;
}

TEST(RecordsTest, ValuesWriteAsTheirJsonForms) {
    WeaponInfo w;
    w.gunType = GunType::AK;
    // The float nearest to 0.4 prints as 0.4000000059604645 once widened to double. The short 0.4
    // expected below shows that floats are written in their own shortest form. The gun type goes
    // out as its number, 2 for AK.
    w.AdditionDamage = 0.4f;
    EXPECT_EQ(
        WriteRecord(w).dump(),
        R"({"isCrafted":false,"idGun":0,"levelGun":0,"name":"","gunType":2,"AdditionDamage":0.4,"shotSpeed":0.0})");
    WaveInfo wave;
    wave.playerPos = {{1.5f, -2, 0}};
    // A whole float keeps its decimal part, -2.0 and not -2, and each vector becomes an object
    // with named parts instead of a list of three numbers.
    EXPECT_EQ(WriteRecord(wave)["playerPos"].dump(), R"([{"x":1.5,"y":-2.0,"z":0.0}])");
    Rewards r;
    r.isRecieved = {true, false};
    // Booleans have to come out as true and false. Numbers would not do, since the reader rejects
    // 1 for a boolean field even in lenient mode.
    EXPECT_EQ(WriteRecord(r)["isRecieved"].dump(), "[true,false]");

    // A save written and read back is the same record.
    PlayerData p = DataAssets::ParsePlayerData(Asset(DataAssets::kPlayerDataFile), 5);
    // Puts values into a text list and a float on top of the shipped record, so that these kinds
    // of field make the round trip with content of their own.
    p.playerInfos[0].descriptionsPerksId = {"Life steal"};
    p.playerInfos[0].bigCritChance = 0.15f;
    // Both sides are compared as JSON. A field left out of writing as well as reading would go
    // unnoticed here; the key lists in the test above catch that.
    EXPECT_EQ(WriteRecord(ReadRecord<PlayerData>(WriteRecord(p), ReadMode::Lenient)), WriteRecord(p));
    // The same through nlohmann's own conversions, which the save kit uses.
    EXPECT_EQ(WriteRecord(Json(p).get<PlayerData>()), WriteRecord(p));
    // The plain json type sorts its keys, so this passes only if reading finds fields by name and
    // not by position.
    EXPECT_EQ(WriteRecord(nlohmann::json(p).get<PlayerData>()), WriteRecord(p));
}

TEST(RecordsTest, SaveFilesReadLenientlyAndDataAssetsStrictly) {
    // Holds one known field and one that no weapon record has, and lacks the rest, so a single
    // input shows how the two modes differ. Lenient reading fills the gaps with defaults and
    // passes over futureField.
    Json j = {{"isCrafted", true}, {"futureField", 3}};
    WeaponInfo w = ReadRecord<WeaponInfo>(j, ReadMode::Lenient);
    EXPECT_TRUE(w.isCrafted);
    EXPECT_EQ(w.levelGun, 0);  // missing: the default
    try {
        ReadRecord<WeaponInfo>(j, ReadMode::Strict);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the test
        // go on to the check after the handler.
        ADD_FAILURE() << "strict read accepted a missing field";
    } catch (const RecordError& e) {
        // Strict reading stops at its first fault. isCrafted is present, so idGun, the next field
        // in record order, is the one named; the unknown futureField is not what gets reported.
        EXPECT_STREQ(e.what(), "idGun: missing");
    }
    // A wrong type is a fault in both modes.
    EXPECT_THROW(ReadRecord<WeaponInfo>(Json{{"isCrafted", 1}}, ReadMode::Lenient), RecordError);
}

// Mutates one shipped asset and checks the message names the file, the field and the index.
TEST(RecordsTest, DataAssetFaultsNameFileFieldAndIndex) {
    // One way to break a shipped file: mutate edits the parsed document in place, and message is
    // the start of the error that its parser has to give.
    struct Case {
        const char* file;
        std::function<void(Json&)> mutate;
        const char* message;
    };
    // Each row makes a single edit, and the path in the message leads to it: rewards[5].coins[2]
    // is the third coin entry of the sixth reward. Several rows depend on the sizes of the shipped
    // lists. Erasing entry 30 of the 31 positions in waveInfos[2] leaves 30 against 31 in ExpInLv,
    // and erasing entry 4 of five energies leaves 4 where 5 are needed. When the data files change
    // size, these numbers have to change with them.
    const Case cases[] = {
        {DataAssets::kPlayerDataFile, [](Json& d) { d["rewards"][5]["coins"][2] = "x"; },
         "PlayerData.json: rewards[5].coins[2]: expected an integer, found a string"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["playerInfos"][0].erase("isZap"); },
         "PlayerData.json: playerInfos[0].isZap: missing"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["playerInfos"][0]["isZapp"] = false; },
         "PlayerData.json: playerInfos[0].isZapp: unknown field"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["rewards"][6]["energies"].erase(4); },
         "PlayerData.json: rewards[6].energies: 4 entries, one per wave needs 5"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["rewards"][2]["rewardType"] = 3; },
         "PlayerData.json: rewards[2].rewardType: 3 is not a reward type"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["rewards"][0]["maxAmountMissions"][1] = 0; },
         "PlayerData.json: rewards[0].maxAmountMissions[1]: must be above 0"},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["playerInfos"] = Json::array(); },
         "PlayerData.json: playerInfos: no player record"},
        {DataAssets::kWaveDataFile, [](Json& d) { d["waveInfos"][2]["playerPos"].erase(30); },
         "WaveData.json: waveInfos[2].playerPos: 30 entries, but ExpInLv has 31"},
        {DataAssets::kWaveDataFile, [](Json& d) { d["waveInfos"][1]["playerPos"][4].erase("y"); },
         "WaveData.json: waveInfos[1].playerPos[4].y: missing"},
        {DataAssets::kWaveDataFile, [](Json& d) { d["waveInfos"][0]["ExpToPassLv"].erase(25); },
         "WaveData.json: waveInfos[0].ExpToPassLv: 25 entries"},
        {DataAssets::kWaveDataFile, [](Json& d) { d["waveInfos"][3]["imgType"][7] = 9; },
         "WaveData.json: waveInfos[3].imgType[7]: 9 is not a shard kind"},
        {DataAssets::kWeaponsDataFile, [](Json& d) { d["weaponInfos"][1]["gunType"] = 7; },
         "WeaponsData.json: weaponInfos[1].gunType: value 7 is not one of 0..2"},
        {DataAssets::kWeaponsDataFile, [](Json& d) { d["armorInfos"][2]["idArmor"] = 1; },
         "WeaponsData.json: armorInfos[2].idArmor: 1 does not match its place in the list (2)"},
        {DataAssets::kWeaponsDataFile, [](Json& d) { d["shardsArmorInfos"][0]["maxAmount"] = 2.5; },
         "WeaponsData.json: shardsArmorInfos[0].maxAmount: expected an integer, found a number with a "
         "fraction"},
        {DataAssets::kWeaponsDataFile, [](Json& d) { d["weaponInfos"][0]["isCrafted"] = false; },
         "WeaponsData.json: weaponInfos[0].isCrafted: the starting weapon must be owned"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for every case, so an edit from one row cannot carry over into the next.
        Json doc = Json::parse(Asset(c.file));
        c.mutate(doc);
        // Goes back to text because the parsers take text. The case then passes through the same
        // steps as a file read from disk.
        const std::string text = doc.dump();
        try {
            // The names are compared as std::string, since comparing two character pointers would
            // compare addresses. Player data also needs the number of waves, here 5, because
            // reward lists hold one entry per wave.
            if (std::string(c.file) == DataAssets::kPlayerDataFile)
                DataAssets::ParsePlayerData(text, 5);
            else if (std::string(c.file) == DataAssets::kWaveDataFile)
                DataAssets::ParseWaveData(text);
            else
                DataAssets::ParseWeaponsData(text);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const RecordError& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix. The rest of the message stays free, which lets the ExpToPassLv
            // row give no more than its count of 25 entries.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    try {
        // Text cut off inside a list fails in the JSON library before any field is read. The fault
        // still has to arrive as a RecordError that names the file.
        DataAssets::ParseWaveData("{\"waveInfos\": [");
        ADD_FAILURE() << "accepted broken JSON";
    } catch (const RecordError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("WaveData.json: not valid JSON", 0), 0u) << e.what();
    }
}

TEST(RecordsTest, ShippedAssetsHoldWhatTheGameIndexes) {
    // Faults come back as a list of texts. Comparing with an empty list, instead of only asking
    // whether it is empty, prints them when the test fails.
    EXPECT_EQ(DataAssets::CheckAll(), std::vector<std::string>{});
    WaveData waves = DataAssets::ParseWaveData(Asset(DataAssets::kWaveDataFile));
    // The number of maps in each wave, taken from the length of ExpInLv. It serves below as the
    // upper limit for the mission targets of the first five rewards: a target for the first wave
    // may be at most 25, for the others at most 31.
    std::vector<size_t> maps;
    for (auto& w : waves.waveInfos) maps.push_back(w.ExpInLv.size());
    EXPECT_EQ(maps, (std::vector<size_t>{25, 31, 31, 31, 31}));

    // The waves are parsed first because their count is needed to check the per-wave lists of the
    // player data.
    PlayerData p = DataAssets::ParsePlayerData(Asset(DataAssets::kPlayerDataFile), waves.waveInfos.size());
    const PlayerInfo& run = p.playerInfos[0];
    // The run record as the menu's run reset leaves it.
    EXPECT_EQ(run.playerHealth, 500);
    EXPECT_EQ(run.playerCurrentHealth, 500);
    EXPECT_EQ(run.playerBaseDamage, 50);
    EXPECT_FLOAT_EQ(run.delayAttackSpeedTime, 0.4f);
    EXPECT_EQ(run.speedPlayerBullet, 40);
    // A run begins on the first map of the first wave, so these two numbers are stored in both
    // files and have to agree. Changing the opening entries of the wave file means changing the
    // player file as well.
    EXPECT_EQ(run.expAmount, waves.waveInfos[0].ExpInLv[0]);
    EXPECT_EQ(run.experience, waves.waveInfos[0].ExpToPassLv[0]);
    // Progress lines can be met: no target above the wave's map count.
    for (int line = 0; line < 5; ++line)
        for (size_t w = 0; w < maps.size(); ++w)
            EXPECT_LE(static_cast<size_t>(p.rewards[line].maxAmountMissions[w]), maps[w]) << line << " " << w;

    WeaponsData weapons = DataAssets::ParseWeaponsData(Asset(DataAssets::kWeaponsDataFile));
    // A fatal check, because the lines below index into this list and must not run on a shorter
    // one.
    ASSERT_EQ(weapons.weaponInfos.size(), 3u);
    EXPECT_EQ(weapons.weaponInfos[1].gunType, GunType::ShotGun);
    EXPECT_FALSE(weapons.weaponInfos[1].isCrafted);
    // Guns and gun shards are not listed in the same order: entry 1 is the ShotGun among the
    // weapons but the AK among the shards. Match them by gun type and not by position.
    EXPECT_EQ(weapons.shardsGunInfos[1].gunType, GunType::AK);
    // Armour 0 is the stored default selection and is applied in every run, so it is owned from the start.
    EXPECT_TRUE(weapons.armorInfos[0].isCrafted);
    EXPECT_EQ(weapons.shardsArmorInfos.size(), 3u);
}

}  // namespace

// A number the JSON reader cannot hold (1e999) is a fault of the file like any other, in every data
// table; it used to escape the loaders as an exception of the JSON library.
TEST(RecordsTest, NumbersPastTheDoubleRangeAreFileFaults) {
    // One data table with its own way in: mark picks a numeric field, and parse hides the
    // different parser signatures, such as the wave count that player data needs.
    struct Case {
        const char* file;
        std::function<void(Json&)> mark;  // writes 424242 where the text then gets the bad number
        std::function<void(const std::string&)> parse;
    };
    const Case cases[] = {
        {DataAssets::kWaveDataFile, [](Json& d) { d["waveInfos"][1]["ExpInLv"][3] = 424242; },
         [](const std::string& t) { DataAssets::ParseWaveData(t); }},
        {DataAssets::kPlayerDataFile, [](Json& d) { d["playerInfos"][0]["playerHealth"] = 424242; },
         [](const std::string& t) { DataAssets::ParsePlayerData(t, 5); }},
        {DataAssets::kWeaponsDataFile, [](Json& d) { d["weaponInfos"][1]["AdditionDamage"] = 424242; },
         [](const std::string& t) { DataAssets::ParseWeaponsData(t); }},
        {EnemyData::kFile, [](Json& d) { d["enemies"][2]["speed"] = 424242; },
         [](const std::string& t) { EnemyData::Parse(t); }},
    };
    for (const Case& c : cases) {
        // Adds the file name to any failure in this pass, as the same checks run for all four
        // tables.
        SCOPED_TRACE(c.file);
        Json doc = Json::parse(Asset(c.file));
        c.mark(doc);
        std::string text = doc.dump();
        // The bad number has to go in as text. 1e999 lies beyond the largest double, about
        // 1.8e308; held as a Json value it would be infinity, which the library writes as null.
        // The 6 is the length of the marker, and only its first occurrence is replaced, so the
        // marker must not appear earlier in the file.
        text.replace(text.find("424242"), 6, "1e999");
        try {
            c.parse(text);
            ADD_FAILURE() << "accepted 1e999";
        } catch (const RecordError& e) {
            // The fault belongs to the text as a whole, so the message names the file and says it
            // is not valid JSON, with no field path to expect.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.file) + ": not valid JSON", 0), 0u)
                << e.what();
        }
    }
    AdsSettings settings;
    std::vector<std::string> problems;
    // Advert settings report the same fault another way: Parse returns false and adds a text to
    // the list instead of throwing. The list is checked for being non-empty before its first entry
    // is read.
    EXPECT_FALSE(AdsSettings::Parse("{\"localAds\": {\"fillRate\": -1e999}}", settings, problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].rfind("services.json: not valid JSON", 0), 0u) << problems[0];
}
