/*
 * Assembles the local services into one module, finds that module through the running app and
 * drives the ad player each frame. MakeLocal fills all five service pointers, and the setters can
 * replace them later. BeginFrame touches only the ad player.
 */
#include "platform/services/ServicesModule.h"

#include <exception>

#include "platform/Debug.h"
#include "platform/Time.h"
#include "platform/services/FileRemoteConfig.h"
#include "platform/services/JsonlAnalyticsSink.h"
#include "platform/services/SystemReachability.h"
#include "platform/services/SystemStoreLink.h"

namespace engine {

std::unique_ptr<ServicesModule> ServicesModule::MakeLocal(const std::filesystem::path& dataFolder,
                                                          LocalAdSettings adSettings,
                                                          std::filesystem::path remoteConfigFile) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ServicesModule> m(new ServicesModule());
    // An empty path selects the default: a data folder "save" gives "save/remote_config.json".
    if (remoteConfigFile.empty()) remoteConfigFile = dataFolder / kRemoteConfigFileName;
    m->ads_ = std::make_unique<LocalAdPlayer>(std::move(adSettings));
    m->analytics_ = std::make_unique<JsonlAnalyticsSink>(dataFolder / JsonlAnalyticsSink::kFileName);
    m->remoteConfig_ = std::make_unique<FileRemoteConfig>(remoteConfigFile);
    m->storeLink_ = std::make_unique<SystemStoreLink>();
    m->reachability_ = std::make_unique<SystemReachability>();
    return m;
}

// Null when no app is running, so callers must check the result.
ServicesModule* ServicesModule::Find() {
    App* app = App::current();
    return app ? app->FindModule<ServicesModule>() : nullptr;
}

void ServicesModule::BeginFrame() {
    // SetAds accepts null, which simply leaves nothing to drive here.
    if (!ads_) return;
    // Exceptions never cross a frame: an ad player that throws is logged and the frame goes on.
    try {
        ads_->Update(Time::unscaledDeltaTime);
    } catch (const std::exception& ex) {
        Debug::LogErrorf("Ad player update threw: {}", ex.what());
    }
}

}  // namespace engine
