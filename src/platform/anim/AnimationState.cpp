/*
 * Plays skeleton clips on numbered tracks, each with a current entry, a queue behind it and at
 * most one outgoing entry to blend from. Update moves the times, hands over to queued entries and
 * collects events; Apply then poses a skeleton from the current times. Starts, ends, loops and
 * events are first written to notes_, and Drain calls the listeners once the tracks are in a
 * settled state, so a listener may change animations itself.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Debug.h"

namespace engine {
namespace {
// A huge time step (a stall) must not report thousands of loops.
constexpr int kMaxLoopsPerUpdate = 100;
}  // namespace

float TrackEntry::animationTime() const {
    const float d = clip_->duration;
    if (d <= 0) return 0;
    // With a duration of 2 and a track time of 5, a looping entry shows time 1 and any other holds
    // at 2, its last pose.
    if (loop) return std::fmod(trackTime_, d);
    return std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    Abandon();
}

bool AnimationState::ValidTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Debug::LogErrorf("skeleton '{}': track {} is out of range (0..{})", data_->name(), track, kMaxTracks - 1);
    return false;
}

TrackEntryPtr AnimationState::Make(int track, std::string_view name, bool loop) {
    if (!ValidTrack(track)) return nullptr;
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip) {
        Debug::LogErrorf("skeleton '{}' has no animation '{}'", data_->name(), name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->data_ = data_;
    e->clip_ = clip;
    e->track_ = track;
    e->loop = loop;
    e->mixDuration = data_->defaultMix;
    return e;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::SetCurrent(int track, TrackEntryPtr entry) {
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    tracks_[static_cast<size_t>(track)] = entry;
    // Acted on by the next Apply. The start is only noted below, so callers must Drain afterwards.
    resetAttachments_ = true;
    notes_.push_back({Note::Start, std::move(entry), nullptr});
}

void AnimationState::EndEntry(const TrackEntryPtr& e) {
    // Several paths can end the same entry; the flag keeps its End to a single note.
    if (!e || e->ended_) return;
    e->ended_ = true;
    notes_.push_back({Note::End, e, nullptr});
}

void AnimationState::EndQueue(TrackEntry& e) {
    // Entries that were queued behind a replaced one never play: they end too.
    TrackEntryPtr n = std::move(e.next_);
    while (n) {
        EndEntry(n);
        n = std::move(n->next_);
    }
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntryPtr entry = Make(track, name, loop);
    if (!entry) return nullptr;
    if (TrackEntry* cur = GetCurrent(track)) {
        TrackEntryPtr old = tracks_[static_cast<size_t>(track)];
        EndQueue(*cur);
        // Blend from what is on screen now; an entry that never showed has nothing to blend from.
        if (entry->mixDuration > 0 && old->delay <= 0) {
            // Drops the old entry's own source, so that blends do not chain through a row of past
            // entries.
            old->mixingFrom_.reset();
            entry->mixingFrom_ = old;
        }
        // Noted before SetCurrent, so listeners hear the old entry end before the new one starts.
        EndEntry(old);
    }
    SetCurrent(track, entry);
    Drain();
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntryPtr entry = Make(track, name, loop);
    if (!entry) return nullptr;
    TrackEntry* last = GetCurrent(track);
    if (!last) {
        // On an empty track the entry becomes current at once and its start is reported now, while
        // Update and Apply hold it back until the delay has run out.
        entry->delay = std::max(0.0f, delay);
        SetCurrent(track, entry);
        Drain();
        return entry;
    }
    while (last->next_) last = last->next_.get();
    // Zero or less counts back from the end of the previous clip: with a duration of 2 and a mix
    // of 0.2, a delay of 0 becomes 1.8 and -0.5 becomes 1.3. A positive delay counts from that
    // entry's start.
    if (delay <= 0) delay = std::max(0.0f, last->clip_->duration - entry->mixDuration + delay);
    entry->delay = delay;
    last->next_ = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* cur = GetCurrent(track);
    if (!cur) return;
    TrackEntryPtr old = std::move(tracks_[static_cast<size_t>(track)]);
    EndQueue(*old);
    old->mixingFrom_.reset();
    EndEntry(old);
    Drain();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (TrackEntryPtr old = std::move(tracks_[i])) {
            EndQueue(*old);
            old->mixingFrom_.reset();
            EndEntry(old);
        }
    // One Drain after the loop, so listeners find all the old entries gone and cannot alter
    // tracks_ during the walk.
    Drain();
}

void AnimationState::Abandon() {
    for (TrackEntryPtr& t : tracks_) {
        // Marking the whole chain first makes EndQueue merely unlink it, without End notes. Waits
        // on these entries still see them as ended, but no listener is called.
        for (TrackEntry* e = t.get(); e; e = e->next_.get()) e->ended_ = true;
        if (t) {
            EndQueue(*t);
            t->mixingFrom_.reset();
        }
        t.reset();
    }
    notes_.clear();
}

void AnimationState::Progress(const TrackEntryPtr& e, float prev) {
    const SkeletonClip& clip = *e->clip_;
    const float cur = e->trackTime_;
    const float d = clip.duration;
    const bool fresh = e->fresh_;
    e->fresh_ = false;
    events_.clear();
    bool completedNow = false;
    int loopsDone = 0;
    if (d <= 0) {
        // A clip without length reports its events and completes once, on its first progress,
        // whether it loops or not.
        if (fresh) clip.CollectEvents(0, 0, true, events_);
        completedNow = e->completions_ == 0;
    } else if (e->loop) {
        // With a duration of 1, going from 0.8 to 2.3 gives passes 0 to 2, with ranges 0.8 to 1, 0
        // to 1 and 0 to 0.3, and two completions.
        const double k0 = fresh ? 0.0 : std::floor(prev / d);
        double k1 = std::floor(cur / d);
        if (k1 - k0 > kMaxLoopsPerUpdate) k1 = k0 + kMaxLoopsPerUpdate;
        for (double k = k0; k <= k1; ++k) {
            const bool first = k == k0 && !fresh;
            const float lo = first ? prev - static_cast<float>(k) * d : 0.0f;
            const float hi = k == k1 ? cur - static_cast<float>(k) * d : d;
            clip.CollectEvents(lo, hi, !first, events_);
            if (k < k1) {
                // Events of a finished pass are noted before its Complete, which keeps them in the
                // order of time.
                for (const AnimationEvent* ev : events_) notes_.push_back({Note::Event, e, ev});
                events_.clear();
                ++e->completions_;
                ++loopsDone;
                notes_.push_back({Note::Complete, e, nullptr});
            }
        }
    } else {
        clip.CollectEvents(fresh ? 0.0f : prev, std::min(cur, d), fresh, events_);
        // Track time runs on past the end, so the count keeps Complete from being noted again.
        completedNow = e->completions_ == 0 && cur >= d;
    }
    for (const AnimationEvent* ev : events_) notes_.push_back({Note::Event, e, ev});
    if (completedNow) {
        ++e->completions_;
        notes_.push_back({Note::Complete, e, nullptr});
    }
}

void AnimationState::Update(float dt) {
    dt *= timeScale;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntryPtr e = tracks_[t];
        if (!e) continue;
        if (TrackEntry* from = e->mixingFrom_.get()) {
            // The outgoing entry keeps moving while it fades, but without Progress it reports no
            // more events or completions.
            from->trackTime_ += dt * from->timeScale;
            e->mixTime_ += dt;
            if (e->mixTime_ >= e->mixDuration) e->mixingFrom_.reset();
        }
        float step = dt * e->timeScale;
        if (e->delay > 0) {
            e->delay -= step;
            if (e->delay > 0) continue;
            // Time left after the delay is not lost: a delay of 0.1 and a step of 0.25 start the
            // entry at 0.15.
            step = -e->delay;
            e->delay = 0;
        }
        const float prev = e->trackTime_;
        e->trackTime_ += step;
        Progress(e, prev);
        // Hand over to queued entries whose time has come (more than one in a long step).
        while (e->next_ && e->trackTime_ >= e->next_->delay) {
            TrackEntryPtr next = e->next_;
            // If the old entry has reached 2.1 and the next was due at 1.8, the next starts at
            // 0.3.
            const float overflow = e->trackTime_ - next->delay;
            e->next_.reset();
            // On a current entry a delay means waiting, so it must be cleared or the next Update
            // would hold the entry back.
            next->delay = 0;
            if (next->mixDuration > 0) {
                e->mixingFrom_.reset();
                next->mixingFrom_ = e;
            }
            EndEntry(e);
            SetCurrent(static_cast<int>(t), next);
            next->trackTime_ = overflow;
            Progress(next, 0);
            e = next;
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& sk) {
    sk.SetBonesToSetupPose();
    sk.SetSlotColorsToSetupPose();
    if (resetAttachments_) {
        // A new animation starts from the set-up pictures; pictures set by code afterwards stay.
        for (Slot& s : sk.slots())
            s.attachment = s.data->attachment.empty() ? -1 : s.data->FindAttachment(s.data->attachment);
        resetAttachments_ = false;
    }
    for (const TrackEntryPtr& e : tracks_) {
        if (!e || e->delay > 0) continue;
        if (const TrackEntry* from = e->mixingFrom_.get()) {
            from->clip_->Apply(sk, from->animationTime(), 1);
            // The outgoing pose is laid down in full first and the new one over it: 0.05 s into a
            // mix of 0.2 s gives an alpha of 0.25.
            const float alpha = e->mixDuration > 0 ? Mathf::Clamp01(e->mixTime_ / e->mixDuration) : 1.0f;
            e->clip_->Apply(sk, e->animationTime(), alpha);
        } else {
            e->clip_->Apply(sk, e->animationTime(), 1);
        }
    }
}

void AnimationState::Drain() {
    // A listener that calls SetAnimation gets here again; its notes are left to the outer loop, so
    // callbacks do not nest.
    if (draining_) return;
    draining_ = true;
    // Listeners may add notes (a new animation set from onComplete); the loop picks them up.
    for (size_t i = 0; i < notes_.size(); ++i) {
        // A copy, because a listener can make notes_ grow and move its elements.
        Pending p = notes_[i];
        TrackEntry& e = *p.entry;
        try {
            switch (p.note) {
                case Note::Start:
                    if (e.onStart) e.onStart(e);
                    if (onStart) onStart(e);
                    break;
                case Note::Complete:
                    if (e.onComplete) e.onComplete(e);
                    if (onComplete) onComplete(e);
                    break;
                case Note::End:
                    if (e.onEnd) e.onEnd(e);
                    if (onEnd) onEnd(e);
                    break;
                case Note::Event:
                    if (e.onEvent) e.onEvent(e, *p.event);
                    if (onEvent) onEvent(e, *p.event);
                    break;
            }
        } catch (const std::exception& ex) {
            // The throw skips what was left of this one note; the notes after it are still
            // delivered.
            Debug::LogErrorf("skeleton '{}', animation '{}': listener threw: {}", data_->name(), e.name(),
                             ex.what());
        }
    }
    notes_.clear();
    draining_ = false;
}

detail::WaitAwaiter WaitForTrackComplete(const TrackEntryPtr& entry) {
    // A weak reference, so waiting does not keep the entry alive. A null or vanished entry counts
    // as finished.
    std::weak_ptr<TrackEntry> w = entry;
    const int start = entry ? entry->completions() : 0;
    const bool loop = entry && entry->loop;
    return WaitUntil([w, start, loop] {
        TrackEntryPtr e = w.lock();
        if (!e || e->ended()) return true;
        // A looping entry is awaited until it next completes, counted from the call, since it may
        // have looped before.
        return loop ? e->completions() > start : e->isComplete();
    });
}

detail::WaitAwaiter WaitForTrackEnd(const TrackEntryPtr& entry) {
    std::weak_ptr<TrackEntry> w = entry;
    return WaitUntil([w] {
        TrackEntryPtr e = w.lock();
        // Replacing or clearing the entry ends this wait; reaching the end of the clip alone does
        // not.
        return !e || e->ended();
    });
}

}  // namespace engine
