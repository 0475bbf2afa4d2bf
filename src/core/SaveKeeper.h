#pragma once
// Keeps progress on the disk between the game's own saves: commits the wallet and whatever the store
// holds pending when the app loses focus and at every scene change (the store does the same, and its
// backup, when it closes at quit); copies the preference store to its backup at those scene changes;
// and, while writes are failing (a full disk, a locked store), tries again every few seconds, so
// nothing held in memory is lost once they work. Sits on the hub's save entity for the whole process.
#include <memory>

#include "platform/Component.h"

class SaveKeeper : public engine::Component {
public:
    static constexpr float kRetrySeconds = 3.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Commits the wallet and the store; with backup, also refreshes the store's backup.
    static void CommitAll(bool backup);
    // Refreshes the store's backup (after the commit at a scene change).
    static void BackUpStore();

private:
    std::shared_ptr<int> alive_;
    float nextRetry_ = 0;
};
