/*
 * Makes one decision each time the component is enabled, from network state and banner
 * availability, and applies it to the ad bridge and the backing panel alike.
 */
#include "services/ShowBanner.h"

#include "platform/services/IReachability.h"
#include "platform/services/ServicesModule.h"
#include "services/AdlinkBridge.h"

void ShowBanner::OnEnable() {
    engine::IReachability* network = reachability;
    // An assigned reachability wins; with no services module either, network stays null and counts
    // as offline.
    if (!network)
        if (engine::ServicesModule* m = engine::ServicesModule::Find()) network = &m->reachability();
    const bool online = network && network->Reachability() != engine::NetworkReachability::NotReachable;
    AdlinkBridge* bridge = AdlinkBridge::instance;
    const bool show = online && bridge && bridge->availableBanner();
    if (bridge) {
        if (show)
            bridge->ShowBannerAdsAdlink();
        else
            bridge->HidenBannerAdsAdlink();
    }
    if (engine::Entity* panel = panelBlack.get()) panel->SetActive(show);
}
