/*
 * Turns JSON text into checked records and keeps one shared copy of each kind. On a miss in the
 * scene's store, an accessor loads the file, parses it, reads the fields strictly and then checks
 * ranges and how the lists fit together; the first fault is thrown as a RecordError. Player data
 * is checked against the number of waves, so its accessor brings in the wave table first, while
 * weapons stand alone. CheckAll runs the same parsers but bypasses the store, so it neither uses
 * nor changes the shared records.
 */
#include "core/DataAssets.h"

#include <fmt/format.h>

#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Lives in the persistent scene, which ends with the app: a new app (a test, a restart) reads the
// files again.
class AssetStore final : public engine::SceneService {
public:
    explicit AssetStore(engine::Scene&) {}
    // Each pointer stays null until its accessor has loaded and checked the file. Holders share
    // the record, so an edit through one pointer is seen by the rest.
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<WeaponsData> weapons;
    std::shared_ptr<WaveData> waves;
};

// Looked up on each call instead of being kept in a static, because a kept reference would outlive
// the scene that owns the store.
AssetStore& Store() {
    return engine::SceneManager::Get().persistentScene().Service<AssetStore>();
}

// Builds messages such as "WaveData.json: waveInfos[2].goldEarn: must not be negative". Being
// noreturn, it lets the checks below carry on as if the condition they tested holds.
[[noreturn]] void Fault(const char* file, const std::string& where, const std::string& what) {
    throw RecordError(fmt::format("{}: {}: {}", file, where, what));
}

Json ParseText(const char* file, const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers past the double range (1e999)
        // Rethrown as RecordError so callers meet one error type for bad syntax and bad fields
        // alike.
        throw RecordError(fmt::format("{}: not valid JSON: {}", file, e.what()));
    }
}

template <typename R>
R ReadStrict(const char* file, const Json& doc) {
    try {
        return ReadRecord<R>(doc, ReadMode::Strict);
    } catch (const RecordError& e) {
        // The reader's own message does not go through Fault, so the file name is put in front
        // here.
        throw RecordError(fmt::format("{}: {}", file, e.what()));
    }
}

std::string LoadFile(const char* file) {
    std::string error;
    auto text = engine::Resources::LoadDataFile(file, &error);
    // An empty result means the load failed, and the reason is in error; an empty file that loads
    // would instead fail later, in ParseText.
    if (!text) throw RecordError(fmt::format("{}: {}", file, error));
    return *text;
}

std::string Idx(const char* list, size_t i) {
    return fmt::format("{}[{}]", list, i);
}

}  // namespace

// Returns the first problem as text instead of throwing, so each caller can add its own context.
// With 10 waves, a third line holding 9 coins entries gives "rewards[2].coins: 9 entries, one per
// wave needs 10".
std::string DataAssets::RewardsShapeProblem(const std::vector<Rewards>& rewards, size_t lines,
                                            size_t waveCount) {
    if (rewards.size() != lines) return fmt::format("{} mission lines, expected {}", rewards.size(), lines);
    for (size_t i = 0; i < rewards.size(); ++i) {
        const Rewards& r = rewards[i];
        const std::pair<const char*, size_t> lists[] = {{"isRecieved", r.isRecieved.size()},
                                                        {"DescriptionsRewards", r.DescriptionsRewards.size()},
                                                        {"amountMissions", r.amountMissions.size()},
                                                        {"maxAmountMissions", r.maxAmountMissions.size()},
                                                        {"coins", r.coins.size()},
                                                        {"crystals", r.crystals.size()},
                                                        {"energies", r.energies.size()}};
        // Only short lists are refused; entries beyond waveCount are allowed.
        for (auto& [name, size] : lists)
            if (size < waveCount)
                return fmt::format("rewards[{}].{}: {} entries, one per wave needs {}", i, name, size,
                                   waveCount);
    }
    return {};
}

WaveData DataAssets::ParseWaveData(const std::string& text) {
    const char* file = kWaveDataFile;
    WaveData d = ReadStrict<WaveData>(file, ParseText(file, text));
    // Checks run from structure to values: list sizes are settled first, so the later loops can
    // index without bounds tests.
    if (d.waveInfos.empty()) Fault(file, "waveInfos", "no waves");
    for (size_t w = 0; w < d.waveInfos.size(); ++w) {
        const WaveInfo& wave = d.waveInfos[w];
        const std::string at = Idx("waveInfos", w);
        // ExpInLv sets the number of maps in the wave, and the other per-map lists must match it
        // exactly.
        const size_t maps = wave.ExpInLv.size();
        if (maps == 0) Fault(file, at + ".ExpInLv", "no maps (one entry per map)");
        const std::pair<const char*, size_t> perMap[] = {{"playerPos", wave.playerPos.size()},
                                                         {"EnemyAmount", wave.EnemyAmount.size()},
                                                         {"imgType", wave.imgType.size()}};
        for (auto& [name, size] : perMap)
            if (size != maps)
                Fault(file, at + "." + name,
                      fmt::format("{} entries, but ExpInLv has {} (one per map)", size, maps));
        // At most one level-up per cleared map, and the threshold after the last one is read too.
        if (wave.ExpToPassLv.size() < maps + 1)
            Fault(file, at + ".ExpToPassLv",
                  fmt::format("{} entries, a wave of {} maps can reach level {} and needs {}",
                              wave.ExpToPassLv.size(), maps, maps, maps + 1));
        // Has its own loop because this list is longer than the map count; entries past the
        // required ones are checked too. The negated comparison also refuses NaN.
        for (size_t k = 0; k < wave.ExpToPassLv.size(); ++k)
            if (!(wave.ExpToPassLv[k] > 0))
                Fault(file, fmt::format("{}.ExpToPassLv[{}]", at, k), "must be above 0");
        // One index serves all three lists here, which holds only because their sizes were
        // compared above.
        for (size_t m = 0; m < maps; ++m) {
            if (wave.ExpInLv[m] < 0)
                Fault(file, fmt::format("{}.ExpInLv[{}]", at, m), "must not be negative");
            if (wave.EnemyAmount[m] < 0)
                Fault(file, fmt::format("{}.EnemyAmount[{}]", at, m), "must not be negative");
            if (wave.imgType[m] < 0 || wave.imgType[m] > 4)
                Fault(file, fmt::format("{}.imgType[{}]", at, m),
                      fmt::format("{} is not a shard kind (0 to 4)", wave.imgType[m]));
        }
        if (wave.goldEarn < 0) Fault(file, at + ".goldEarn", "must not be negative");
    }
    return d;
}

// waveCount should come from a wave table that passed its checks. With 0, the per-wave loops below
// would have nothing to check.
PlayerData DataAssets::ParsePlayerData(const std::string& text, size_t waveCount) {
    const char* file = kPlayerDataFile;
    PlayerData d = ReadStrict<PlayerData>(file, ParseText(file, text));
    if (d.playerInfos.empty()) Fault(file, "playerInfos", "no player record (index 0 is the run record)");
    for (size_t i = 0; i < d.playerInfos.size(); ++i) {
        const PlayerInfo& p = d.playerInfos[i];
        if (!(p.playerHealth > 0)) Fault(file, Idx("playerInfos", i) + ".playerHealth", "must be above 0");
        if (!(p.delayAttackSpeedTime > 0))
            Fault(file, Idx("playerInfos", i) + ".delayAttackSpeedTime", "must be above 0");
    }
    // Tested before the shape check so that a wrong line count gets this message; the same test
    // inside RewardsShapeProblem then passes.
    if (d.rewards.size() != kRewardLines)
        Fault(file, "rewards",
              fmt::format("{} mission lines, the game uses {}", d.rewards.size(), kRewardLines));
    std::string shape = RewardsShapeProblem(d.rewards, kRewardLines, waveCount);
    if (!shape.empty())
        throw RecordError(fmt::format("{}: {} (the wave table has {} waves)", file, shape, waveCount));
    for (size_t i = 0; i < d.rewards.size(); ++i) {
        const Rewards& r = d.rewards[i];
        const std::string at = Idx("rewards", i);
        if (r.rewardType < 0 || r.rewardType > kRewardTypeMax)
            Fault(file, at + ".rewardType",
                  fmt::format("{} is not a reward type (0 to {})", r.rewardType, kRewardTypeMax));
        // Reads the lists up to waveCount without bounds tests, relying on the shape check above.
        // Extra entries are not looked at.
        for (size_t w = 0; w < waveCount; ++w) {
            // The target must be at least 1, while progress and reward amounts may be 0.
            if (r.maxAmountMissions[w] <= 0)
                Fault(file, fmt::format("{}.maxAmountMissions[{}]", at, w), "must be above 0");
            if (r.amountMissions[w] < 0)
                Fault(file, fmt::format("{}.amountMissions[{}]", at, w), "must not be negative");
            if (r.coins[w] < 0 || r.crystals[w] < 0 || r.energies[w] < 0)
                Fault(file, fmt::format("{}[{}]", at, w), "reward amounts must not be negative");
        }
    }
    return d;
}

WeaponsData DataAssets::ParseWeaponsData(const std::string& text) {
    const char* file = kWeaponsDataFile;
    WeaponsData d = ReadStrict<WeaponsData>(file, ParseText(file, text));
    if (d.weaponInfos.empty()) Fault(file, "weaponInfos", "no weapons");
    if (d.armorInfos.empty()) Fault(file, "armorInfos", "no armours");
    // An id must equal its position, so the third record needs idGun 2. This rules out duplicates
    // and gaps, and lets an id serve as an index.
    for (size_t i = 0; i < d.weaponInfos.size(); ++i)
        if (d.weaponInfos[i].idGun != static_cast<int>(i))
            Fault(file, Idx("weaponInfos", i) + ".idGun",
                  fmt::format("{} does not match its place in the list ({})", d.weaponInfos[i].idGun, i));
    for (size_t i = 0; i < d.armorInfos.size(); ++i)
        if (d.armorInfos[i].idArmor != static_cast<int>(i))
            Fault(file, Idx("armorInfos", i) + ".idArmor",
                  fmt::format("{} does not match its place in the list ({})", d.armorInfos[i].idArmor, i));
    // Index 0 is known to exist because an empty weapon list was refused above.
    if (!d.weaponInfos[0].isCrafted)
        Fault(file, "weaponInfos[0].isCrafted", "the starting weapon must be owned");
    // Gun shard record i belongs to gun i + 1; the starting gun has none.
    if (d.shardsGunInfos.size() > d.weaponInfos.size() - 1)
        Fault(file, "shardsGunInfos",
              fmt::format("{} records for {} guns beyond the starting one", d.shardsGunInfos.size(),
                          d.weaponInfos.size() - 1));
    // Unlike guns, armours have no starting entry set aside, so there may be as many records as
    // armours. Fewer are accepted in both lists.
    if (d.shardsArmorInfos.size() > d.armorInfos.size())
        Fault(file, "shardsArmorInfos",
              fmt::format("{} records for {} armours", d.shardsArmorInfos.size(), d.armorInfos.size()));
    // A shard count of 0 passes, but the maximum must be at least 1.
    for (size_t i = 0; i < d.shardsGunInfos.size(); ++i) {
        if (d.shardsGunInfos[i].maxAmount <= 0)
            Fault(file, Idx("shardsGunInfos", i) + ".maxAmount", "must be above 0");
        if (d.shardsGunInfos[i].shardsAmount < 0)
            Fault(file, Idx("shardsGunInfos", i) + ".shardsAmount", "must not be negative");
    }
    for (size_t i = 0; i < d.shardsArmorInfos.size(); ++i) {
        if (d.shardsArmorInfos[i].maxAmount <= 0)
            Fault(file, Idx("shardsArmorInfos", i) + ".maxAmount", "must be above 0");
        if (d.shardsArmorInfos[i].shardsAmount < 0)
            Fault(file, Idx("shardsArmorInfos", i) + ".shardsAmount", "must not be negative");
    }
    return d;
}

std::shared_ptr<WaveData> DataAssets::Waves() {
    AssetStore& s = Store();
    // The pointer is assigned only after loading and checking succeed. If either throws, it stays
    // null and the next call tries the file again.
    if (!s.waves) s.waves = std::make_shared<WaveData>(ParseWaveData(LoadFile(kWaveDataFile)));
    return s.waves;
}

std::shared_ptr<PlayerData> DataAssets::Player() {
    AssetStore& s = Store();
    if (!s.player) {
        // Only the count is needed, but this loads and stores the wave table if it is not there
        // yet. A fault in that table therefore surfaces here, before the player file is read.
        size_t waves = Waves()->waveInfos.size();
        s.player = std::make_shared<PlayerData>(ParsePlayerData(LoadFile(kPlayerDataFile), waves));
    }
    return s.player;
}

std::shared_ptr<WeaponsData> DataAssets::Weapons() {
    AssetStore& s = Store();
    if (!s.weapons) s.weapons = std::make_shared<WeaponsData>(ParseWeaponsData(LoadFile(kWeaponsDataFile)));
    return s.weapons;
}

std::vector<std::string> DataAssets::CheckAll() {
    std::vector<std::string> problems;
    // Stays 0 if the wave table fails. A table that loads has at least one wave, since
    // ParseWaveData refuses an empty list, so 0 can stand for failure below.
    size_t waves = 0;
    try {
        waves = ParseWaveData(LoadFile(kWaveDataFile)).waveInfos.size();
    } catch (const std::exception& e) {
        problems.emplace_back(e.what());
    }
    if (waves > 0) {
        // Each file has its own try block, so a fault in one does not hide faults in another. A
        // parser stops at its first fault, so a file adds at most one line per pass.
        try {
            ParsePlayerData(LoadFile(kPlayerDataFile), waves);
        } catch (const std::exception& e) {
            problems.emplace_back(e.what());
        }
    } else {
        // Still reported as a problem, so a skipped check is not mistaken for a passed one.
        problems.emplace_back(std::string(kPlayerDataFile) + ": not checked, the wave table did not load");
    }
    try {
        // The parsed result is dropped; only whether it throws matters.
        ParseWeaponsData(LoadFile(kWeaponsDataFile));
    } catch (const std::exception& e) {
        problems.emplace_back(e.what());
    }
    return problems;
}
