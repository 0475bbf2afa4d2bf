#pragma once
// The publisher's service point: analytics events, remote configuration values, the store-page link,
// and the cross-promotion switches. One bridge lives for the whole process; a
// later copy removes itself.
#include <string>

#include "platform/Component.h"

namespace engine {
class Scene;
class IAnalytics;
class IRemoteConfig;
class IStoreLink;
}  // namespace engine
struct AdsSettings;

enum class CrossPromotionPosition { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

// The publisher's cross-promotion switches: whether its tile of other games may show, and in which
// corner.
class CrossPromotion {
public:
    bool canShow = false;
    CrossPromotionPosition position = CrossPromotionPosition::TopLeft;
};

class TrelmoBridge : public engine::Component {
public:
    static constexpr const char* kCanShowAdKey = "CanShowAd";
    static constexpr const char* kTimeShowAdsKey = "TimeShowAds";
    static constexpr int kDefaultCanShowAd = 1;
    static constexpr float kDefaultTimeShowAds = 45.0f;

    static TrelmoBridge* instance;

    // The game's page in the platform's app store.
    std::string url;
    float lastTimeShowAd = 0;  // kept with the record; the bridge's own operations do not use it
    // The publisher's analytics, remote configuration and store link; the running app's when left unset.
    engine::IAnalytics* analytics = nullptr;
    engine::IRemoteConfig* remoteConfig = nullptr;
    engine::IStoreLink* storeLink = nullptr;
    CrossPromotion promo;

    TrelmoBridge() = default;
    explicit TrelmoBridge(const AdsSettings& settings);
    ~TrelmoBridge() override;

    // Builds the bridge entity with the store page of assets/data/services.json (a faulty file is
    // logged line by line, and the store link then opens nothing).
    static TrelmoBridge* Spawn(engine::Scene& scene);
    static TrelmoBridge* Spawn(engine::Scene& scene, const AdsSettings& settings);

    void LogEvent(const std::string& eventName);
    // The remote configuration value of that name as a string; empty when it has none.
    std::string GetConfig(const std::string& cfgName);
    void RateGame();
    // Sharing is not offered by the game.
    void ShareGame() {}
    void ShowPromotion() { promo.canShow = true; }
    void HidePromotion() { promo.canShow = false; }
    // positionID is a CrossPromotionPosition value; others are refused with a log line.
    void SetCrosspromotionPosition(int positionID);
    CrossPromotion& Crosspromotion() { return promo; }

    // The publisher's ad switch and interval.
    static int CanShowAd();
    static void CanShowAd(int value);
    static float TimeShowAds();
    static void TimeShowAds(float value);

    // Analytics names of a map start and of a death, wave and level with at least two digits:
    // "Wave_01_Level_02", "Die_in_Wave_01_Level_02".
    static std::string WaveEventName(int wave, int level);
    static std::string DieInWaveEventName(int wave, int level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::IAnalytics* Analytics() const;
    engine::IRemoteConfig* RemoteConfig() const;
    engine::IStoreLink* StoreLink() const;
};
