#pragma once
// The app's outside services (ads, analytics, remote configuration, store link, reachability), made
// once at start and found by the game through the running app. Each is replaceable, so tests and
// other builds can put their own behind the same interfaces. The ad player is driven from here once
// per frame, before the scenes update, with the unscaled frame time.
#include <filesystem>
#include <memory>

#include "platform/App.h"
#include "platform/services/IAdPlayer.h"
#include "platform/services/IAnalytics.h"
#include "platform/services/IReachability.h"
#include "platform/services/IRemoteConfig.h"
#include "platform/services/IStoreLink.h"
#include "platform/services/LocalAdPlayer.h"

namespace engine {

class ServicesModule final : public AppModule {
public:
    static constexpr const char* kRemoteConfigFileName = "remote_config.json";

    // The local implementations: the in-game ad player, analytics.jsonl and remote_config.json in the
    // data folder (unless remoteConfigFile is given), the system browser and the system's interfaces.
    static std::unique_ptr<ServicesModule> MakeLocal(const std::filesystem::path& dataFolder,
                                                     LocalAdSettings adSettings = {},
                                                     std::filesystem::path remoteConfigFile = {});
    // The module of the running app, or null.
    static ServicesModule* Find();

    IAdPlayer& ads() { return *ads_; }
    IAnalytics& analytics() { return *analytics_; }
    IRemoteConfig& remoteConfig() { return *remoteConfig_; }
    IStoreLink& storeLink() { return *storeLink_; }
    IReachability& reachability() { return *reachability_; }
    // The local ad player when that is the one in use (the advert panel draws from it), else null.
    LocalAdPlayer* localAds() { return dynamic_cast<LocalAdPlayer*>(ads_.get()); }

    void SetAds(std::unique_ptr<IAdPlayer> s) { ads_ = std::move(s); }
    void SetAnalytics(std::unique_ptr<IAnalytics> s) { analytics_ = std::move(s); }
    void SetRemoteConfig(std::unique_ptr<IRemoteConfig> s) { remoteConfig_ = std::move(s); }
    void SetStoreLink(std::unique_ptr<IStoreLink> s) { storeLink_ = std::move(s); }
    void SetReachability(std::unique_ptr<IReachability> s) { reachability_ = std::move(s); }

    void BeginFrame() override;

private:
    ServicesModule() = default;

    std::unique_ptr<IAdPlayer> ads_;
    std::unique_ptr<IAnalytics> analytics_;
    std::unique_ptr<IRemoteConfig> remoteConfig_;
    std::unique_ptr<IStoreLink> storeLink_;
    std::unique_ptr<IReachability> reachability_;
};

}  // namespace engine
