/*
 * Names each reachability value by its enumerator's own spelling; a value outside the enum reads
 * as "NotReachable", like having no network.
 */
#include "platform/services/IReachability.h"

namespace engine {

const char* ToString(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierData:
            return "ReachableViaCarrierData";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

}  // namespace engine
