#pragma once
// Scenes by name and build order; loading replaces the active scene at the end of the frame,
// blocking or in the background with a progress value. Survivors live in the persistent scene.
//
// A scene with preload work (maps, art, music) switches in steps, one a frame, so no frame carries the
// whole switch: its preload steps (already run during a background load), then the old scene ended and
// the new one built, then each observer told. Frames spent on a step run nothing else (App::Frame): the
// game's clock and frame count stand still, no scene runs and nothing is drawn, so a switch in steps plays
// exactly as one made at once. A scene without preload work switches at the end of the frame that asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace engine {

// A background load. Progress goes to 0.9 while the scene's preload steps run (one per frame),
// then to 1 when the scene is switched in (only once allowSceneActivation is true).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string scene;
    size_t stepsDone = 0;
    std::vector<std::function<void()>> steps;
    bool stepsFetched = false;
    float progress_ = 0;
    bool done_ = false;
};

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
    // Optional work to do before the switch during a background load (textures, maps...).
    std::function<std::vector<std::function<void()>>()> preload;
};

class SceneManager {
public:
    static SceneManager& Get();

    // Build order is registration order.
    void Register(std::string name, std::function<void(Scene&)> build,
                  std::function<std::vector<std::function<void()>>()> preload = {});
    void ClearRegistry();
    int sceneCountInBuildSettings() const { return static_cast<int>(defs_.size()); }
    int BuildIndexOf(const std::string& name) const;
    std::string SceneNameAt(int buildIndex) const;

    // Blocking: the scene is switched at the end of this frame.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene* GetActiveScene() const { return active_.get(); }
    Scene& persistentScene();
    // Builds a scene right now (start-up, tests). Replaces the active one at once.
    Scene& LoadImmediately(const std::string& name);
    // An empty scene for tests or tools that build entities by hand.
    Scene& CreateEmptyActive(const std::string& name = "Test");

    // Called by the app loop once a frame: advances background loads.
    void AdvanceBackgroundLoads();
    // Called at the end of the frame: performs a pending switch.
    void ApplyPendingSwitch();
    bool switchPending() const { return !pendingBlocking_.empty(); }
    // A switch in steps is under way: the app runs RunLoadingStep instead of a frame.
    bool loading() const { return staged_ != nullptr; }
    void RunLoadingStep();
    // Ends everything (app shutdown).
    void Shutdown();

    // Moves an entity (a root) into the persistent scene.
    void DontDestroyOnLoad(Entity* e);

    // Observers of scene switches (after the new scene is built).
    std::vector<std::function<void(Scene&)>> sceneLoaded;

private:
    const SceneDefinition* FindDef(const std::string& name) const;
    void Switch(const std::string& name);
    void EndActive();
    void BuildActive(const SceneDefinition& def);
    void AnnounceLoaded();

    struct StagedSwitch {
        std::string scene;
        std::vector<std::function<void()>> steps;
        size_t next = 0;
        std::shared_ptr<AsyncOperation> op;  // the background load it finishes, if any
    };

    std::vector<SceneDefinition> defs_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingBlocking_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    std::unique_ptr<StagedSwitch> staged_;
};

// Shorthands used across the game.
Scene& ActiveScene();
Entity* CreateEntity(std::string name, Entity* parent = nullptr);
void Destroy(Entity* e, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(Entity* e);

// For objects that live for the whole process: the first instance keeps its entity across scene changes;
// a later copy (a scene loaded again brings one) is deactivated at once, so it runs no further step, and
// removed. Returns whether `self` is the instance kept. Call it from Awake.
template <typename T>
bool KeepFirstInstance(T*& instance, T* self) {
    if (!instance) {
        instance = self;
        DontDestroyOnLoad(self->entity());
        return true;
    }
    if (instance == self) return true;
    self->entity()->SetActive(false);
    Destroy(self->entity());
    return false;
}

}  // namespace engine
