#pragma once
// The tuning tables of the perks, the run and the character, assets/data/PerkTuning.json,
// RunTuning.json and PlayerTuning.json. Each is one object of named numbers, read strictly (every key
// present, no unknown key) and checked against the range given with the field, like the enemy table.
// A fault names the file and the key ("PerkTuning.json: healPercent: missing").
//
// The shared tables are read on first use. A file that fails its check is logged as an error once and
// the construction defaults below (the shipped values) are used, so the game still runs; the content
// check reports the fault.
#include <string>
#include <vector>

// What each perk of the roll and the gift panel adds. Fractions add that share of the current value.
struct PerkTuning {
    float healPercent = 40;            // Heal: current health += maximum x this / 100, capped
    float rollCloseHealPercent = 10;   // every roll's closing heal without Combat Medic, capped
    float speedUpFirst = 0.2f;         // Player Speed Up: walk speed on the first take
    float speedUpNext = 0.1f;          // ... on the later takes
    int speedUpCap = 3;
    float maxHpUpFirst = 0.2f;         // Max HP Up: maximum health on the first take
    float maxHpUpNext = 0.1f;
    int maxHpUpCap = 3;
    float bandAidFirst = 0.1f;         // Band Aid: share of the maximum healed per cleared map
    float bandAidStep = 0.05f;
    int bandAidCap = 3;
    float heavyArmorStep = 0.2f;       // Heavy Armor: share of every hit taken away, per take
    int heavyArmorCap = 3;
    int gunHeartCap = 6;               // Gun Heart: takes that still count
    float gunHeartHealth = 0.1f;
    float gunHeartDamage = 0.1f;
    float fastLearnerFirst = 0.2f;     // Fast Learner: experience of every cleared map
    float fastLearnerNext = 0.1f;
    int fastLearnerCap = 3;
    float bigAttackSpeed = 0.3f;       // Big Attack Speed Up: share of the shot delay taken away
    int bigAttackSpeedCap = 1;
    float smallAttackSpeed = 0.1f;
    int smallAttackSpeedCap = 2;
    float bigAttackUp = 0.3f;          // Big Attack Up: base damage
    int bigAttackUpCap = 3;
    float smallAttackUp = 0.1f;
    int smallAttackUpCap = 10;
    float bigCritChance = 0.3f;        // Big Crit Up: chance of double damage
    int bigCritCap = 3;
    float smallCritChance = 0.1f;      // Crit Up: chance of 1.5 x damage
    int smallCritCap = 10;
    float fastShotBulletFirst = 0.3f;  // Fast Shot: bullet speed and base damage, first take
    float fastShotDamageFirst = 0.1f;
    float fastShotBulletNext = 0.15f;
    float fastShotDamageNext = 0.05f;
    int fastShotCap = 3;
    float sideWinderDamage = 0.4f;     // Side Winder Shot: base damage
    float dodgePerCount = 0.1f;        // Dodge Master: chance per take that a hit is dodged
    float adrenalineDodge = 0.2f;      // Adrenaline: chance a hit is ignored
    float adrenalineLowHealth = 0.3f;  // ... below this share of health every hit raises damage
    float adrenalineDamage = 0.2f;

    template <typename V>
    void Visit(V& v) {
        v("healPercent", healPercent);
        v("rollCloseHealPercent", rollCloseHealPercent);
        v("speedUpFirst", speedUpFirst);
        v("speedUpNext", speedUpNext);
        v("speedUpCap", speedUpCap);
        v("maxHpUpFirst", maxHpUpFirst);
        v("maxHpUpNext", maxHpUpNext);
        v("maxHpUpCap", maxHpUpCap);
        v("bandAidFirst", bandAidFirst);
        v("bandAidStep", bandAidStep);
        v("bandAidCap", bandAidCap);
        v("heavyArmorStep", heavyArmorStep);
        v("heavyArmorCap", heavyArmorCap);
        v("gunHeartCap", gunHeartCap);
        v("gunHeartHealth", gunHeartHealth);
        v("gunHeartDamage", gunHeartDamage);
        v("fastLearnerFirst", fastLearnerFirst);
        v("fastLearnerNext", fastLearnerNext);
        v("fastLearnerCap", fastLearnerCap);
        v("bigAttackSpeed", bigAttackSpeed);
        v("bigAttackSpeedCap", bigAttackSpeedCap);
        v("smallAttackSpeed", smallAttackSpeed);
        v("smallAttackSpeedCap", smallAttackSpeedCap);
        v("bigAttackUp", bigAttackUp);
        v("bigAttackUpCap", bigAttackUpCap);
        v("smallAttackUp", smallAttackUp);
        v("smallAttackUpCap", smallAttackUpCap);
        v("bigCritChance", bigCritChance);
        v("bigCritCap", bigCritCap);
        v("smallCritChance", smallCritChance);
        v("smallCritCap", smallCritCap);
        v("fastShotBulletFirst", fastShotBulletFirst);
        v("fastShotDamageFirst", fastShotDamageFirst);
        v("fastShotBulletNext", fastShotBulletNext);
        v("fastShotDamageNext", fastShotDamageNext);
        v("fastShotCap", fastShotCap);
        v("sideWinderDamage", sideWinderDamage);
        v("dodgePerCount", dodgePerCount);
        v("adrenalineDodge", adrenalineDodge);
        v("adrenalineLowHealth", adrenalineLowHealth);
        v("adrenalineDamage", adrenalineDamage);
    }

    // The product of the stepped raises of a perk taken `count` times: first, then next up to the cap.
    static float Stepped(int count, float first, float next, int cap);
};

// The run's own numbers: the run controller's defaults, a new run's record and the defeat's revive.
struct RunTuning {
    float baseDamage = 100;          // the run controller's base damage before the map start sets it
    float expAmount = 50;            // experience of a cleared map before the wave table sets it
    float speedPlayerBullet = 10;
    float newRunHealth = 500;        // a run started from the menu
    float newRunBaseDamage = 50;
    float newRunAttackDelay = 0.4f;  // seconds between shots
    float newRunBulletSpeed = 40;
    float winStateDelay = 0.6f;      // seconds from the last enemy to the state Win
    float reviveHealPercent = 80;    // the revive heals this share of the maximum

    template <typename V>
    void Visit(V& v) {
        v("baseDamage", baseDamage);
        v("expAmount", expAmount);
        v("speedPlayerBullet", speedPlayerBullet);
        v("newRunHealth", newRunHealth);
        v("newRunBaseDamage", newRunBaseDamage);
        v("newRunAttackDelay", newRunAttackDelay);
        v("newRunBulletSpeed", newRunBulletSpeed);
        v("winStateDelay", winStateDelay);
        v("reviveHealPercent", reviveHealPercent);
    }
};

// The character: its body and damage intake, and the movement values of its template (docs/movement.md
// says why they are what they are).
struct PlayerTuning {
    float baseArmor = 5;           // flat amount taken off every shot
    float playerHealth = 100;      // maximum health before the run record sets it
    float knockBackDuration = 1;   // seconds
    float knockbackPower = 100;
    // Body: a circle as tall as the torso picture.
    float bodyRadius = 0.3f;
    // Running: 0.0002 x moveSpeed per step against a drag of 0.001 x extraDrag of the speed per step
    // settles at 0.2 x moveSpeed / extraDrag = 6 units per second, reached in about half a second.
    float moveSpeed = 1200;
    float extraDrag = 40;
    float extraAngularDrag = 40;
    float airControl = 0.3f;
    // Jumping: 0.01 x upForce is the take-off speed, 10 (the speed limit) here.
    float upForce = 1000;
    float sideForce = 1;
    // The extra pull grows over the first half second in the air.
    float gravityForce = 10;
    float exponent = 1;
    // Feet circle at the soles: the legs hold the body's centre about 0.5 over the floor.
    float feetOffsetX = 0;
    float feetOffsetY = -0.45f;  // below the centre; the only tuning value that is negative
    float checkRadius = 0.1f;

    template <typename V>
    void Visit(V& v) {
        v("baseArmor", baseArmor);
        v("playerHealth", playerHealth);
        v("knockBackDuration", knockBackDuration);
        v("knockbackPower", knockbackPower);
        v("bodyRadius", bodyRadius);
        v("moveSpeed", moveSpeed);
        v("extraDrag", extraDrag);
        v("extraAngularDrag", extraAngularDrag);
        v("airControl", airControl);
        v("upForce", upForce);
        v("sideForce", sideForce);
        v("gravityForce", gravityForce);
        v("exponent", exponent);
        v("feetOffsetX", feetOffsetX);
        v("feetOffsetY", feetOffsetY);
        v("checkRadius", checkRadius);
    }
};

class Tuning {
public:
    static constexpr const char* kPerkFile = "PerkTuning.json";
    static constexpr const char* kRunFile = "RunTuning.json";
    static constexpr const char* kPlayerFile = "PlayerTuning.json";

    static const PerkTuning& Perks();
    static const RunTuning& Run();
    static const PlayerTuning& Player();

    // Parse and check one file's text; throw RecordError naming the file and the key at fault.
    static PerkTuning ParsePerks(const std::string& text);
    static RunTuning ParseRun(const std::string& text);
    static PlayerTuning ParsePlayer(const std::string& text);

    // Loads and checks the three files; one line per problem, empty when all is well.
    static std::vector<std::string> CheckAll();

    // Tests: forget the loaded tables (the next use reads the files again).
    static void Reset();
};
