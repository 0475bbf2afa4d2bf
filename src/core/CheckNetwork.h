#pragma once
// A connectivity probe: asks the platform whether the internet can be reached and remembers the answer.
// Nothing in the game depends on it; it is there for a control to call.
#include "platform/Component.h"

class CheckNetwork : public engine::Component {
public:
    static CheckNetwork* Instance;  // the first probe made

    bool isConnected = false;

    ~CheckNetwork() override;

    // Logs "connected!!" and sets isConnected when any kind of link is reported, else logs
    // "Error connection!" and clears it. Without the app's services nothing can be reached.
    void InternetCheck();

    void Awake() override;
    void OnDestroy() override;
};
