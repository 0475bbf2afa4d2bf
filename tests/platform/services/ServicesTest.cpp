// Analytics sink, remote configuration, store link, reachability and the module that drives the ads.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/Time.h"
#include "platform/services/FileRemoteConfig.h"
#include "platform/services/JsonlAnalyticsSink.h"
#include "platform/services/ServicesModule.h"
#include "platform/services/SystemReachability.h"
#include "platform/services/SystemStoreLink.h"
#include "support/TestApp.h"

namespace {
namespace fs = std::filesystem;
using engine::NetworkReachability;

// Reads a text file into lines without their line ends. A final line end adds no empty entry, and
// a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ServicesTest : public ::testing::Test {
protected:
    // Many tests here provoke warnings; this keeps them off the console, while LogCapture still
    // sees them.
    void SetUp() override { engine::Debug::SetConsole(false); }
    testing_support::TempDir dir;
};

TEST_F(ServicesTest, AnalyticsAppendsOneJsonObjectPerLine) {
    const fs::path file = dir.path() / engine::JsonlAnalyticsSink::kFileName;
    // An existing line shows whether the sink appends or overwrites. The temporary stream closes
    // at the end of the statement, so the text is on disk before the sink starts.
    std::ofstream(file) << R"({"name":"earlier","params":{},"timestamp":"2024-01-01T00:00:00.000Z"})"
                        << "\n";
    {
        // The inner block destroys the sink before the file is read back.
        engine::JsonlAnalyticsSink sink(file);
        sink.LogEvent("Wave_01_Level_00");
        sink.LogEvent("Die_in_Wave_02_Level_03", {{"hp", 0}, {"note", "line\nbreak"}});
    }
    auto lines = Lines(file);
    // One earlier line plus two events. The line break inside "note" has to be written escaped, or
    // it would split its object and make four lines.
    ASSERT_EQ(lines.size(), 3u);
    auto first = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["name"], "Wave_01_Level_00");
    // An event logged without parameters still carries an empty object, not null, so a reader
    // finds the same shape in each line.
    EXPECT_EQ(first["params"], nlohmann::json::object());
    EXPECT_TRUE(std::regex_match(first["timestamp"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    auto second = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(second["params"]["note"], "line\nbreak");
}

TEST_F(ServicesTest, AnalyticsFailureIsLoggedOnceAndNeverThrows) {
    engine::LogCapture log;
    // The folder does not exist and the sink does not create it, so each write fails.
    engine::JsonlAnalyticsSink sink(dir.path() / "no-such-folder" / "analytics.jsonl");
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(sink.LogEvent("x"));
    EXPECT_EQ(log.Count("Analytics: cannot write"), 1);
}

TEST_F(ServicesTest, RemoteConfigReadsValuesWithConversions) {
    const fs::path file = dir.path() / "remote.json";
    std::ofstream(file) << R"({"TimeShowAds": 30, "ratio": "0.25", "name": "spring", "on": "yes",
                               "off": 0, "big": 1e12, "flag": true, "list": [1]})";
    engine::LogCapture log;
    engine::FileRemoteConfig cfg(file);
    EXPECT_TRUE(cfg.loaded());
    EXPECT_EQ(cfg.GetInt("TimeShowAds", 45), 30);
    // A number can be read as text as well.
    EXPECT_EQ(cfg.GetString("TimeShowAds"), "30");
    EXPECT_FLOAT_EQ(cfg.GetFloat("ratio"), 0.25f);
    // Numeric text counts as a number and is cut to a whole one: 0.25 gives 0, not the fallback 9.
    EXPECT_EQ(cfg.GetInt("ratio", 9), 0);
    EXPECT_EQ(cfg.GetString("name"), "spring");
    // Text that is no number gives the fallback.
    EXPECT_EQ(cfg.GetInt("name", 9), 9);
    EXPECT_TRUE(cfg.GetBool("on"));
    // The stored 0 wins over the fallback: a present value that converts is used even when it
    // means false.
    EXPECT_FALSE(cfg.GetBool("off", true));
    // 1e12 is past the int range and is held at INT_MAX.
    EXPECT_EQ(cfg.GetInt("big"), INT_MAX);
    EXPECT_EQ(cfg.GetString("flag"), "true");
    EXPECT_EQ(cfg.GetInt("flag"), 1);
    // An array has no text form, so the fallback is returned; the repeated read checks that the
    // warning is not repeated.
    EXPECT_EQ(cfg.GetString("list", "fb"), "fb");
    EXPECT_EQ(cfg.GetString("list", "fb"), "fb");
    EXPECT_EQ(log.Count("'list'"), 1);  // one warning per key, not per read
    EXPECT_FALSE(cfg.HasKey("absent"));
    EXPECT_EQ(cfg.GetFloat("absent", 1.5f), 1.5f);
}

// Settings are finite numbers: text that parses as an infinity or NaN, or a number past the float range,
// gives the fallback and a warning, never a value the game would compute with.
TEST_F(ServicesTest, RemoteConfigNumbersMustBeFinite) {
    const fs::path file = dir.path() / "remote.json";
    std::ofstream(file) << R"({"a": "inf", "b": "nan", "c": "-Infinity", "d": 1e300, "e": "1e400"})";
    engine::LogCapture log;
    engine::FileRemoteConfig cfg(file);
    ASSERT_TRUE(cfg.loaded());
    // "d" differs from the rest: 1e300 is a finite double, so reading it as an int holds it at
    // INT_MAX, but it is past the float range and GetFloat falls back. "e" is past even the double
    // range, so both reads fall back.
    const std::pair<const char*, int> cases[] = {{"a", 4}, {"b", 4}, {"c", 4}, {"d", INT_MAX}, {"e", 4}};
    for (auto [key, asInt] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(cfg.GetFloat(key, 2.5f), 2.5f);
        EXPECT_EQ(cfg.GetInt(key, 4), asInt);
    }
    // Five keys give five warnings, even though four of them fail in both reads.
    EXPECT_EQ(log.Count("is not a number"), 5);
}

TEST_F(ServicesTest, RemoteConfigWithoutAUsableFileGivesFallbacks) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "no file"},
        {"broken", "{\"a\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "must hold a JSON object"},
        {"a number past the double range", "{\"a\": 1e999}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / (std::string(c.name) + ".json");
        // For the null case no file is made, so the config meets a path that does not exist.
        if (c.contents) std::ofstream(file) << c.contents;
        engine::LogCapture log;
        engine::FileRemoteConfig cfg(file);
        EXPECT_FALSE(cfg.loaded());
        EXPECT_EQ(cfg.GetInt("a", 4), 4);
        EXPECT_EQ(cfg.GetString("a", "s"), "s");
        EXPECT_TRUE(cfg.GetBool("a", true));
        EXPECT_EQ(log.Count(c.logged), 1);
        // Loading reports the problem once, and the reads of absent keys that follow add no line
        // of their own.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(ServicesTest, StoreLinkOpensOnlyWellFormedWebAddresses) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a zero byte: its 22
        // characters are the 20 of the address, the zero and an "x".
        std::string url;
        bool opens;
    };
    // Accepted are http and https in any letter case, with a host, an optional numeric port and
    // printable ASCII free of spaces and quotes. Text before an "@" is user information and the
    // real host comes after it, so that form is refused. An overlong address is refused as well.
    const Case cases[] = {
        {"https://store.example.com/app/shardfall?id=12&ref=menu#top", true},
        {"HTTP://example.com", true},
        {"https://[2001:db8::1]:8443/x", true},
        {"https://example.com:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https:example.com", false},
        {"https://", false},
        {"https://:80/", false},
        {"https://example.com:80a/", false},
        {"https://store.example.com@evil.example/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"$(reboot)\"", false},
        {"https://example.com/\n--new-window", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/caf\xc3\xa9", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
        {"", false},
    };
    std::vector<std::string> opened;
    engine::SystemStoreLink link([&](const char* url) {
        opened.push_back(url);
        return 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        size_t before = opened.size();
        EXPECT_EQ(link.Open(c.url), c.opens);
        // A refused address must not reach the opener at all, so the count grows by one only for
        // accepted ones.
        ASSERT_EQ(opened.size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            // The address is handed over unchanged, including the upper-case scheme.
            EXPECT_EQ(opened.back(), c.url);
        }
    }
    // A well-formed address still gives false when the opener reports failure.
    engine::SystemStoreLink failing([](const char*) { return -1; });
    EXPECT_FALSE(failing.Open("https://example.com/"));
}

TEST_F(ServicesTest, ReachabilityFromInterfaces) {
    using I = engine::SystemReachability::Interface;
    struct Case {
        const char* name;
        std::vector<I> interfaces;
        NetworkReachability expected;
    };
    // The flags after the name are up, loopback and has an address. An interface counts only if it
    // is up, has an address and is not loopback. Names beginning with "rmnet" count as carrier
    // data, and a local network wins when both kinds are there.
    const Case cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only", {{"lo", true, true, true}}, NetworkReachability::NotReachable},
        {"ethernet down",
         {{"lo", true, true, true}, {"eth0", false, false, true}},
         NetworkReachability::NotReachable},
        {"up without address", {{"eth0", true, false, false}}, NetworkReachability::NotReachable},
        {"wifi",
         {{"lo", true, true, true}, {"wlan0", true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"cellular only", {{"rmnet_data0", true, false, true}}, NetworkReachability::ReachableViaCarrierData},
        {"cellular and wifi",
         {{"rmnet0", true, false, true}, {"wlan0", true, false, true}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::SystemReachability::Classify(c.interfaces), c.expected);
    }
}

// The module drives the ad player from the app's frames, with unscaled time: an advert runs on while
// the game is paused.
class ServicesModuleTest : public testing_support::AppFixture {};

TEST_F(ServicesModuleTest, AdvertsAdvanceWithTheAppWhilePaused) {
    engine::LocalAdSettings s;
    s.loadSeconds = 0.5f;
    s.interstitialSeconds = 2;
    auto module = engine::ServicesModule::MakeLocal(dataDir(), s);
    // The app takes ownership in the next step, so the plain pointer is taken first; it stays
    // valid while the app keeps the module.
    auto* services = module.get();
    app().AddModule(std::move(module));
    ASSERT_EQ(engine::ServicesModule::Find(), services);
    int hidden = 0;
    engine::AdCallbacks cb;
    cb.hidden = [&](const engine::AdInfo&) { ++hidden; };
    engine::IAdPlayer& ads = services->ads();
    ads.SetCallbacks(engine::AdFormat::Interstitial, cb);
    ads.Initialize({});
    // The module updates the player once a frame, and one frame completes the initialisation; a
    // Load before that would fail.
    StepFrames(1);
    ads.Load(engine::AdFormat::Interstitial);
    StepSeconds(0.6f);
    ASSERT_TRUE(ads.Show(engine::AdFormat::Interstitial));
    engine::Time::timeScale = 0;
    // Game time stands still, but 1.0 s of the 2 s advert passes; the further 1.1 s take it past
    // its end, where "hidden" must come exactly once.
    StepSeconds(1.0f);
    EXPECT_TRUE(services->localAds()->View().showing);
    StepSeconds(1.1f);
    EXPECT_EQ(hidden, 1);
    // The time scale is global, so it is put back for later tests.
    engine::Time::timeScale = 1;
}

}  // namespace
