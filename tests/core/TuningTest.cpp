// The perk, run and character tuning tables: read strictly (a missing or unknown key is a load error
// naming the file and key), checked, and the shipped files hold the values the game was tuned with.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/RecordJson.h"
#include "core/Tuning.h"
#include "platform/Resources.h"
#include "support/TestApp.h"

namespace {

// Every key and number of a table, in order.
struct Collect {
    std::vector<std::pair<std::string, double>> values;
    template <typename T>
    void operator()(const char* name, T& v) {
        values.emplace_back(name, static_cast<double>(v));
    }
};

template <typename T>
std::vector<std::pair<std::string, double>> ValuesOf(T table) {
    Collect c;
    table.Visit(c);
    return c.values;
}

// The text of a table with its default values, with one key's text replaced (or dropped when empty).
template <typename T>
std::string Text(const std::string& key = "", const std::string& replacement = "keep") {
    std::string out = "{";
    bool first = true;
    for (auto& [name, value] : ValuesOf(T{})) {
        const std::string number = value == static_cast<long long>(value)
                                       ? std::to_string(static_cast<long long>(value))
                                       : std::to_string(value);
        std::string entry = "\"" + name + "\": " + number;
        if (name == key) entry = replacement;
        if (entry.empty()) continue;
        out += (first ? "" : ", ") + entry;
        first = false;
    }
    return out + "}";
}

class TuningTest : public testing_support::AppFixture {};

TEST_F(TuningTest, ShippedTablesLoadCleanAndHoldTheTunedValues) {
    EXPECT_TRUE(Tuning::CheckAll().empty()) << Tuning::CheckAll().front();
    const auto file = [](const char* name) { return *engine::Resources::LoadDataFile(name, nullptr); };
    EXPECT_EQ(ValuesOf(Tuning::ParsePerks(file(Tuning::kPerkFile))), ValuesOf(PerkTuning{}));
    EXPECT_EQ(ValuesOf(Tuning::ParseRun(file(Tuning::kRunFile))), ValuesOf(RunTuning{}));
    EXPECT_EQ(ValuesOf(Tuning::ParsePlayer(file(Tuning::kPlayerFile))), ValuesOf(PlayerTuning{}));
}

TEST_F(TuningTest, BrokenTablesAreALoadErrorNamingFileAndKey) {
    struct Case {
        const char* name;
        std::string text;
        std::string (*parse)(const std::string&);
        const char* message;
    };
    auto perks = [](const std::string& t) { return (Tuning::ParsePerks(t), std::string()); };
    auto run = [](const std::string& t) { return (Tuning::ParseRun(t), std::string()); };
    auto player = [](const std::string& t) { return (Tuning::ParsePlayer(t), std::string()); };
    const Case cases[] = {
        {"missing key", Text<PerkTuning>("healPercent", ""), perks, "PerkTuning.json: healPercent: missing"},
        {"unknown key", Text<RunTuning>("expAmount", "\"expAmount\": 50, \"expAmout\": 50"), run,
         "RunTuning.json: "},
        {"negative value", Text<PerkTuning>("bigAttackSpeed", "\"bigAttackSpeed\": -0.3"), perks,
         "PerkTuning.json: bigAttackSpeed: -0.3"},
        {"wrong type", Text<PlayerTuning>("baseArmor", "\"baseArmor\": \"five\""), player,
         "PlayerTuning.json: baseArmor"},
        {"not JSON", "{", run, "RunTuning.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.parse(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The feet sit below the body's centre: that one value may be negative.
    EXPECT_FLOAT_EQ(Tuning::ParsePlayer(Text<PlayerTuning>()).feetOffsetY, -0.45f);
}

TEST_F(TuningTest, SteppedRaisesCompoundUpToTheCap) {
    EXPECT_FLOAT_EQ(PerkTuning::Stepped(0, 0.2f, 0.1f, 3), 1);
    EXPECT_FLOAT_EQ(PerkTuning::Stepped(1, 0.2f, 0.1f, 3), 1.2f);
    EXPECT_FLOAT_EQ(PerkTuning::Stepped(3, 0.2f, 0.1f, 3), 1.2f * 1.1f * 1.1f);
    EXPECT_FLOAT_EQ(PerkTuning::Stepped(7, 0.2f, 0.1f, 3), 1.2f * 1.1f * 1.1f);
}

}  // namespace
