/*
 * Gives the game one process-wide component for analytics, remote configuration, the store page
 * and the stored ad settings. Awake settles which copy holds the instance and publishes it to
 * GameServices; destruction withdraws both pointers. Calls that need a service go through a getter
 * that prefers the pointer set on the component, then the services module, and gives null when
 * there is neither, so each caller handles null itself. The ad switch and interval are static and
 * go straight to the preferences, so they work without a bridge.
 */
#include "services/TrelmoBridge.h"

#include "platform/App.h"

#include <fmt/format.h>

#include <vector>

#include "core/GameServices.h"
#include "core/GameStorage.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/services/ServicesModule.h"
#include "services/AdsSettings.h"

TrelmoBridge* TrelmoBridge::instance = nullptr;

TrelmoBridge::TrelmoBridge(const AdsSettings& settings) : url(settings.storeUrl) {}

TrelmoBridge::~TrelmoBridge() {
    // Repeats OnDestroy for a bridge that is deleted without it; after OnDestroy the check fails
    // and nothing happens twice. The check also keeps a discarded duplicate from clearing the
    // survivor's pointers.
    if (instance == this) {
        instance = nullptr;
        GameServices::publisherBridge = nullptr;
    }
}

TrelmoBridge* TrelmoBridge::Spawn(engine::Scene& scene) {
    AdsSettings settings;
    std::vector<std::string> problems;
    if (!AdsSettings::Load(settings, problems)) {
        for (const std::string& p : problems) engine::Debug::LogError(p);
        // Drops whatever a failed Load left behind, so the bridge starts from defaults and not
        // from a half-read file.
        settings = AdsSettings{};
    }
    return Spawn(scene, settings);
}

TrelmoBridge* TrelmoBridge::Spawn(engine::Scene& scene, const AdsSettings& settings) {
    engine::Scene::Batch batch(scene);
    engine::Entity* e = scene.CreateEntity("TrelmoBridge");
    return e->AddComponent<TrelmoBridge>(settings);
}

void TrelmoBridge::Awake() {
    // Read before KeepFirstInstance, which is handed the instance pointer and may fill it;
    // afterwards an empty slot could no longer be told from a taken one.
    bool first = !instance;
    if (engine::KeepFirstInstance(instance, this) && first) GameServices::publisherBridge = this;
}

void TrelmoBridge::Start() {
    if (engine::App* app = engine::App::current()) app->SetTargetFrameRate(60);
}

void TrelmoBridge::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        GameServices::publisherBridge = nullptr;
    }
}

// Looked up at each use, so a service the app replaces is never reached through a stale pointer.
engine::IAnalytics* TrelmoBridge::Analytics() const {
    if (analytics) return analytics;
    engine::ServicesModule* m = engine::ServicesModule::Find();
    return m ? &m->analytics() : nullptr;
}

engine::IRemoteConfig* TrelmoBridge::RemoteConfig() const {
    if (remoteConfig) return remoteConfig;
    engine::ServicesModule* m = engine::ServicesModule::Find();
    return m ? &m->remoteConfig() : nullptr;
}

engine::IStoreLink* TrelmoBridge::StoreLink() const {
    if (storeLink) return storeLink;
    engine::ServicesModule* m = engine::ServicesModule::Find();
    return m ? &m->storeLink() : nullptr;
}

void TrelmoBridge::LogEvent(const std::string& eventName) {
    engine::IAnalytics* sink = Analytics();
    if (!sink) {
        engine::Debug::LogWarningf("Analytics: no analytics service; event {} not recorded", eventName);
        return;
    }
    sink->LogEvent(eventName);
}

std::string TrelmoBridge::GetConfig(const std::string& cfgName) {
    engine::IRemoteConfig* config = RemoteConfig();
    return config ? config->GetString(cfgName) : std::string();
}

void TrelmoBridge::RateGame() {
    engine::IStoreLink* link = StoreLink();
    if (url.empty() || !link) {
        engine::Debug::LogWarning("Rate game: no store page to open");
        return;
    }
    if (!link->Open(url)) engine::Debug::LogWarningf("Rate game: could not open {}", url);
}

void TrelmoBridge::SetCrosspromotionPosition(int positionID) {
    // The bounds are the enum's first and last values and the values between are contiguous, so
    // the cast below yields a named corner. An id of -1 or 4 returns with promo.position
    // unchanged.
    if (positionID < static_cast<int>(CrossPromotionPosition::TopLeft) ||
        positionID > static_cast<int>(CrossPromotionPosition::BottomRight)) {
        engine::Debug::LogWarningf("Cross promotion: {} is not a corner (0 to 3); the position stays",
                                   positionID);
        return;
    }
    promo.position = static_cast<CrossPromotionPosition>(positionID);
}

int TrelmoBridge::CanShowAd() {
    return GameStorage::Prefs().GetInt(kCanShowAdKey, kDefaultCanShowAd);
}

void TrelmoBridge::CanShowAd(int value) {
    GameStorage::Prefs().SetInt(kCanShowAdKey, value);
}

float TrelmoBridge::TimeShowAds() {
    return GameStorage::Prefs().GetFloat(kTimeShowAdsKey, kDefaultTimeShowAds);
}

void TrelmoBridge::TimeShowAds(float value) {
    GameStorage::Prefs().SetFloat(kTimeShowAdsKey, value);
}

namespace {
// At least two digits, the sign in front of them: 3 -> "03", 12 -> "12", -1 -> "-01".
std::string TwoDigits(int v) {
    // Widened first, because negating the lowest int would overflow. The sign is written apart
    // from the padding, since the width of 2 would otherwise count it and -1 would come out as
    // "-1".
    const long long n = v;
    return n < 0 ? fmt::format("-{:02}", -n) : fmt::format("{:02}", n);
}
}  // namespace

// Numbers above 99 are not cut: wave 1, level 100 gives "Wave_01_Level_100".
std::string TrelmoBridge::WaveEventName(int wave, int level) {
    return "Wave_" + TwoDigits(wave) + "_Level_" + TwoDigits(level);
}

std::string TrelmoBridge::DieInWaveEventName(int wave, int level) {
    return "Die_in_Wave_" + TwoDigits(wave) + "_Level_" + TwoDigits(level);
}
