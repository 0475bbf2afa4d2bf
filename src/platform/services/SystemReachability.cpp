/*
 * Turns the system's network interfaces into one of three reachability answers. Reachability lists
 * them afresh on each call and hands them to Classify, which keeps no state. One usable interface
 * that is not cellular settles the answer at once; cellular ones count only when nothing else is
 * usable. A failed listing gives an empty list and so ends as NotReachable.
 */
#include "platform/services/SystemReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/Debug.h"

namespace engine {

bool SystemReachability::IsCellular(const std::string& name) {
    // Interface names that phone modems use (Qualcomm, MediaTek, generic WWAN, older PDP contexts).
    static const char* const kPrefixes[] = {"rmnet", "ccmni", "wwan", "pdp", "v4-rmnet"};
    // rfind from position 0 can match only at the start: "rmnet_data0" matches "rmnet", while
    // "v4-rmnet0" needs the prefix of its own.
    for (const char* p : kPrefixes)
        if (name.rfind(p, 0) == 0) return true;
    return false;
}

NetworkReachability SystemReachability::Classify(const std::vector<Interface>& interfaces) {
    bool cellular = false;
    for (const Interface& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        if (!IsCellular(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        cellular = true;
    }
    return cellular ? NetworkReachability::ReachableViaCarrierData : NetworkReachability::NotReachable;
}

std::vector<SystemReachability::Interface> SystemReachability::ListInterfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Debug::LogWarningf("Reachability: cannot list network interfaces: {}", std::strerror(errno));
        return out;
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null, so it is tested before its family is read.
        i.hasAddress =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        out.push_back(std::move(i));
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability SystemReachability::Reachability() {
    return Classify(ListInterfaces());
}

}  // namespace engine
