#include "platform/persist/PersistenceModule.h"

#include "platform/Debug.h"

namespace engine {

PersistenceModule::PersistenceModule(DataFolder folder, const Options& options)
    : folder_(std::move(folder)),
      prefs_(folder_.File(PreferenceStore::kFileName)),
      saves_(SaveKit::Options{folder_.path(), options.saveKeyHex, options.saveKeyFile, true}) {}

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
