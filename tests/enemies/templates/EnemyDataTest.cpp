// The enemy tuning table: the shipped file covers every enemy template, bad files are refused with the
// entry and field named, and a broken file leaves the game running on the construction defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/RecordJson.h"
#include "enemies/templates/EnemyData.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Resources.h"
#include "support/TestApp.h"

namespace {

// Some tests swap the asset folder and the loaded table, both of which outlive a test, so TearDown
// has to put them back.
class EnemyDataTest : public testing_support::AppFixture {
protected:
    void TearDown() override {
        // Drops what was loaded from the test's folder, so the next test reads its own file.
        EnemyData::Reset();
        // Empty unless UseAssetFile ran; tests that only parse text leave the folder setting
        // alone.
        if (!savedAssets_.empty()) engine::Resources::SetAssetDir(savedAssets_);
        AppFixture::TearDown();
    }
    // An asset folder holding only the given EnemyData.json.
    void UseAssetFile(const std::string& text) {
        // Call this once per test: a second call would save the temporary folder as the one to
        // restore.
        savedAssets_ = engine::Resources::AssetDir();
        const std::string dir = dataDir() + "/assets";
        std::filesystem::create_directories(dir + "/data");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the table is read.
        std::ofstream(dir + "/data/" + EnemyData::kFile) << text;
        engine::Resources::SetAssetDir(dir);
        EnemyData::Reset();
    }
    std::string savedAssets_;
};

const char* kEntry =
    R"({"name": "Enemy/Walking", "health": 150, "damage": 30, "speed": 100, "bodyRadius": 0.4,
        "scanRadius": 0.45, "shotInterval": 2, "range": 0, "critChance": 0.1, "critBonus": 0.5})";

// Swaps the first match of `from` in kEntry and wraps the result as a one-entry file. `from` must
// match kEntry's spacing exactly, since a miss makes replace throw std::out_of_range.
std::string With(const std::string& from, const std::string& to) {
    std::string e = kEntry;
    e.replace(e.find(from), from.size(), to);
    return R"({"enemies": [)" + e + "]}";
}

TEST_F(EnemyDataTest, ShippedTableIsValidAndCoversEveryEnemyTemplate) {
    // front() is evaluated only when the check fails, so an empty list is never asked for its
    // first element.
    EXPECT_TRUE(EnemyData::Check().empty()) << EnemyData::Check().front();
    RegisterEnemyTemplates();
    int enemies = 0;
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        if (path.rfind("Enemy/", 0) != 0) continue;
        ++enemies;
        bool listed = false;
        for (const EnemyTuning& t : EnemyData::Table().enemies) listed |= t.name == path;
        EXPECT_TRUE(listed) << path << " has no entry in " << EnemyData::kFile;
    }
    EXPECT_EQ(enemies, 17) << "nine kinds, six variants, the hatchling and the minion";
}

TEST_F(EnemyDataTest, BadFilesNameTheEntryAndField) {
    // Each row breaks one thing. Dropping "range" takes its comma along so the JSON stays valid,
    // and "rnage" is added beside a good "range" so only the unknown key is at fault.
    const std::pair<std::string, std::string> cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"enemies": []})", "enemies: no entries"},
        {With(R"("health": 150)", R"("health": 0)"), "enemies[0].health: 0 is below 1"},
        {With(R"("critChance": 0.1)", R"("critChance": 1.5)"), "enemies[0].critChance: 1.5 is above 1"},
        {With(R"("bodyRadius": 0.4)", R"("bodyRadius": 0)"), "enemies[0].bodyRadius: 0 is below 0.05"},
        {With(R"("damage": 30)", R"("damage": "30")"), "enemies[0].damage"},
        {With(R"("range": 0, )", ""), "range"},
        {With(R"("range": 0)", R"("range": 0, "rnage": 1)"), "rnage"},
        {With(R"("name": "Enemy/Walking")", R"("name": "")"), "enemies[0].name: empty"},
        {std::string(R"({"enemies": [)") + kEntry + "," + kEntry + "]}", "enemies[1].name: 'Enemy/Walking' is listed twice"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            EnemyData::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const RecordError& e) {
            const std::string what = e.what();
            // rfind from position 0 is a prefix test: the message must open with the file name.
            EXPECT_EQ(what.rfind(EnemyData::kFile, 0), 0u) << what;
            EXPECT_NE(what.find(expected), std::string::npos) << "got: " << what << "\nwanted: " << expected;
        }
    }
}

TEST_F(EnemyDataTest, BrokenFileIsReportedOnceAndEnemiesKeepTheirDefaults) {
    UseAssetFile(With(R"("health": 150)", R"("health": -5)"));
    const std::vector<std::string> problems = EnemyData::Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("enemies[0].health"), std::string::npos);

    // The refused file leaves no entry to find. Health 60 is the telling number, as damage 30 is
    // also what the file says.
    const EnemyTuning& walking = EnemyData::Get("Enemy/Walking");
    EXPECT_EQ(walking.health, 60);
    EXPECT_EQ(walking.damage, 30);
    // Repeated only to show that a second lookup adds no log line.
    EnemyData::Get("Enemy/Walking");
    EXPECT_EQ(log().Count("enemies[0].health"), 1) << "the file's fault is logged once";
    EXPECT_EQ(log().Count("no entry for 'Enemy/Walking'"), 1) << "and the missing entry once";
}

TEST_F(EnemyDataTest, ValidFileIsReadWithItsNumbers) {
    // 321 differs from both kEntry's 150 and the default 60, so it can only come from this file.
    UseAssetFile(With(R"("health": 150)", R"("health": 321)"));
    EXPECT_TRUE(EnemyData::Check().empty());
    EXPECT_EQ(EnemyData::Get("Enemy/Walking").health, 321);
    EXPECT_FLOAT_EQ(EnemyData::Get("Enemy/Walking").critChance, 0.1f);
}

}  // namespace
