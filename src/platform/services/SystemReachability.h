#pragma once
// Reachability from the network interfaces (getifaddrs): an interface that is up and running, is not
// the loopback and has an IPv4 or IPv6 address counts. A cellular interface alone (rmnet, ccmni, wwan,
// pdp) is carrier data; any other such interface is the local network. This says a link exists, not
// that a server answers, which is all the banner holder asks.
#include <string>
#include <vector>

#include "platform/services/IReachability.h"

namespace engine {

class SystemReachability final : public IReachability {
public:
    struct Interface {
        std::string name;
        bool up = false;          // IFF_UP and IFF_RUNNING
        bool loopback = false;    // IFF_LOOPBACK
        bool hasAddress = false;  // an IPv4 or IPv6 address
    };

    NetworkReachability Reachability() override;

    // The decision alone, from a list of interfaces (one entry per address, as getifaddrs gives).
    static NetworkReachability Classify(const std::vector<Interface>& interfaces);
    static bool IsCellular(const std::string& name);
    // The system's interfaces; empty when they cannot be listed.
    static std::vector<Interface> ListInterfaces();
};

}  // namespace engine
