// The services settings file: the shipped one is valid, a faulty one says which field is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/AdsSettings.h"

namespace {

// A document that parses without problems, from which the faulty cases each change one field. The
// key is 86 characters and the unit ids are 16 lowercase hex digits; localAds gives only some of
// its timings, so the defaults can be tested too.
nlohmann::json Valid() {
    return {
        {"adServiceKey", std::string(86, 'a')}, {"adUnitIdInter", "0123456789abcdef"},
        {"adUnitIdReward", "0123456789abcdef"}, {"bannerAdUnitID", "0123456789abcdef"},
        {"storeUrl", "https://store.test/app"}, {"localAds", {{"fillRate", 0.5}, {"rewardedSeconds", 20}}}};
}

TEST(AdsSettingsTest, TheShippedFileIsValid) {
    AdsSettings s;
    std::vector<std::string> problems;
    ASSERT_TRUE(AdsSettings::Load(s, problems)) << testing::PrintToString(problems);
    EXPECT_TRUE(AdsSettings::IsServiceKey(s.adServiceKey));
    EXPECT_EQ(s.localAds.fillRate, 1.0f);
}

TEST(AdsSettingsTest, ReadsTheFieldsAndKeepsDefaultsForAbsentTimings) {
    AdsSettings s;
    std::vector<std::string> problems;
    ASSERT_TRUE(AdsSettings::Parse(Valid().dump(), s, problems));
    EXPECT_EQ(s.storeUrl, "https://store.test/app");
    EXPECT_EQ(s.localAds.fillRate, 0.5f);
    EXPECT_EQ(s.localAds.rewardedSeconds, 20.0f);
    // Compared with a default-constructed struct rather than a number, so the test holds if the
    // default changes.
    EXPECT_EQ(s.localAds.interstitialSeconds, engine::LocalAdSettings{}.interstitialSeconds);
}

// Each case puts one fault into a valid document, so exactly one problem is expected, and its text
// must begin with the given message.
TEST(AdsSettingsTest, AFaultyFieldIsNamedAndNothingIsTaken) {
    struct Case {
        const char* field;
        nlohmann::json value;  // null: the field is removed
        const char* message;
    };
    const Case cases[] = {
        {"adServiceKey", std::string(85, 'a'), "services.json: adServiceKey: must be 86"},
        {"adServiceKey", std::string(85, 'a') + "!", "services.json: adServiceKey: must be 86"},
        {"adUnitIdInter", "0123456789ABCDEF", "services.json: adUnitIdInter: \"0123456789ABCDEF\" is not 16"},
        {"adUnitIdReward", "0123456789abcde", "services.json: adUnitIdReward:"},
        {"bannerAdUnitID", nullptr, "services.json: bannerAdUnitID: missing"},
        {"storeUrl", "javascript:alert(1)", "services.json: storeUrl:"},
        {"storeUrl", 7, "services.json: storeUrl: must be a string"},
        {"localAds", {{"fillRate", 1.5}}, "services.json: localAds.fillRate: 1.5 is outside"},
        {"localAds", {{"loadSeconds", "1"}}, "services.json: localAds.loadSeconds: must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        nlohmann::json doc = Valid();
        if (c.value.is_null())
            doc.erase(c.field);
        else
            doc[c.field] = c.value;
        AdsSettings s;
        // A marker that must survive: a failed Parse leaves the caller's settings as they were,
        // even for fields that were valid.
        s.storeUrl = "kept";
        std::vector<std::string> problems;
        EXPECT_FALSE(AdsSettings::Parse(doc.dump(), s, problems));
        ASSERT_EQ(problems.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" check.
        EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
        EXPECT_EQ(s.storeUrl, "kept");
        // The account key is never written to the log.
        EXPECT_EQ(problems[0].find(std::string(40, 'a')), std::string::npos);
    }
    std::vector<std::string> problems;
    AdsSettings s;
    // Text cut off in the middle is reported as a problem like any other fault, not thrown to the
    // caller.
    EXPECT_FALSE(AdsSettings::Parse("{\"adServiceKey\": ", s, problems));
    EXPECT_NE(problems.at(0).find("services.json: not valid JSON"), std::string::npos);
}

}  // namespace
