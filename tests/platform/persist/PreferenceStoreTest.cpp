/*
 * Exercises a key-value preference store kept in an SQLite file, inside a temporary folder.
 * Several tests write through one store, let it go out of scope and open a second on the same
 * path, so that what they read back must have come from the file. Others open the database
 * directly through the SQLite API, or overwrite its bytes, to bring about states the store's own
 * setters do not produce. The damage test depends on order: the file has to be spoiled before the
 * store is opened, because the checks concern what opening does.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <limits>

#include "platform/Debug.h"
#include "platform/persist/PreferenceStore.h"
#include "support/TestApp.h"

namespace {
namespace fs = std::filesystem;
using engine::PreferenceStore;

// GoogleTest builds a new fixture object for every test, so dir is not shared between tests. Loops
// inside one test do share it and have to clear it themselves.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetConsole(false); }
    fs::path File() const { return dir.path() / PreferenceStore::kFileName; }
    // Finds files by the prefix given to a store that was set aside. Names ending in "-wal" are
    // left out, because SQLite's write-ahead log may travel with its database and would make one
    // incident count as two.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (const std::string n = e.path().filename().string();
                n.rfind("preferences.db.corrupt-", 0) == 0 && !n.ends_with("-wal"))
                out.push_back(e.path());
        return out;
    }
    testing_support::TempDir dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopenAndFallbacksCoverMissingKeys) {
    {
        PreferenceStore s(File());
        ASSERT_TRUE(s.persistent());
        EXPECT_TRUE(s.SetInt("coin", 1250));
        EXPECT_TRUE(s.SetFloat("TimeShowAds", 45.5f));
        EXPECT_TRUE(s.SetString("lastenergytime", "2024-05-01 10:00:00"));
    }
    // The first store was destroyed at the closing brace, so these reads cannot be answered from
    // its memory.
    PreferenceStore s(File());
    EXPECT_EQ(s.GetInt("coin"), 1250);
    EXPECT_FLOAT_EQ(s.GetFloat("TimeShowAds"), 45.5f);
    EXPECT_EQ(s.GetString("lastenergytime"), "2024-05-01 10:00:00");

    EXPECT_FALSE(s.HasKey("crystal"));
    EXPECT_EQ(s.GetInt("crystal"), 0);
    EXPECT_EQ(s.GetInt("crystal", 7), 7);
    EXPECT_EQ(s.GetFloat("crystal"), 0.0f);
    EXPECT_EQ(s.GetString("crystal"), "");
    EXPECT_EQ(s.GetString("crystal", "none"), "none");

    auto keys = s.Keys();
    // Still three: asking for "crystal" with a fallback above did not store the fallback.
    ASSERT_EQ(keys.size(), 3u);
    // In byte order 'T' (0x54) comes before 'c' (0x63); an order that ignored case would put
    // "coin" first.
    EXPECT_EQ(keys[0].key, "TimeShowAds");  // sorted by key (byte order)
    EXPECT_EQ(keys[0].ValueText(), "45.5");
    EXPECT_EQ(keys[1].key, "coin");
    EXPECT_EQ(keys[1].ValueText(), "1250");
    EXPECT_STREQ(keys[2].TypeName(), "string");
}

TEST_F(PreferenceStoreTest, AWriteIsVisibleToAnotherConnectionAtOnce) {
    PreferenceStore writer(File());
    // Opened before the write below, so a reader that copied the values once at opening would fail
    // here.
    PreferenceStore reader(File());
    writer.SetInt("waveid", 3);
    EXPECT_EQ(reader.GetInt("waveid"), 3);
    writer.DeleteKey("waveid");
    EXPECT_FALSE(reader.HasKey("waveid"));
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesAndGettersConvert) {
    PreferenceStore s(File());
    struct Case {
        const char* name;
        void (*set)(PreferenceStore&);
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Floats and numeric text round to the nearest int with halves going away from zero: 2.6 gives
    // 3, -2.5 gives -3, 12.5 gives 13. Text that is no number yields the caller's fallback, here
    // -1.
    const Case cases[] = {
        {"int", [](PreferenceStore& p) { p.SetInt("k", 5); }, 5, 5.0f, "5"},
        {"float rounds", [](PreferenceStore& p) { p.SetFloat("k", 2.6f); }, 3, 2.6f, "2.6"},
        {"negative float", [](PreferenceStore& p) { p.SetFloat("k", -2.5f); }, -3, -2.5f, "-2.5"},
        {"huge float clamps", [](PreferenceStore& p) { p.SetFloat("k", 1e20f); }, INT_MAX, 1e20f, "1e+20"},
        {"numeric string", [](PreferenceStore& p) { p.SetString("k", " 12.5 "); }, 13, 12.5f, " 12.5 "},
        {"text string", [](PreferenceStore& p) { p.SetString("k", "abc"); }, -1, -1.0f, "abc"},
    };
    // The key is not deleted between cases, so each setter after the first has to replace a value
    // left by the case before. A count of one key shows that no second row appeared for the other
    // type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(s);
        EXPECT_EQ(s.GetInt("k", -1), c.asInt);
        EXPECT_FLOAT_EQ(s.GetFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(s.GetString("k"), c.asString);
        EXPECT_EQ(s.Keys().size(), 1u);
    }
    s.SetInt("k", 9);
    EXPECT_EQ(s.Keys().at(0).type, PreferenceStore::Type::Int);
}

// A damaged or hand-edited store can hold text like "inf" or a REAL past the float range; the game reads
// its fallback instead of an infinity (an ad interval of inf, a NaN timer).
TEST_F(PreferenceStoreTest, ValuesThatAreNoFiniteNumberReadAsTheFallback) {
    PreferenceStore s(File());
    // "1e400" has the form of a number but lies beyond even a double, so it overflows when parsed.
    for (const char* text : {"inf", "-infinity", "nan", "1e400"}) {
        SCOPED_TRACE(text);
        s.SetString("k", text);
        EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
        EXPECT_EQ(s.GetInt("k", -7), -7);
    }
    s.SetFloat("k", std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(s.GetInt("k", -7), -7);
    // A REAL no float can hold, written by another program.
    s.SetFloat("big", 1);
    // SetFloat takes a float and could not pass 1e300, which a REAL column can hold as a double.
    // The second connection writes it while s stays open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // An UPDATE that matches no row also returns SQLITE_OK, so "big" has to exist already; the
    // SetFloat above creates it.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 1e300 WHERE key = 'big'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(s.GetFloat("big", -1.0f), -1.0f);
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql) {
    // The explicit length 8 keeps the bytes after the embedded zero; without it that key would be
    // just "nul".
    const std::vector<std::string> keys = {
        "it's",
        "a\"b",
        "x'); DROP TABLE prefs; --",
        "%",
        "_",
        "",
        "ключ",
        std::string("nul\0byte", 8),
        "levelUpgrade0",
    };
    {
        PreferenceStore s(File());
        // Values differ by index, so two keys mistaken for one another would show as a wrong
        // number on reading.
        for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s.SetInt(keys[i], static_cast<int>(i) + 100));
        // A pattern-like key deletes only itself.
        EXPECT_TRUE(s.DeleteKey("%"));
    }
    PreferenceStore s(File());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        if (keys[i] == "%") {
            EXPECT_FALSE(s.HasKey(keys[i]));
        } else {
            EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 100);
        }
    }
    EXPECT_EQ(s.Keys().size(), keys.size() - 1);
    EXPECT_TRUE(s.DeleteAll());
    EXPECT_TRUE(s.Keys().empty());
}

// Ways a store file can be unusable: the store keeps the file aside and starts empty, and its new
// values persist.
TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    // The cases fail at different depths: no SQLite file at all, a sound first page with a broken
    // one behind it, and a valid database whose prefs table has other columns.
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(5000, 'x'); }},
        {"damaged page",
         [](const fs::path& f) {
             {
                 // The inner scope closes the store before the raw overwrite, so that no open
                 // connection writes over the damage afterwards.
                 PreferenceStore s(f);
                 for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // With SQLite's default 4096-byte pages this lands 8 bytes into the second page. The
             // 3000 bytes end at 7104, before the page does at 8192, and the file header in page
             // one stays intact.
             io.seekp(4096 + 8);
             io << std::string(3000, '\xA5');
         }},
        {"foreign table",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        c.damage(File());
        // Measured before a store touches the file, to compare with the copy set aside.
        const auto damagedSize = fs::file_size(File());
        engine::LogCapture log;
        {
            PreferenceStore s(File());
            EXPECT_TRUE(s.persistent());
            EXPECT_TRUE(s.Keys().empty());
            EXPECT_TRUE(s.SetInt("coin", 42));
        }
        EXPECT_TRUE(log.Contains("is damaged"));
        auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);
        PreferenceStore again(File());
        EXPECT_EQ(again.GetInt("coin"), 42);
        // Opening the replacement must not count as damage again, so there is still one file
        // aside.
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, UnopenableLocationKeepsValuesForTheSession) {
    engine::LogCapture log;
    // The parent folder does not exist, so no database file can be created there. SetInt still
    // returns true below; it is persistent() that tells whether values will outlast the session.
    PreferenceStore s(dir.path() / "missing-folder" / PreferenceStore::kFileName);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(log.Contains("will not be kept"));
    EXPECT_TRUE(s.SetInt("coin", 3));
    EXPECT_EQ(s.GetInt("coin"), 3);
}

}  // namespace
