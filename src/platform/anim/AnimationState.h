#pragma once
// Which animations play on a skeleton: tracks, each with a current entry and a queue. Entries report
// Start, Complete (every loop, or once for a one-shot), End (replaced, cleared or dropped) and the clip's
// events. Notifications are queued while time advances and delivered after it, so a listener may set a
// new animation from inside one.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"

namespace engine {

class AnimationState;

class TrackEntry {
public:
    const SkeletonClip& animation() const { return *clip_; }
    const std::string& name() const { return clip_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    float timeScale = 1;
    // Seconds before the entry starts playing. For a queued entry: counted from the start of the entry
    // before it.
    float delay = 0;
    // Seconds over which this entry blends in over the one it replaced.
    float mixDuration = 0;

    // Seconds played (after the delay).
    float trackTime() const { return trackTime_; }
    // Where in the clip that is: wrapped for a loop, held at the end for a one-shot.
    float animationTime() const;
    // Passes over the clip's end: every loop, or once.
    int completions() const { return completions_; }
    bool isComplete() const { return completions_ > 0; }
    // Replaced, cleared, or its skeleton is gone: it will never play again.
    bool ended() const { return ended_; }

    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data_;  // keeps the clip alive as long as the entry
    const SkeletonClip* clip_ = nullptr;
    int track_ = 0;
    float trackTime_ = 0;
    bool fresh_ = true;  // nothing played yet: events at time 0 are still due
    int completions_ = 0;
    bool ended_ = false;
    std::shared_ptr<TrackEntry> next_;
    std::shared_ptr<TrackEntry> mixingFrom_;
    float mixTime_ = 0;
};

// Held by callers to wait on an entry; it stays readable after the entry has ended.
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces what the track plays (ending the current and the queued entries). An unknown name logs
    // an error and returns null, leaving the track as it was.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track. delay <= 0: the previous clip's duration (less the
    // mix) plus delay; on an empty track it plays at once, after delay.
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;

    void Update(float dt);
    // Poses the skeleton: set-up pose, then every track over it.
    void Apply(Skeleton& skeleton);

    // Ends every entry without notifications (the owner is going away).
    void Abandon();

    float timeScale = 1;
    // Told about every entry, after the entry's own listener.
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

    const SkeletonData& data() const { return *data_; }

private:
    enum class Note : uint8_t { Start, Complete, End, Event };
    struct Pending {
        Note note;
        TrackEntryPtr entry;
        const AnimationEvent* event;
    };
    TrackEntryPtr Make(int track, std::string_view name, bool loop);
    bool ValidTrack(int track) const;
    void SetCurrent(int track, TrackEntryPtr entry);
    void EndEntry(const TrackEntryPtr& e);
    void EndQueue(TrackEntry& e);
    void Progress(const TrackEntryPtr& e, float prev);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntryPtr> tracks_;
    std::vector<Pending> notes_;
    std::vector<const AnimationEvent*> events_;
    bool draining_ = false;
    bool resetAttachments_ = true;
};

// Until the entry completes (a looping entry: its next completion from now) or ends; a null entry
// does not wait. For routines: co_await WaitForTrackComplete(entry).
detail::WaitAwaiter WaitForTrackComplete(const TrackEntryPtr& entry);
// Until the entry ends (or is gone).
detail::WaitAwaiter WaitForTrackEnd(const TrackEntryPtr& entry);

}  // namespace engine
