/*
 * Keeps the registered scenes, the active scene and the persistent one, and replaces the active
 * scene on request. LoadScene and LoadSceneAsync only record a request; AdvanceBackgroundLoads
 * runs preload steps, and ApplyPendingSwitch later picks one target. A target without preload is
 * switched at once through Switch, while one with preload becomes a list of steps that
 * RunLoadingStep works off one per call. LoadImmediately bypasses this and drops a staged switch.
 * The persistent scene is left alone by switches, which is how entities moved there survive.
 */
#include "platform/SceneManager.h"

#include <stdexcept>

#include "platform/Debug.h"
#include "platform/FrameCost.h"

namespace engine {

SceneManager& SceneManager::Get() {
    static SceneManager instance;
    return instance;
}

void SceneManager::Register(std::string name, std::function<void(Scene&)> build,
                            std::function<std::vector<std::function<void()>>()> preload) {
    for (auto& d : defs_)
        if (d.name == name) {
            // A known name is replaced in place, so its build index does not change.
            d.build = std::move(build);
            d.preload = std::move(preload);
            return;
        }
    defs_.push_back({std::move(name), std::move(build), std::move(preload)});
}

void SceneManager::ClearRegistry() {
    defs_.clear();
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(defs_.size())) return {};
    return defs_[static_cast<size_t>(buildIndex)].name;
}

// The pointer leads into defs_ and may dangle once Register adds a name or ClearRegistry runs, so
// look the name up again after such a call.
const SceneDefinition* SceneManager::FindDef(const std::string& name) const {
    for (auto& d : defs_)
        if (d.name == name) return &d;
    return nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!FindDef(name)) {
        Debug::LogErrorf("Scene '{}' is not in the build order", name);
        return false;
    }
    // Only the name is kept, so a later request before the switch replaces an earlier one. An
    // unknown name leaves the earlier request standing.
    pendingBlocking_ = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(defs_.size())) {
        // With three scenes registered, the message gives the range 0..2.
        Debug::LogErrorf("Scene index {} is outside the build order (0..{})", buildIndex,
                         static_cast<int>(defs_.size()) - 1);
        return false;
    }
    return LoadScene(defs_[static_cast<size_t>(buildIndex)].name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    if (!FindDef(name)) {
        Debug::LogErrorf("Scene '{}' is not in the build order", name);
        op->done_ = true;  // nothing will happen; callers waiting on it must not hang
        return op;
    }
    // The list and the caller share the operation, so the caller can still read isDone after it
    // has left the list.
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(defs_.size())) {
        Debug::LogErrorf("Scene index {} is outside the build order", buildIndex);
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;
        return op;
    }
    return LoadSceneAsync(defs_[static_cast<size_t>(buildIndex)].name);
}

Scene& SceneManager::persistentScene() {
    // Made on first use. Index -1 marks a scene outside the build order.
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent_;
}

void SceneManager::EndActive() {
    FrameCost::Scope cost(Work::SceneTeardown);
    active_.reset();  // ends the old scene: OnDisable, OnDestroy, its routines, tweens and bus
}

void SceneManager::BuildActive(const SceneDefinition& def) {
    active_.reset();
    active_ = std::make_unique<Scene>(def.name, BuildIndexOf(def.name));
    // Declared before the batch, so it is closed after it: the Awake and OnEnable calls released
    // by the batch still run inside this scope.
    FrameCost::Scope cost(Work::SceneBuild);
    Scene::Batch batch(*active_);
    try {
        // If the build throws a standard exception, the scene stays active with what was made so
        // far, and the batch still activates that.
        if (def.build) def.build(*active_);
    } catch (const std::exception& e) {
        Debug::LogErrorf("Building scene '{}' failed: {}", def.name, e.what());
    }
}

void SceneManager::AnnounceLoaded() {
    if (!active_) return;
    for (auto& cb : sceneLoaded) cb(*active_);
}

void SceneManager::Switch(const std::string& name) {
    const SceneDefinition* def = FindDef(name);
    if (!def) return;
    EndActive();
    BuildActive(*def);
    AnnounceLoaded();
}

Scene& SceneManager::LoadImmediately(const std::string& name) {
    if (!FindDef(name)) throw std::runtime_error("scene '" + name + "' is not registered");
    // Drops a switch in steps that is under way. RunLoadingStep notices when the call came from
    // one of its steps.
    staged_.reset();
    Switch(name);
    return *active_;
}

Scene& SceneManager::CreateEmptyActive(const std::string& name) {
    // A switch under way is left alone: this also stands in for a scene asked for while one ends.
    active_.reset();
    active_ = std::make_unique<Scene>(name, -1);
    return *active_;
}

// Each unfinished load moves on by at most one step per call, and the first call both fetches the
// steps and runs the first. Three steps give a progress of 0.3, 0.6 and 0.9; no steps give 0.9 at
// once.
void SceneManager::AdvanceBackgroundLoads() {
    for (auto& op : async_) {
        if (op->done_) continue;
        if (!op->stepsFetched) {
            op->stepsFetched = true;
            const SceneDefinition* def = FindDef(op->scene);
            if (def && def->preload) op->steps = def->preload();
        }
        if (op->stepsDone < op->steps.size()) {
            FrameCost::Scope cost(Work::Loading);
            try {
                op->steps[op->stepsDone]();
            } catch (const std::exception& e) {
                Debug::LogErrorf("Preloading scene '{}' failed: {}", op->scene, e.what());
            }
            // A step that failed with a standard exception counts too, so the load goes on instead
            // of repeating it.
            ++op->stepsDone;
        }
        size_t total = op->steps.size();
        op->progress_ =
            total == 0 ? 0.9f : 0.9f * static_cast<float>(op->stepsDone) / static_cast<float>(total);
    }
}

void SceneManager::ApplyPendingSwitch() {
    if (staged_) return;  // one switch at a time; a later request waits for this one's end
    std::string target;
    if (!pendingBlocking_.empty()) {
        target = pendingBlocking_;
        pendingBlocking_.clear();
    }
    // The first ready background load switches in when nothing blocking is pending.
    std::shared_ptr<AsyncOperation> finishing;
    for (auto& op : async_) {
        if (op->done_) continue;
        // stepsFetched is needed because a load not yet advanced has 0 of 0 steps done and would
        // look finished. Loads that are not ready are passed over, so a later one may switch in
        // first.
        if (op->stepsFetched && op->stepsDone >= op->steps.size() && op->allowSceneActivation) {
            // With a blocking target set, the ready load stays in the list for a later call.
            if (target.empty()) {
                target = op->scene;
                finishing = op;
            }
            break;
        }
    }
    if (target.empty()) return;
    const SceneDefinition* def = FindDef(target);
    if (!def) return;
    if (!def->preload) {
        Switch(target);
        // Marked done only after the switch, so whoever waits on it finds the new scene active.
        if (finishing) {
            finishing->progress_ = 1.0f;
            finishing->done_ = true;
        }
        std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& o) { return o->done_; });
        return;
    }
    auto staged = std::make_unique<StagedSwitch>();
    staged->scene = target;
    staged->op = finishing;
    // A background load has run its preload already and only needs the switch and observer steps.
    // With 2 preload steps and 3 observers, a blocking load takes 2 + 1 + 3 = 6 steps, a
    // background one 1 + 3 = 4. If preload itself throws, the switch still follows.
    if (!finishing) {  // a blocking load: the preload has not run yet
        try {
            staged->steps = def->preload();
        } catch (const std::exception& e) {
            Debug::LogErrorf("Preloading scene '{}' failed: {}", target, e.what());
        }
    }
    // The old scene ends and the new one is built in one step: there is always an active scene to find.
    staged->steps.push_back([this, target] {
        const SceneDefinition* d = FindDef(target);  // again: a preload step may have registered scenes
        if (!d) return;
        EndActive();
        BuildActive(*d);
        // Then one observer a step (those the build brought too): some wait for the disk, as the saves
        // made at every scene change do.
        for (size_t i = 0; staged_ && i < sceneLoaded.size(); ++i)
            staged_->steps.push_back([this, i] {
                // Holds the index and checks again, because an earlier observer may have changed
                // the list or the active scene.
                if (active_ && i < sceneLoaded.size()) sceneLoaded[i](*active_);
            });
    });
    // From here loading() is true, and ApplyPendingSwitch returns early until the last step is
    // done.
    staged_ = std::move(staged);
}

void SceneManager::RunLoadingStep() {
    if (!staged_) return;
    StagedSwitch* s = staged_.get();
    if (s->next < s->steps.size()) {
        FrameCost::Scope cost(Work::Loading);
        // Taken out first: a step may add steps.
        const std::function<void()> step = std::move(s->steps[s->next]);
        try {
            step();
        } catch (const std::exception& e) {
            Debug::LogErrorf("Loading scene '{}' failed: {}", s->scene, e.what());
        }
        if (staged_.get() != s) return;  // the step loaded a scene at once (LoadImmediately) instead
        ++s->next;
    }
    // The size is read again, because the switch step appends the observer steps. When none are
    // left, the same call finishes the switch.
    if (s->next < s->steps.size()) return;
    if (s->op) {
        s->op->progress_ = 1.0f;
        s->op->done_ = true;
    }
    staged_.reset();
    std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& o) { return o->done_; });
}

// Staged steps go first so none can run later, then the active scene, then the persistent one. The
// registered definitions stay.
void SceneManager::Shutdown() {
    staged_.reset();
    active_.reset();
    persistent_.reset();
    pendingBlocking_.clear();
    async_.clear();
    sceneLoaded.clear();
}

// The whole hierarchy moves, even when e is a child deep inside it. A second call finds it in the
// persistent scene and does nothing.
void SceneManager::DontDestroyOnLoad(Entity* e) {
    if (!e) return;
    Entity* root = e->rootEntity();
    Scene* from = root->scene();
    Scene& to = persistentScene();
    if (from == &to) return;
    from->MoveEntityTo(root, to);
}

// Creates an empty scene when there is none, so callers get a valid reference even while the old
// scene is being ended.
Scene& ActiveScene() {
    Scene* s = SceneManager::Get().GetActiveScene();
    if (!s) s = &SceneManager::Get().CreateEmptyActive("Empty");
    return *s;
}

Entity* CreateEntity(std::string name, Entity* parent) {
    // The parent's scene wins over the active one, so a child of a persistent entity is persistent
    // too.
    Scene& s = parent ? *parent->scene() : ActiveScene();
    return s.CreateEntity(std::move(name), parent);
}

void Destroy(Entity* e, float delay) {
    // Goes to the entity's own scene, since Scene::Destroy ignores entities of another.
    if (e && e->scene()) e->scene()->Destroy(e, delay);
}

void Destroy(Component* c) {
    if (c && c->scene()) c->scene()->Destroy(c);
}

void DontDestroyOnLoad(Entity* e) {
    SceneManager::Get().DontDestroyOnLoad(e);
}

}  // namespace engine
