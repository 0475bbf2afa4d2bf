/*
 * Turns the text of the settings document into a checked AdsSettings. Load fetches the text and
 * hands it to Parse, which reads the fields through small helpers that add a line for a fault and
 * let the reading go on, so one run can report several faults. Values gather in a local object and
 * reach the caller only when the run has added no problem. The strings are required and must have
 * the right form, while the localAds numbers may be absent.
 */
#include "services/AdsSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "platform/services/SystemStoreLink.h"

namespace {

using Json = nlohmann::json;

// Joins the file name, the field and the fault: a document without storeUrl yields "services.json:
// storeUrl: missing".
std::string Problem(const std::string& field, const std::string& what) {
    return fmt::format("{}: {}: {}", AdsSettings::kFileName, field, what);
}

// True only when out has been filled. Parse chains the format check behind this with &&, so a
// missing field is not reported a second time as malformed.
bool ReadString(const Json& doc, const char* field, std::string& out, std::vector<std::string>& problems) {
    auto it = doc.find(field);
    if (it == doc.end()) {
        problems.push_back(Problem(field, "missing"));
        return false;
    }
    if (!it->is_string()) {
        problems.push_back(Problem(field, "must be a string"));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// An optional number of the localAds object, within [lo, hi].
void ReadNumber(const Json& obj, const char* field, float lo, float hi, float& out,
                std::vector<std::string>& problems) {
    auto it = obj.find(field);
    if (it == obj.end()) return;
    const std::string where = fmt::format("localAds.{}", field);
    if (!it->is_number()) {
        problems.push_back(Problem(where, "must be a number"));
        return;
    }
    const double v = it->get<double>();
    // A fillRate of 1.5 adds "services.json: localAds.fillRate: 1.5 is outside 0 to 1", and out
    // keeps its default.
    if (!std::isfinite(v) || v < lo || v > hi) {
        problems.push_back(Problem(where, fmt::format("{} is outside {} to {}", v, lo, hi)));
        return;
    }
    out = static_cast<float>(v);
}

}  // namespace

// The spelled-out ranges do not depend on the locale, and the bytes of accented letters in UTF-8
// are refused.
bool AdsSettings::IsServiceKey(const std::string& s) {
    if (s.size() != kServiceKeyLength) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Upper-case digits are refused as well: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool AdsSettings::IsAdUnitId(const std::string& s) {
    if (s.size() != kAdUnitIdLength) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool AdsSettings::Parse(const std::string& text, AdsSettings& out, std::vector<std::string>& problems) {
    // The caller's list may already hold lines from elsewhere, so success is judged by whether it
    // grew, not by whether it is empty.
    const size_t before = problems.size();
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {  // syntax, and numbers past the double range (1e999)
        problems.push_back(fmt::format("{}: not valid JSON: {}", kFileName, e.what()));
        return false;
    }
    if (!doc.is_object()) {
        problems.push_back(fmt::format("{}: the document must be an object", kFileName));
        return false;
    }

    AdsSettings s;
    if (ReadString(doc, "adServiceKey", s.adServiceKey, problems) && !IsServiceKey(s.adServiceKey))
        // The key itself is not repeated in the log.
        problems.push_back(
            Problem("adServiceKey", fmt::format("must be {} letters, digits, '-' or '_' (has {})",
                                                kServiceKeyLength, s.adServiceKey.size())));
    // Each pair holds a pointer into s, so one loop both fills and checks the three ids.
    for (auto [field, value] :
         {std::pair{"adUnitIdInter", &s.adUnitIdInter}, std::pair{"adUnitIdReward", &s.adUnitIdReward},
          std::pair{"bannerAdUnitID", &s.bannerAdUnitID}}) {
        if (ReadString(doc, field, *value, problems) && !IsAdUnitId(*value))
            problems.push_back(Problem(field, fmt::format("\"{}\" is not {} lowercase hexadecimal digits",
                                                          *value, kAdUnitIdLength)));
    }
    if (ReadString(doc, "storeUrl", s.storeUrl, problems)) {
        std::string why;
        if (!engine::SystemStoreLink::IsSafeUrl(s.storeUrl, &why))
            problems.push_back(Problem("storeUrl", why));
    }

    if (auto it = doc.find("localAds"); it != doc.end()) {
        if (!it->is_object()) {
            problems.push_back(Problem("localAds", "must be an object"));
        } else {
            engine::LocalAdSettings& a = s.localAds;
            constexpr float kLong = 3600.0f;
            ReadNumber(*it, "loadSeconds", 0, kLong, a.loadSeconds, problems);
            ReadNumber(*it, "fillRate", 0, 1, a.fillRate, problems);
            ReadNumber(*it, "displayFailRate", 0, 1, a.displayFailRate, problems);
            // The two lengths start at 0.1, so zero is refused for them; the load time and the
            // close delays may be 0.
            ReadNumber(*it, "interstitialSeconds", 0.1f, kLong, a.interstitialSeconds, problems);
            ReadNumber(*it, "interstitialCloseAfter", 0, kLong, a.interstitialCloseAfter, problems);
            ReadNumber(*it, "rewardedSeconds", 0.1f, kLong, a.rewardedSeconds, problems);
            ReadNumber(*it, "rewardedCloseAfter", 0, kLong, a.rewardedCloseAfter, problems);
        }
    }

    // All or nothing: a single bad field, even an optional one, discards s and leaves out
    // untouched.
    if (problems.size() != before) return false;
    out = std::move(s);
    return true;
}

bool AdsSettings::Load(AdsSettings& out, std::vector<std::string>& problems) {
    std::string error;
    // On failure the loader's own message goes into the problem line, and Parse is not reached.
    auto text = engine::Resources::LoadDataFile(kFileName, &error);
    if (!text) {
        problems.push_back(fmt::format("{}: {}", kFileName, error));
        return false;
    }
    return Parse(*text, out, problems);
}
