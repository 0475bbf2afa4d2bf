#pragma once
// The app's persistence: the data folder, the preference store and the save kit, made once at start
// and found by the game through the running app.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/persist/DataFolder.h"
#include "platform/persist/PersistNotices.h"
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

    // Stores what is pending and refreshes the store's backup: the quit.
    ~PersistenceModule() override;

    // Null, with error set, when the data folder cannot be used.
    static std::unique_ptr<PersistenceModule> Create(const Options& options, std::string& error);
    // The module of the running app, or null.
    static PersistenceModule* Find();

    const DataFolder& folder() const { return folder_; }
    PreferenceStore& prefs() { return prefs_; }
    SaveKit& saves() { return saves_; }
    PersistNotices& notices() { return notices_; }

    // A save file written as part of the preference store's batches (see PreferenceStore::StageFile),
    // so it reaches the disk together with the values committed beside it.
    SaveResult SaveFile(const std::filesystem::path& file, const nlohmann::ordered_json& doc, bool encrypt);
    // Stores everything pending (values, save files); true when nothing is left to store.
    bool Flush() { return prefs_.Flush(); }

private:
    PersistenceModule(DataFolder folder, const Options& options);

    DataFolder folder_;
    PersistNotices notices_;
    PreferenceStore prefs_;
    SaveKit saves_;
};

}  // namespace engine
