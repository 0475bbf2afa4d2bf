#pragma once
// Where a frame's time goes, by kind of work. Scopes sit around the heavy, occasional jobs (scene
// switches, map reads, physics building, spawns, painting, music rendering, saves) so a tool can say what
// a slow frame was made of. Off unless a tool turns it on (the frame-spike benchmark); then a scope costs
// two clock reads. Time is counted exclusively: a scope opened inside another takes its time out of the
// outer one, so the figures of a frame add up to the time spent inside scopes. Per thread: work on other
// threads is counted where it runs and not mixed into the frame's.
#include <array>
#include <cstdint>

namespace engine {

enum class Work : uint8_t {
    SceneTeardown,  // the old scene's entities ended (OnDisable, OnDestroy, bodies removed)
    SceneBuild,     // a scene's builder: entities and components made
    Starts,         // Awake, OnEnable and Start of new components (what they do not count elsewhere)
    MapParse,       // a map file read and checked
    MapBuild,       // a map's entities and colliders made
    PhysicsBuild,   // bodies and fixtures made
    Spawns,         // templates instantiated (enemies, items, effects)
    UiBuild,        // panels and screens made
    UiLayout,       // the UI's layout pass
    Saves,          // save files written, the preference store committed or backed up
    Music,          // music rendered
    Painting,       // pictures painted
    Loading,        // a scene's preload steps not counted above
    Update,         // the frame's own work: fixed steps and physics, updates, routines, late updates
    Drawing,        // the render pass (nothing reaches a screen in a headless run)
    kCount
};

class FrameCost {
public:
    static constexpr int kKinds = static_cast<int>(Work::kCount);
    using Figures = std::array<double, kKinds>;  // milliseconds by kind

    static void Enable(bool on);
    static bool enabled() { return enabled_; }
    // Starts a new frame's figures (work in open scopes goes on counting from now).
    static void BeginFrame();
    static const Figures& frame();
    // The same time by the outermost scope it was spent under (a picture painted while a scene was built
    // or while a map started): within(w)[outer]; the work's own share is within(w)[w].
    static const Figures& within(Work w);
    static const char* Name(Work w);

    // For scopes that are not blocks; both do nothing while off.
    static void Enter(Work w) {
        if (enabled_) Open(w);
    }
    static void Leave(Work w) {
        if (enabled_) Close(w);
    }

    class Scope {
    public:
        explicit Scope(Work w) : work_(w), on_(enabled_) {
            if (on_) Open(w);
        }
        ~Scope() {
            if (on_) Close(work_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Work work_;
        bool on_;
    };

private:
    static void Open(Work w);
    static void Close(Work w);
    static inline bool enabled_ = false;
};

}  // namespace engine
