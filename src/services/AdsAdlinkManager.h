#pragma once
// Talks to the ad service for the three formats: initialisation, loading with a back-off on failure,
// showing, and turning the service's callbacks into the game's. The service's callbacks only set flags
// or schedule loads; the game's interstitial close actions run from this component's frame update, so
// game state is touched on the main loop only.
//
// Lives on the entity of the AdlinkBridge that references it, and survives scene loads with it.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/services/IAdPlayer.h"

struct AdsSettings;

// Where and how the banner is created.
struct AdBannerLayout {
    enum class Position { BottomCenter };
    Position position = Position::BottomCenter;
    // The service's extra parameter "adaptive_banner": a fixed-size banner, not one stretched to the screen.
    std::string adaptiveBanner = "false";
    float width = 720;                          // canvas units
    engine::Color backgroundColor{0, 0, 0, 0};  // fully transparent black
};

class AdsAdlinkManager : public engine::Component {
public:
    // Seconds from initialisation to the banner's creation.
    static constexpr float kBannerCreateDelay = 0.5f;
    // Retry delays double up to 2^6 = 64 s and stay there.
    static constexpr int kMaxRetryExponent = 6;

    std::string adServiceKey;
    std::string adUnitIdInter;
    std::string adUnitIdReward;
    std::string bannerAdUnitID;

    // Consecutive load failures per format; 0 after a successful load.
    int retryAttemptInter = 0;
    int retryAttemptReward = 0;
    int retryAttemptBanner = 0;

    // An interstitial has closed; onInterClose runs in the next frame update.
    bool interClosedFlag = false;
    std::function<void()> onInterClose;

    bool rewardClosedFlag = false;
    bool rewardCompletedFlag = false;  // the service reported the reward as earned
    std::function<void()> rvCompletetd;
    std::function<void()> rvFailed;
    std::function<void()> rvUnavailable;  // the video failed to display

    bool isBannerShowing = false;  // kept with the record; nothing sets it
    bool isBannerLoaded = false;   // loaded and not failed since

    AdBannerLayout bannerLayout;

    // The ad service; the running app's when left unset.
    engine::IAdPlayer* ads = nullptr;

    AdsAdlinkManager() = default;
    explicit AdsAdlinkManager(const AdsSettings& settings);

    // True when an interstitial is being shown; onClose then runs once when it closes, or when it fails
    // to display (an ad that never showed counts as closed, so nothing waits for ever).
    bool ShowInterstitial(std::function<void()> onClose);
    // True when a rewarded video is being shown; when it closes exactly one of the two runs: onCompleted
    // if the reward was earned, else onFailed. When it fails to display, onUnavailable runs instead.
    bool ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed,
                    std::function<void()> onUnavailable = nullptr);
    // Shows the banner while both ad switches allow it.
    void ShowBanner();
    void HidenBanner();
    bool isAvailableBanner() const { return isBannerLoaded; }
    bool isAvailableVideo() const;
    bool isAvailableInter() const;

    // Seconds before the next load after this many consecutive failures: 2^min(6, attempts).
    static float RetryDelay(int attempts);
    // The service reported its initialisation and the formats are set up.
    bool initialized() const { return initialized_; }
    // Whether a load of the format is scheduled, and when (unscaled time).
    bool loadScheduled(engine::AdFormat f) const { return loadAt_[Index(f)] >= 0; }
    float loadScheduledAt(engine::AdFormat f) const { return loadAt_[Index(f)]; }

    void Start() override;
    void Update() override;

private:
    static int Index(engine::AdFormat f) { return static_cast<int>(f); }
    bool Usable() const;
    void OnInitialized();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateBanner();
    // Runs the format's load after the delay, in real time (ads keep loading while the game is paused).
    void Schedule(engine::AdFormat f, float delaySeconds);
    void RunDueLoads();
    void OnLoadFailed(engine::AdFormat f, int& attempts);
    void SettleReward();
    void SettleInterstitial();

    bool initialized_ = false;
    bool initRequested_ = false;
    float loadAt_[engine::kAdFormatCount] = {-1, -1, -1};
};
