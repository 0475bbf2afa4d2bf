#pragma once
// What the ad and publisher bridges are given: the ad service's account key, the three ad-unit ids,
// the game's store page and the timings of the in-game ad player. They live in assets/data/services.json
// so that a new account or store page needs no new code.
#include <string>
#include <vector>

#include "platform/services/LocalAdPlayer.h"

struct AdsSettings {
    static constexpr const char* kFileName = "services.json";
    static constexpr size_t kServiceKeyLength = 86;
    static constexpr size_t kAdUnitIdLength = 16;

    std::string adServiceKey;
    std::string adUnitIdInter;
    std::string adUnitIdReward;
    std::string bannerAdUnitID;
    std::string storeUrl;
    // Timings and fill of the in-game ad player (the "localAds" object; absent fields keep their defaults).
    engine::LocalAdSettings localAds;

    // Parses and checks a document. On failure returns false and fills problems with one
    // "services.json: <field>: <what>" line each; out is then left as it was.
    static bool Parse(const std::string& text, AdsSettings& out, std::vector<std::string>& problems);
    // Reads assets/data/services.json the same way.
    static bool Load(AdsSettings& out, std::vector<std::string>& problems);

    // An 86-character token of letters, digits, '-' and '_'.
    static bool IsServiceKey(const std::string& s);
    // 16 lowercase hexadecimal digits.
    static bool IsAdUnitId(const std::string& s);
};
