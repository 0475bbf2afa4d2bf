#pragma once
// The publisher and ad bridges (services/) announce themselves here when they come up, so the hub
// reaches them without the core depending on that folder.
#include <functional>

class TrelmoBridge;

class GameServices {
public:
    // The publisher bridge; set by the bridge at its creation step, cleared when it goes.
    static inline TrelmoBridge* publisherBridge = nullptr;
    // Asks the ad gate for an interstitial: true when one is being shown, and onClose runs when it
    // closes. Unset while no ad bridge is up, which shows nothing.
    static inline std::function<bool(std::function<void()> onClose)> showInterstitial;
};
