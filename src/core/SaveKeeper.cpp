#include "core/SaveKeeper.h"

#include <exception>

#include "core/GameStorage.h"
#include "core/Wallet.h"
#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

void SaveKeeper::CommitAll(bool backup) {
    try {
        Wallet::Commit();
    } catch (const std::exception& ex) {
        engine::Debug::LogErrorf("Could not store progress: {}", ex.what());
    }
    if (backup) BackUpStore();
}

void SaveKeeper::BackUpStore() {
    try {
        GameStorage::Prefs().Backup();
    } catch (const std::exception& ex) {
        engine::Debug::LogErrorf("Could not back up the preference store: {}", ex.what());
    }
}

void SaveKeeper::Awake() {
    alive_ = std::make_shared<int>(0);
    std::weak_ptr<int> alive = alive_;
    if (engine::App* app = engine::App::current())
        app->onApplicationPause.push_back([alive](bool paused) {
            if (paused && !alive.expired()) CommitAll(false);
        });
    // Two observers: a switch made in steps gives each its own frame, and each waits for the disk.
    engine::SceneManager::Get().sceneLoaded.push_back([alive](engine::Scene&) {
        if (!alive.expired()) CommitAll(false);
    });
    engine::SceneManager::Get().sceneLoaded.push_back([alive](engine::Scene&) {
        if (!alive.expired()) BackUpStore();
    });
}

void SaveKeeper::Update() {
    if (engine::Time::unscaledTime < nextRetry_) return;
    nextRetry_ = engine::Time::unscaledTime + kRetrySeconds;
    engine::PreferenceStore& prefs = GameStorage::Prefs();
    if (prefs.hasPending() && !prefs.inBatch()) prefs.Flush();
}

void SaveKeeper::OnDestroy() {
    // The store itself stores what is pending and makes its backup when it closes at quit.
    alive_.reset();
}
