#pragma once
// The game's gate to the ads: whether an interstitial may be shown now (two switches and a minimum
// interval of game time), and the rewarded and banner requests passed on to the manager. One bridge
// lives for the whole process; a later copy removes itself.
#include <functional>

#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Scene;
}
class AdsAdlinkManager;
struct AdsSettings;

class AdlinkBridge : public engine::Component {
public:
    static constexpr const char* kCanShowAdKey = "Adlink_CanShowAd";
    static constexpr const char* kTimeShowAdsKey = "Adlink_TimeShowAds";
    static constexpr int kDefaultCanShowAd = 1;
    static constexpr float kDefaultTimeShowAds = 45.0f;

    static AdlinkBridge* instance;

    engine::ComponentRef<AdsAdlinkManager> adsAdlink;
    // Game time (scaled, since start) of the last interstitial shown.
    float lastTimeShowAd = 0;

    ~AdlinkBridge() override;

    // Builds the bridge entity with its manager from assets/data/services.json. A faulty file is logged
    // line by line and the manager then shows no ads.
    static AdlinkBridge* Spawn(engine::Scene& scene);
    static AdlinkBridge* Spawn(engine::Scene& scene, const AdsSettings& settings);

    // True when an interstitial is being shown; onClose runs when it closes.
    bool ShowInterAdsAdlink(std::function<void()> onClose);
    // Rewarded videos pass no gate. True when one is being shown.
    bool ShowRewarAdsAdlink(std::function<void()> onCompleted, std::function<void()> onFailed,
                            std::function<void()> onUnavailable = nullptr);
    void ShowBannerAdsAdlink();
    void HidenBannerAdsAdlink();
    bool availableBanner() const;

    // The stored ad switch and the minimum seconds between interstitials.
    static int CanShowAd();
    static void CanShowAd(int value);
    static float TimeShowAds();
    static void TimeShowAds(float value);

    void Awake() override;
    void OnDestroy() override;
};
