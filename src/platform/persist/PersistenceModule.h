#pragma once
// The app's persistence: the data folder, the preference store and the save kit, made once at start
// and found by the game through the running app.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/persist/DataFolder.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/persist/SaveKit.h"

namespace engine {

class PersistenceModule final : public AppModule {
public:
    struct Options {
        std::string dataDir;                // --data-dir (empty: environment, then the user folder)
        std::string saveKeyHex;             // configured save key, 64 hex digits
        std::filesystem::path saveKeyFile;  // configured save key file
    };

    // Null, with error set, when the data folder cannot be used.
    static std::unique_ptr<PersistenceModule> Create(const Options& options, std::string& error);
    // The module of the running app, or null.
    static PersistenceModule* Find();

    const DataFolder& folder() const { return folder_; }
    PreferenceStore& prefs() { return prefs_; }
    SaveKit& saves() { return saves_; }

private:
    PersistenceModule(DataFolder folder, const Options& options);

    DataFolder folder_;
    PreferenceStore prefs_;
    SaveKit saves_;
};

}  // namespace engine
