#pragma once
// Whether the device can reach the network, and over what kind of link.
namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierData = 1,
    ReachableViaLocalAreaNetwork = 2
};
const char* ToString(NetworkReachability r);

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability Reachability() = 0;
};

}  // namespace engine
