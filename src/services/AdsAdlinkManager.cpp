/*
 * Runs the load, show and reload cycle of three ad formats on top of the app's ad service. Start
 * checks the configuration and initializes the service, whose answer registers the callbacks for
 * each format and begins loading. Failed loads are put off with growing delays in loadAt_, and
 * Update starts them when due. A show call stores the game's actions, service callbacks record the
 * outcome in flags, and the settle methods run the matching action once and load the next ad.
 */
#include "services/AdsAdlinkManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/Debug.h"
#include "platform/Time.h"
#include "platform/services/ServicesModule.h"
#include "services/AdlinkBridge.h"
#include "services/AdsSettings.h"
#include "services/TrelmoBridge.h"

using engine::AdFormat;

namespace {

// A game action run on behalf of the ad service: one that throws is logged and the ad cycle goes on.
void RunSafely(const char* what, const std::function<void()>& action) {
    // Actions are optional, so an empty one is skipped; calling an empty std::function would
    // throw.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& ex) {
        engine::Debug::LogErrorf("Ads: the {} action threw: {}", what, ex.what());
    } catch (...) {
        engine::Debug::LogErrorf("Ads: the {} action threw an unknown exception", what);
    }
}

bool AdSwitchesOn() {
    return AdlinkBridge::CanShowAd() == 1 && TrelmoBridge::CanShowAd() == 1;
}

}  // namespace

AdsAdlinkManager::AdsAdlinkManager(const AdsSettings& settings)
    : adServiceKey(settings.adServiceKey),
      adUnitIdInter(settings.adUnitIdInter),
      adUnitIdReward(settings.adUnitIdReward),
      bannerAdUnitID(settings.bannerAdUnitID) {}

float AdsAdlinkManager::RetryDelay(int attempts) {
    // Two to the power of the attempts, in seconds: 1 failure waits 2, 3 failures wait 8. The
    // clamp stops the growth at kMaxRetryExponent.
    return std::ldexp(1.0f, std::clamp(attempts, 0, kMaxRetryExponent));
}

bool AdsAdlinkManager::Usable() const {
    return ads && initialized_;
}

bool AdsAdlinkManager::isAvailableVideo() const {
    return Usable() && ads->IsReady(AdFormat::Rewarded);
}

bool AdsAdlinkManager::isAvailableInter() const {
    return Usable() && ads->IsReady(AdFormat::Interstitial);
}

void AdsAdlinkManager::Start() {
    if (initRequested_) return;
    if (!AdsSettings::IsServiceKey(adServiceKey) || !AdsSettings::IsAdUnitId(adUnitIdInter) ||
        !AdsSettings::IsAdUnitId(adUnitIdReward) || !AdsSettings::IsAdUnitId(bannerAdUnitID)) {
        engine::Debug::LogError("Ads: the service key or an ad-unit id is not set up; no ads will be shown");
        return;
    }
    if (!ads)
        if (engine::ServicesModule* m = engine::ServicesModule::Find()) ads = &m->ads();
    if (!ads) {
        engine::Debug::LogWarning("Ads: this app has no ad service; no ads will be shown");
        return;
    }
    // Set only once every check has passed, so a Start that gave up can be called again after the
    // ids or the service are supplied.
    initRequested_ = true;
    // The ad player has no account to sign in to; the key stays with the configuration it came from.
    ads->Initialize([this, life = LifeToken()] {
        if (!life.expired()) OnInitialized();
    });
}

void AdsAdlinkManager::OnInitialized() {
    // A repeated answer would register the callbacks and start the loads a second time.
    if (initialized_) return;
    initialized_ = true;
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsAdlinkManager::InitializeBannerAds() {
    engine::AdCallbacks cb;
    auto life = LifeToken();
    cb.loaded = [this, life](const engine::AdInfo&) {
        if (life.expired()) return;
        retryAttemptBanner = 0;
        isBannerLoaded = true;
        engine::Debug::Log("Banner Loaded:" + bannerAdUnitID);
    };
    cb.loadFailed = [this, life](AdFormat, const engine::AdError& error) {
        if (life.expired()) return;
        isBannerLoaded = false;
        engine::Debug::Logf("Banner failed to load with error code: {} {}", error.code, error.message);
        engine::Debug::Log("Load Banner Fail:" + bannerAdUnitID);
        OnLoadFailed(AdFormat::Banner, retryAttemptBanner);
    };
    // Callbacks are registered before the first load of each format, so its result cannot be
    // missed.
    ads->SetCallbacks(AdFormat::Banner, std::move(cb));
    // The first banner load uses the same timer as the retries, so Update has to run before a
    // banner is requested.
    Schedule(AdFormat::Banner, kBannerCreateDelay);
}

void AdsAdlinkManager::InitializeInterstitialAds() {
    engine::AdCallbacks cb;
    auto life = LifeToken();
    cb.loaded = [this, life](const engine::AdInfo&) {
        if (!life.expired()) retryAttemptInter = 0;
    };
    cb.loadFailed = [this, life](AdFormat, const engine::AdError&) {
        if (!life.expired()) OnLoadFailed(AdFormat::Interstitial, retryAttemptInter);
    };
    // Displayed and clicked need nothing from the game.
    cb.hidden = [this, life](const engine::AdInfo&) {
        // Only noted here; Update runs the game's close action later, outside the service's
        // callback. The rewarded video is instead settled inside its own hidden callback.
        if (!life.expired()) interClosedFlag = true;
    };
    cb.displayFailed = [this, life](const engine::AdInfo&, const engine::AdError&) {
        // An ad that never showed counts as closed: whoever waits for the close (the exit gate) goes on.
        if (life.expired()) return;
        engine::Debug::Log("Interstitial failed to display");
        interClosedFlag = true;
    };
    ads->SetCallbacks(AdFormat::Interstitial, std::move(cb));
    LoadInterstitial();
}

void AdsAdlinkManager::InitializeRewardedAds() {
    engine::AdCallbacks cb;
    auto life = LifeToken();
    cb.loaded = [this, life](const engine::AdInfo&) {
        if (!life.expired()) retryAttemptReward = 0;
    };
    cb.loadFailed = [this, life](AdFormat, const engine::AdError&) {
        if (!life.expired()) OnLoadFailed(AdFormat::Rewarded, retryAttemptReward);
    };
    // Displayed, clicked and revenue paid need nothing from the game.
    cb.hidden = [this, life](const engine::AdInfo&) {
        if (life.expired()) return;
        rewardClosedFlag = true;
        // Settling reads rewardCompletedFlag at this moment, so a reward counts only when
        // rewardReceived arrived before the video was hidden.
        SettleReward();
    };
    cb.displayFailed = [this, life](const engine::AdInfo&, const engine::AdError&) {
        // Neither outcome runs: the offer that asked stays as it is, and is told the video is unavailable.
        if (life.expired()) return;
        engine::Debug::Log("Rewarded video failed to display");
        rvCompletetd = nullptr;
        rvFailed = nullptr;
        // Moved out and cleared before it runs, so the member is already free if the action asks
        // for another video.
        std::function<void()> unavailable = std::move(rvUnavailable);
        rvUnavailable = nullptr;
        RunSafely("rewarded video unavailable", unavailable);
        LoadRewardedAd();
    };
    cb.rewardReceived = [this, life](const engine::AdInfo&, const engine::AdReward&) {
        // The reward is only remembered; the completed action waits until the video has closed.
        if (!life.expired()) rewardCompletedFlag = true;
    };
    ads->SetCallbacks(AdFormat::Rewarded, std::move(cb));
    LoadRewardedAd();
}

void AdsAdlinkManager::LoadInterstitial() {
    if (ads) ads->Load(AdFormat::Interstitial);
}

void AdsAdlinkManager::LoadRewardedAd() {
    if (ads) ads->Load(AdFormat::Rewarded);
}

void AdsAdlinkManager::CreateBanner() {
    // The ad player takes no layout; the advert panel draws the banner by bannerLayout.
    if (ads) ads->Load(AdFormat::Banner);
}

void AdsAdlinkManager::Schedule(AdFormat f, float delaySeconds) {
    // Unscaled time keeps retries running while the game is paused by its time scale. Each format
    // has one slot, so a new time replaces the one before it.
    loadAt_[Index(f)] = engine::Time::unscaledTime + delaySeconds;
}

void AdsAdlinkManager::OnLoadFailed(AdFormat f, int& attempts) {
    // The counter belongs to the format and is passed by reference. It is raised before the delay
    // is computed, so the first retry waits 2 seconds and not 1; a successful load sets it back to
    // 0.
    ++attempts;
    Schedule(f, RetryDelay(attempts));
}

void AdsAdlinkManager::RunDueLoads() {
    for (int i = 0; i < engine::kAdFormatCount; ++i) {
        // A hair of slack: frame times summed in floats fall just short of a round number of seconds.
        if (loadAt_[i] < 0 || engine::Time::unscaledTime + 1e-4f < loadAt_[i]) continue;
        // Cleared before the load starts. A failure reported during the load call can then store
        // its retry time without having it wiped afterwards. A negative value means nothing is
        // scheduled.
        loadAt_[i] = -1;
        switch (static_cast<AdFormat>(i)) {
            case AdFormat::Interstitial:
                LoadInterstitial();
                break;
            case AdFormat::Rewarded:
                LoadRewardedAd();
                break;
            case AdFormat::Banner:
                CreateBanner();
                break;
        }
    }
}

bool AdsAdlinkManager::ShowInterstitial(std::function<void()> onClose) {
    if (!isAvailableInter()) {
        engine::Debug::Log("Ad not ready");
        return false;
    }
    // A close not yet handled belongs to the previous ad; it runs before this one takes the slot.
    if (interClosedFlag) SettleInterstitial();
    engine::Debug::Log("Showing");
    // Asked again although readiness was checked above: settling the previous ad may have run game
    // code in between, and the service has the last word.
    if (!ads->Show(AdFormat::Interstitial)) {
        engine::Debug::Log("Ad not ready");
        return false;
    }
    interClosedFlag = false;
    // Stored only after the service accepted the ad. After a false result onClose is dropped
    // without being run.
    onInterClose = std::move(onClose);
    return true;
}

bool AdsAdlinkManager::ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed,
                                  std::function<void()> onUnavailable) {
    if (!isAvailableVideo()) {
        engine::Debug::Log("Ad not ready");
        return false;
    }
    engine::Debug::Log("Showing");
    if (!ads->Show(AdFormat::Rewarded)) {
        engine::Debug::Log("Ad not ready");
        return false;
    }
    // Left over from an earlier video, a set flag could pay out this one, so both start cleared
    // along with the new actions.
    rewardClosedFlag = false;
    rewardCompletedFlag = false;
    rvCompletetd = std::move(onCompleted);
    rvFailed = std::move(onFailed);
    rvUnavailable = std::move(onUnavailable);
    return true;
}

void AdsAdlinkManager::ShowBanner() {
    // The switches are tested here as well as in the bridge, so a direct call to the manager obeys
    // them too.
    if (!ads || !AdSwitchesOn()) return;
    ads->Show(AdFormat::Banner);
}

void AdsAdlinkManager::HidenBanner() {
    if (ads) ads->Hide(AdFormat::Banner);
}

void AdsAdlinkManager::SettleReward() {
    rewardClosedFlag = false;
    // Copied before the flag is cleared, because the choice between the two actions is made
    // further down.
    const bool earned = rewardCompletedFlag;
    rewardCompletedFlag = false;
    // Taken out first, so each outcome runs once even if the action asks for the next video.
    std::function<void()> completed = std::move(rvCompletetd);
    std::function<void()> failed = std::move(rvFailed);
    rvCompletetd = nullptr;
    rvFailed = nullptr;
    rvUnavailable = nullptr;
    if (earned)
        RunSafely("rewarded video completed", completed);
    else
        RunSafely("rewarded video failed", failed);
    // The next video is requested after the action has run, and also when the action threw, since
    // RunSafely swallows the exception.
    LoadRewardedAd();
}

void AdsAdlinkManager::SettleInterstitial() {
    // Flag and action are both cleared before the action runs. If it shows another interstitial,
    // that call finds nothing left to settle, and the new close action it stores is not
    // overwritten here.
    interClosedFlag = false;
    std::function<void()> action = std::move(onInterClose);
    onInterClose = nullptr;
    RunSafely("interstitial close", action);
    LoadInterstitial();
}

void AdsAdlinkManager::Update() {
    if (rewardClosedFlag) SettleReward();
    if (interClosedFlag) SettleInterstitial();
    // Comes last, so a retry that falls due this frame is started after the closed ads have been
    // settled.
    RunDueLoads();
}
