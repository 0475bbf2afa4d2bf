/*
 * Hides the banner and its backing on enable, skipping whichever is absent.
 */
#include "services/HiddenBanner.h"

#include "services/AdlinkBridge.h"

void HiddenBanner::OnEnable() {
    if (AdlinkBridge* bridge = AdlinkBridge::instance) bridge->HidenBannerAdsAdlink();
    if (engine::Entity* backing = bg.get()) backing->SetActive(false);
}
