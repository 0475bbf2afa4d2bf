#pragma once
// Where the game keeps its preferences and save files: the running app's persistence module, or, when
// the app was started without one (tests, tools), one made for the app's data folder that lives as
// long as the app does.
#include <filesystem>

#include "platform/persist/PersistenceModule.h"

class GameStorage {
public:
    // Throws std::runtime_error when the data folder cannot be used.
    static engine::PersistenceModule& Get();
    static engine::PreferenceStore& Prefs() { return Get().prefs(); }
    static engine::SaveKit& Saves() { return Get().saves(); }
    static const std::filesystem::path& DataFolder() { return Get().folder().path(); }
    static engine::PersistNotices& Notices() { return Get().notices(); }
};

// Values and save files written while it lives are stored together, in one transaction, when it
// commits (or goes out of scope): a crash leaves all of them or none. Batches nest.
class StoreBatch {
public:
    StoreBatch() : prefs_(GameStorage::Prefs()) { prefs_.Begin(); }
    ~StoreBatch() {
        if (!done_) prefs_.Commit();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    // True when everything reached the disk (otherwise it stays in memory and is tried again later).
    bool Commit() {
        done_ = true;
        return prefs_.Commit();
    }

private:
    engine::PreferenceStore& prefs_;
    bool done_ = false;
};
