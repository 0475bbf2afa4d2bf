/*
 * Holds the game's shipped maps against its wave table, and then the content checker itself
 * against input with known answers. Two tests read the real assets: one runs the whole checker,
 * the other parses the maps directly and compares enemy counts along a wave. The other two feed
 * the checker small maps built as JSON in memory, and copies of the asset folder with one thing
 * spoiled. The tests share the asset folder setting and the registered templates, both held
 * outside the fixture, so a test that redirects the folder has to put it back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/ContentCheck.h"
#include "core/DataAssets.h"
#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/TiledMap.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

class ContentCheckTest : public testing_support::AppFixture {
protected:
    // The app comes up first and the templates are registered after it; ReportsSpoiledContent
    // keeps the same order when it starts a new app. Maps refer to templates by name, and a name
    // with nothing registered is reported as a problem.
    void SetUp() override {
        AppFixture::SetUp();
        PlayerTemplate::Register();
        RegisterPlayerBulletTemplates();
        RegisterEnemyTemplates();
    }
};

}  // namespace

// The shipped maps: every one loads, counts as many enemies as its row of the wave table, keeps its
// shards to the wave's kinds, and lets the character walk and jump from its start to the gate.
TEST_F(ContentCheckTest, ShippedMapsAgreeWithTheWaveTable) {
    ContentReport report = ContentCheck::Run(scene());
    EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
    size_t maps = 0;
    for (const WaveInfo& w : DataAssets::Waves()->waveInfos) maps += w.ExpInLv.size();
    // Five waves, 25 + 4 * 31 = 149 maps. The sum is written out so that a table that lost rows
    // fails here, even when the checker's own count agrees with the shorter table.
    EXPECT_EQ(maps, 25u + 31 + 31 + 31 + 31);
    EXPECT_EQ(report.maps, static_cast<int>(maps));
    EXPECT_GT(report.templates, 20);

    std::ostringstream out;
    EXPECT_EQ(ContentCheck::Print(report, out), report.problems.empty() ? 0 : 1);
    EXPECT_NE(out.str().find("content ok: maps=" + std::to_string(maps) + " templates="), std::string::npos)
        << out.str();
}

// The wave's shape as the maps lay it out: a quiet start room, rising enemy counts, a boss at the end of
// waves 3 to 5, a big fight at the end of waves 1 and 2, and a few angel rooms.
TEST_F(ContentCheckTest, WavesRiseToTheirLastMap) {
    auto waves = DataAssets::Waves();
    // Indexed by wave, so it needs an entry for each row of waveInfos; nullptr marks a wave that
    // ends without a boss.
    const char* bosses[] = {nullptr, nullptr, "Enemy/BossWave3", "Enemy/BossWave4", "Enemy/BossWave5"};
    for (size_t w = 0; w < waves->waveInfos.size(); ++w) {
        const WaveInfo& info = waves->waveInfos[w];
        const size_t n = info.EnemyAmount.size();
        EXPECT_EQ(info.EnemyAmount[0], 0) << "wave " << w + 1;
        // last does not hold the final map's count: it collects the highest count among the fights
        // between the start room and the final map.
        int angels = 0, last = 0, firstHalf = 0, secondHalf = 0;
        for (size_t m = 0; m < n; ++m) {
            std::string why;
            auto text = engine::Resources::LoadText(ContentCheck::MapName(static_cast<int>(w), static_cast<int>(m)));
            // An ASSERT leaves the test at once, so the text is not dereferenced below when
            // loading failed.
            ASSERT_TRUE(text);
            auto map = TiledMap::Parse(ContentCheck::MapName(static_cast<int>(w), static_cast<int>(m)), *text, why);
            ASSERT_TRUE(map) << why;
            const bool angel = std::any_of(map->placed.begin(), map->placed.end(),
                                           [](const MapPlaced& p) { return p.templateName == "Angel"; });
            if (angel) {
                ++angels;
                EXPECT_EQ(info.EnemyAmount[m], 0) << map->name << " holds the angel instead of a fight";
            }
            // The start room, the final map and angel rooms stay out of the comparison. With n =
            // 31 the split is at 15: maps 1 to 14 add to firstHalf and maps 15 to 29 to
            // secondHalf.
            if (m > 0 && m + 1 < n && !angel) {
                (m < n / 2 ? firstHalf : secondHalf) += info.EnemyAmount[m];
                last = std::max(last, info.EnemyAmount[m]);
            }
            if (m + 1 == n) {
                // The null test comes first and short-circuits, so templateName is not compared
                // with a null pointer in the waves without a boss.
                const bool hasBoss = bosses[w] && std::any_of(map->placed.begin(), map->placed.end(),
                                                              [&](const MapPlaced& p) { return p.templateName == bosses[w]; });
                if (bosses[w]) {
                    EXPECT_TRUE(hasBoss) << map->name;
                } else {
                    // The final map is visited last, so last is complete by now. The margin lets
                    // the big fight fall two short: if the busiest earlier room has 12 enemies, 10
                    // passes and 9 fails.
                    EXPECT_GE(info.EnemyAmount[m], last - 2) << map->name << " is the wave's big fight";
                }
            }
        }
        EXPECT_GE(angels, 2) << "wave " << w + 1;
        EXPECT_GT(secondHalf, firstHalf) << "wave " << w + 1;
    }
}

// A weight comes from the template's Enemy: its own count plus twice its child's.
TEST_F(ContentCheckTest, CountsEnemiesBySpawnerAndChildren) {
    // Makes a template builder whose Enemy has the given weight and, when kid is set, a child
    // template. The child is looked up when the builder runs, not when it is made, and Test/Kid is
    // registered before the parent that names it.
    auto enemy = [](int weight, const char* kid) {
        return [weight, kid](engine::Entity& e) {
            Enemy* en = e.AddComponent<Enemy>();
            en->plusEAmount = weight;
            if (kid) {
                en->EnemyCanSpawnEnemy = true;
                en->enemykid = engine::Resources::FindTemplate(kid);
            }
        };
    };
    engine::Resources::RegisterTemplate("Test/One", enemy(1, nullptr));
    engine::Resources::RegisterTemplate("Test/Kid", enemy(1, nullptr));
    engine::Resources::RegisterTemplate("Test/Parent", enemy(1, "Test/Kid"));
    engine::Resources::RegisterTemplate("Test/NotAnEnemy", [](engine::Entity&) {});

    // A null problem means the map must count without complaint; otherwise exactly one problem
    // containing that text is expected.
    struct Case {
        const char* what;
        json objects;
        int count;
        const char* problem;
    };
    // The property name depends on the type: an Enemy or Entity names its template under
    // "template", a Spawner names what it makes under "enemy".
    auto obj = [](int id, const char* type, const char* key, const char* tpl) {
        return json{{"id", id}, {"name", ""}, {"type", type}, {"x", 64}, {"y", 64}, {"point", true},
                    {"properties", {{{"name", key}, {"type", "string"}, {"value", tpl}}}}};
    };
    // Appended to the objects of each case before parsing; id 99 stays clear of the ids 1 and 2
    // used there.
    const json gate = {{"id", 99}, {"name", "exit"}, {"type", "Gate"}, {"x", 0}, {"y", 0}, {"width", 48}, {"height", 80}};
    // A spawner counts double. Test/Parent weighs 1 + 2 * 1 = 3, so a spawner of parents gives 2 *
    // 3 = 6, and the placed Test/One beside it makes 7. The object's type decides whether it
    // counts: the same template placed as an Entity adds 0, and a template that cannot be weighed
    // adds 0 plus a problem.
    const std::vector<Case> cases = {
        {"placed enemy", {obj(1, "Enemy", "template", "Test/One")}, 1, nullptr},
        {"spawner makes two", {obj(1, "Spawner", "enemy", "Test/One")}, 2, nullptr},
        {"parent with two children", {obj(1, "Enemy", "template", "Test/Parent")}, 3, nullptr},
        {"spawner of parents", {obj(1, "Spawner", "enemy", "Test/Parent"), obj(2, "Enemy", "template", "Test/One")}, 7,
         nullptr},
        {"entities do not count", {obj(1, "Entity", "template", "Test/One")}, 0, nullptr},
        {"unregistered enemy", {obj(1, "Enemy", "template", "Test/Missing")}, 0, "'Test/Missing' is not registered"},
        {"not an enemy", {obj(1, "Spawner", "enemy", "Test/NotAnEnemy")}, 0, "has no Enemy component"},
    };
    for (const Case& c : cases) {
        json objects = c.objects;
        objects.push_back(gate);
        json doc = {{"type", "map"}, {"width", 10}, {"height", 6}, {"tilewidth", 32}, {"tileheight", 32},
                    {"layers", {{{"name", "E"}, {"type", "objectgroup"}, {"objects", objects}}}}};
        std::string error;
        auto map = TiledMap::Parse("Test/Count", doc.dump(), error);
        ASSERT_TRUE(map) << c.what << ": " << error;
        std::vector<std::string> problems;
        EXPECT_EQ(ContentCheck::MapEnemyCount(*map, scene(), problems), c.count) << c.what;
        if (c.problem) {
            // The size is asserted, not just expected, because the next lines index problems[0].
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find("Map 'Test/Count'"), std::string::npos) << problems[0];
        } else {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << Joined(problems);
        }
    }
}

// The check reads the asset folder it is pointed at: spoiling one map or one table entry in a copy gives
// one line naming the map and what is wrong, and a failing exit code.
TEST_F(ContentCheckTest, ReportsSpoiledContent) {
    // Taken before the folder is redirected: it is both the source of the copies and the value
    // restored after each run.
    const fs::path shipped = engine::Resources::AssetDir();
    struct Case {
        const char* what;
        std::function<void(json& map, json& waves)> spoil;
        const char* mentions;
    };
    // Returns a reference into the document, so edits made through it reach the file written
    // later. It relies on the objects being in the map's second layer.
    auto entities = [](json& map) -> json& { return map["layers"][1]["objects"]; };
    const std::vector<Case> cases = {
        {"enemy count", [](json&, json& waves) { waves["waveInfos"][0]["EnemyAmount"][3] = 42; },
         "Map 'Wave1/Map3': the map counts"},
        {"gate out of reach",
         [&](json& map, json&) {
             for (json& o : entities(map))
                 if (o["type"] == "Gate") o["y"] = 32;  // up under the ceiling, nothing to stand on
         },
         "Map 'Wave1/Map3': the gate at"},
        {"start inside the wall", [](json&, json& waves) { waves["waveInfos"][0]["playerPos"][3]["x"] = -15.5; },
         "Map 'Wave1/Map3': the start position is inside"},
        {"barrier on a map without enemies",
         [&](json& map, json& waves) {
             // Rebuilds the list with just the gate, which removes the enemies and whatever else
             // the layer held.
             json kept = json::array();
             for (json& o : entities(map))
                 if (o["type"] == "Gate") kept.push_back(o);
             entities(map) = kept;
             // The table has to drop to 0 together with the map; otherwise the count mismatch
             // would be reported as well, and the test accepts exactly one problem.
             waves["waveInfos"][0]["EnemyAmount"][3] = 0;
         },
         "Map 'Wave1/Map3': no enemies, so nothing would open the barrier"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so each case spoils a fresh copy and the damage does not add
        // up.
        testing_support::TempDir dir;
        fs::copy(shipped, dir.path(), fs::copy_options::recursive);
        // The wave number in the path starts at 1 and the map number at 0, so this file belongs to
        // waveInfos[0] and index 3 of its arrays, the entries the cases change.
        const fs::path mapFile = dir.path() / "Resources/Wave1/Map3.tmj";
        const fs::path waveFile = dir.path() / "data/WaveData.json";
        json map = json::parse(std::ifstream(mapFile));
        json waves = json::parse(std::ifstream(waveFile));
        c.spoil(map, waves);
        // The temporary streams close at the end of their statements: the readers above are done
        // before the same paths are truncated, and the new text is on disk before the app starts.
        std::ofstream(mapFile) << map.dump(1);
        std::ofstream(waveFile) << waves.dump(1);

        // Must come before StartApp, which is when the spoiled wave table gets read.
        engine::Resources::SetAssetDir(dir.str());
        StartApp({});  // a new app reads the data assets again
        PlayerTemplate::Register();
        RegisterPlayerBulletTemplates();
        RegisterEnemyTemplates();
        ContentReport report = ContentCheck::Run(scene());
        // Restored before the first ASSERT below. A failed ASSERT returns from the test, and later
        // tests would then be left pointing at the temporary folder.
        engine::Resources::SetAssetDir(shipped.string());

        // Exactly one problem: a spoiled value that also upset a neighbouring check would fail
        // here.
        ASSERT_EQ(report.problems.size(), 1u) << c.what << ":\n" << Joined(report.problems);
        EXPECT_NE(report.problems[0].find(c.mentions), std::string::npos) << report.problems[0];
        std::ostringstream out;
        EXPECT_EQ(ContentCheck::Print(report, out), 1);
        EXPECT_EQ(out.str().find("content ok"), std::string::npos);
    }
}
