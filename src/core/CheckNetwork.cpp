/*
 * Reports link state through the platform's services and keeps a static pointer to one live probe.
 * The first to wake claims it; OnDestroy or the destructor, whichever runs first, gives it up.
 */
#include "core/CheckNetwork.h"

#include "platform/Debug.h"
#include "platform/services/ServicesModule.h"

CheckNetwork* CheckNetwork::Instance = nullptr;

CheckNetwork::~CheckNetwork() {
    if (Instance == this) Instance = nullptr;
}

void CheckNetwork::Awake() {
    if (!Instance) Instance = this;
}

void CheckNetwork::OnDestroy() {
    // Another probe's claim stays untouched.
    if (Instance == this) Instance = nullptr;
}

void CheckNetwork::InternetCheck() {
    engine::ServicesModule* services = engine::ServicesModule::Find();
    const engine::NetworkReachability r =
        services ? services->reachability().Reachability() : engine::NetworkReachability::NotReachable;
    if (r != engine::NetworkReachability::NotReachable) {
        engine::Debug::Log("connected!!");
        isConnected = true;
    } else {
        engine::Debug::Log("Error connection!");
        isConnected = false;
    }
}
