/*
 * Decides whether an ad request may go on to the manager on the same entity, and connects the
 * game's interstitial hook to the one live bridge. Spawn loads the settings and creates both
 * components; Awake then claims the instance slot and installs the hook, which is removed together
 * with that instance. Interstitials must pass two stored switches and a time interval, banners
 * only the switches, and rewarded videos neither.
 */
#include "services/AdlinkBridge.h"

#include <vector>

#include "core/GameServices.h"
#include "core/GameStorage.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsSettings.h"
#include "services/TrelmoBridge.h"

AdlinkBridge* AdlinkBridge::instance = nullptr;

AdlinkBridge::~AdlinkBridge() {
    if (instance == this) {
        instance = nullptr;
        // The hook is dropped along with the instance it serves; a later copy that is destroyed
        // leaves both alone.
        GameServices::showInterstitial = nullptr;
    }
}

AdlinkBridge* AdlinkBridge::Spawn(engine::Scene& scene) {
    AdsSettings settings;
    std::vector<std::string> problems;
    if (!AdsSettings::Load(settings, problems)) {
        for (const std::string& p : problems) engine::Debug::LogError(p);
        settings = AdsSettings{};  // an unconfigured manager shows nothing
    }
    return Spawn(scene, settings);
}

AdlinkBridge* AdlinkBridge::Spawn(engine::Scene& scene, const AdsSettings& settings) {
    engine::Scene::Batch batch(scene);
    engine::Entity* e = scene.CreateEntity("AdlinkBridge");
    auto* bridge = e->AddComponent<AdlinkBridge>();
    bridge->adsAdlink = e->AddComponent<AdsAdlinkManager>(settings);
    return bridge;
}

void AdlinkBridge::Awake() {
    // Read before the call below, since afterwards the slot no longer tells whether it was empty.
    bool first = !instance;
    // A later copy is inactive at once, so its manager never starts.
    if (!engine::KeepFirstInstance(instance, this) || !first) return;
    // The hook captures no bridge and looks at instance on each call, so it answers false when
    // there is none.
    GameServices::showInterstitial = [](std::function<void()> onClose) {
        return instance ? instance->ShowInterAdsAdlink(std::move(onClose)) : false;
    };
}

void AdlinkBridge::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        GameServices::showInterstitial = nullptr;
    }
}

int AdlinkBridge::CanShowAd() {
    return GameStorage::Prefs().GetInt(kCanShowAdKey, kDefaultCanShowAd);
}

void AdlinkBridge::CanShowAd(int value) {
    GameStorage::Prefs().SetInt(kCanShowAdKey, value);
}

float AdlinkBridge::TimeShowAds() {
    return GameStorage::Prefs().GetFloat(kTimeShowAdsKey, kDefaultTimeShowAds);
}

void AdlinkBridge::TimeShowAds(float value) {
    GameStorage::Prefs().SetFloat(kTimeShowAdsKey, value);
}

bool AdlinkBridge::ShowInterAdsAdlink(std::function<void()> onClose) {
    if (CanShowAd() != 1 || TrelmoBridge::CanShowAd() != 1) return false;
    const float now = engine::Time::time;
    // With the default of 45 seconds, an ad shown at 100 blocks the next until 145. The last time
    // starts at 0, so the first 45 seconds of game time show none either.
    if (now - lastTimeShowAd < TimeShowAds()) return false;
    AdsAdlinkManager* manager = adsAdlink.get();
    // A refusal by the manager returns before the time is stored, so it does not cost an interval.
    // On every false result onClose is not run, and the caller has to carry on by itself.
    if (!manager || !manager->ShowInterstitial(std::move(onClose))) return false;
    lastTimeShowAd = now;
    return true;
}

bool AdlinkBridge::ShowRewarAdsAdlink(std::function<void()> onCompleted, std::function<void()> onFailed,
                                      std::function<void()> onUnavailable) {
    AdsAdlinkManager* manager = adsAdlink.get();
    if (!manager) return false;
    return manager->ShowReward(std::move(onCompleted), std::move(onFailed), std::move(onUnavailable));
}

void AdlinkBridge::ShowBannerAdsAdlink() {
    if (CanShowAd() != 1 || TrelmoBridge::CanShowAd() != 1) return;
    if (AdsAdlinkManager* manager = adsAdlink.get()) manager->ShowBanner();
}

// Hiding ignores the switches, so a banner already up can be removed after ads are turned off.
void AdlinkBridge::HidenBannerAdsAdlink() {
    if (AdsAdlinkManager* manager = adsAdlink.get()) manager->HidenBanner();
}

bool AdlinkBridge::availableBanner() const {
    AdsAdlinkManager* manager = adsAdlink.get();
    return manager && manager->isAvailableBanner();
}
