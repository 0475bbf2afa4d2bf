#include "platform/persist/PersistenceModule.h"

#include "platform/Debug.h"

namespace engine {

PersistenceModule::PersistenceModule(DataFolder folder, const Options& options)
    : folder_(std::move(folder)),
      prefs_(folder_.File(PreferenceStore::kFileName), PreferenceStore::Options{&notices_}),
      saves_(SaveKit::Options{folder_.path(), options.saveKeyHex, options.saveKeyFile, true, &notices_}) {
    prefs_.SetFileWriter([this](const std::filesystem::path& file, const std::string& bytes) {
        SaveResult r = saves_.WriteBytes(file, bytes);
        if (r != SaveResult::Success) Debug::LogErrorf("Saving {} failed: {}", file.string(), saves_.LastMessage());
        return r == SaveResult::Success;
    });
    // A crash between a batch's commit and its file writes left the bytes in the journal.
    prefs_.RollForward();
    // Left by writes that a crash interrupted.
    for (const char* name : {PreferenceStore::kFileName, SaveKey::kFileName})
        SafeFile::RemoveStaleTemps(PreferenceStore::BackupPath(folder_.File(name)));
}

PersistenceModule::~PersistenceModule() {
    prefs_.Flush();
    prefs_.Backup();
    // The save kit goes first; files still pending stay in the journal for the next start.
    prefs_.SetFileWriter({});
}

SaveResult PersistenceModule::SaveFile(const std::filesystem::path& file, const nlohmann::ordered_json& doc,
                                       bool encrypt) {
    std::string bytes;
    SaveResult r = saves_.Encode(file, doc, encrypt, bytes);
    if (r != SaveResult::Success) return r;
    prefs_.StageFile(file, std::move(bytes));
    // In a batch the file goes with the batch's commit; outside one it has been tried already.
    if (prefs_.inBatch()) return SaveResult::Success;
    return prefs_.filePending(file) ? SaveResult::Error : SaveResult::Success;
}

std::unique_ptr<PersistenceModule> PersistenceModule::Create(const Options& options, std::string& error) {
    DataFolder folder = DataFolder::Resolve(options.dataDir);
    if (!folder.ok()) {
        error = folder.error();
        return nullptr;
    }
    Debug::Logf("Data folder: {} ({})", folder.path().string(), folder.source());
    return std::unique_ptr<PersistenceModule>(new PersistenceModule(std::move(folder), options));
}

PersistenceModule* PersistenceModule::Find() {
    App* app = App::current();
    return app ? app->FindModule<PersistenceModule>() : nullptr;
}

}  // namespace engine
