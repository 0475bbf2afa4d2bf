#include "core/GameStorage.h"

#include <memory>
#include <stdexcept>

#include "platform/App.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace {

// Held by the persistent scene, which ends with the app, so a new app opens its own folder.
class OwnStorage final : public engine::SceneService {
public:
    explicit OwnStorage(engine::Scene&) {}
    std::unique_ptr<engine::PersistenceModule> module;
};

}  // namespace

engine::PersistenceModule& GameStorage::Get() {
    if (engine::PersistenceModule* m = engine::PersistenceModule::Find()) return *m;
    OwnStorage& own = engine::SceneManager::Get().persistentScene().Service<OwnStorage>();
    if (!own.module) {
        engine::PersistenceModule::Options options;
        if (const engine::App* app = engine::App::current()) options.dataDir = app->options().dataDir;
        std::string error;
        own.module = engine::PersistenceModule::Create(options, error);
        if (!own.module) throw std::runtime_error("cannot use the data folder: " + error);
    }
    return *own.module;
}
