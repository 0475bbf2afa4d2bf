/*
 * Runs coroutines that pause on timed waits and are resumed from three passes of the frame. Start
 * takes over the coroutine frame and runs it to its first wait; WaitAwaiter stores in the shared
 * RoutineState what to wait for and where to go on, and RunFrame, RunFixedStep or RunEndOfFrame
 * calls Resume once that is due. Nested routines share the state of the one that was started, so
 * one scheduler entry covers the whole chain. Ending has two stages: Finish destroys the coroutine
 * frame and Compact later deletes the state, because a pass may still be walking the list.
 */
#include "platform/Routine.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Time.h"

namespace engine {

int64_t RoutineScheduler::fixedStepIndex = 0;
int64_t RoutineScheduler::endOfFramePass = 0;
// Ids start at 1 so that 0 in a default RoutineHandle matches no routine; the counter is shared,
// so ids are unique across schedulers.
uint64_t RoutineScheduler::nextId_ = 1;

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // Nested: the caller goes on now, unless it started this routine and is still waiting for
        // that start to return. The caller may destroy this frame, so nothing here touches it after.
        if (!p.runningInline) p.continuation.resume();
        return;
    }
    // A started routine only leaves a flag here; Resume destroys its frame after control is back.
    if (p.state) p.state->finished = true;
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    // With the shared state, a wait inside the child records the child as the resume point.
    cp.state = parent.promise().state;
    cp.continuation = parent;
    // Run the child at once, up to its first wait; if it ends on the spot the caller does not suspend.
    cp.runningInline = true;
    child.resume();
    cp.runningInline = false;
    // False lets the parent continue without suspending; true leaves it suspended until
    // FinalAwaiter resumes it.
    return !child.done();
}

void Routine::NestedAwaiter::await_resume() {
    // An uncaught exception moves up one level at each co_await until the started routine's
    // promise holds it and Resume logs it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) return;  // not started through a scheduler; nothing will resume it
    s->resumePoint = h;
    s->wait = kind;
    switch (kind) {
        case RoutineWait::Seconds:
            s->wakeAt = Time::time + seconds;
            // The frame is stored as well, so WaitSeconds(0) in frame 50 goes on in frame 51 at
            // the earliest.
            s->mark = Time::frameCount;
            break;
        case RoutineWait::RealSeconds:
            s->wakeAt = Time::realtimeSinceStartup + seconds;
            s->mark = Time::frameCount;
            break;
        case RoutineWait::NextFrame:
        case RoutineWait::Until:
            s->mark = Time::frameCount;
            s->until = std::move(pred);
            break;
        case RoutineWait::EndOfFrame: s->mark = RoutineScheduler::endOfFramePass; break;
        case RoutineWait::FixedStep: s->mark = RoutineScheduler::fixedStepIndex; break;
        case RoutineWait::Running: break;
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    Routine::Handle h = routine.release();
    auto* s = new RoutineState();
    s->id = nextId_++;
    s->owner = owner;
    s->scheduler = this;
    s->root = h;
    s->resumePoint = h;
    h.promise().state = s;
    routines_.push_back(s);
    RoutineHandle handle{s->id, this};
    // A routine that ends without waiting is finished when this returns, and its handle then
    // reports not running.
    Resume(s);
    return handle;
}

void RoutineScheduler::Resume(RoutineState* s) {
    s->wait = RoutineWait::Running;
    // While this is set, the stop methods only request the stop and Compact keeps the state, since
    // the code below still uses s.
    s->running = true;
    s->resumePoint.resume();
    s->running = false;
    auto root = Routine::Handle::from_address(s->root.address());
    if (s->finished || root.done()) {
        if (root.promise().exception) {
            try {
                std::rethrow_exception(root.promise().exception);
            } catch (const std::exception& e) {
                Debug::LogErrorf("Exception in routine of {}: {}",
                                 s->owner ? DescribeComponent(s->owner) : std::string("scene"), e.what());
            } catch (...) {
                Debug::LogErrorf("Unknown exception in routine of {}",
                                 s->owner ? DescribeComponent(s->owner) : std::string("scene"));
            }
        }
        Finish(s);
    } else if (s->stopRequested) {
        Finish(s);
    }
}

void RoutineScheduler::Finish(RoutineState* s) {
    if (s->root) {
        // A nested routine awaited as co_await Other() lives in its parent's frame, so destroying
        // the root destroys the whole chain.
        s->root.destroy();
        s->root = {};
    }
    s->finished = true;
    dirty_ = true;
}

RoutineState* RoutineScheduler::Find(uint64_t id) const {
    for (RoutineState* s : routines_)
        if (s->id == id && !s->finished) return s;
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.scheduler && h.scheduler != this) {
        h.scheduler->Stop(h);
        return;
    }
    RoutineState* s = Find(h.id);
    if (!s) return;
    if (s->running) s->stopRequested = true;  // destroyed once it suspends
    else Finish(s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (RoutineState* s : routines_) {
        if (s->owner != owner || s->finished) continue;
        if (s->running) s->stopRequested = true;
        else Finish(s);
    }
}

void RoutineScheduler::StopAll() {
    for (RoutineState* s : routines_) {
        if (s->finished) continue;
        if (s->running) s->stopRequested = true;
        else Finish(s);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (h.scheduler && h.scheduler != this) return h.scheduler->IsRunning(h);
    RoutineState* s = Find(h.id);
    return s && !s->stopRequested;
}

void RoutineScheduler::MoveOwnerTo(const Component* owner, RoutineScheduler& other) {
    // Appending to the list being walked would invalidate the loop.
    if (&other == this) return;
    for (RoutineState*& s : routines_) {
        if (s->owner == owner && !s->finished) {
            // The pending wait carries over unchanged, as the clock and phase counters it is
            // compared with are shared by all schedulers.
            s->scheduler = &other;
            other.routines_.push_back(s);
            s = nullptr;
        }
    }
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (RoutineState* s : routines_)
        if (!s->finished) ++n;
    return n;
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineState* s) {
        // The only place that deletes a state; a running one is kept for the Resume call still on
        // the stack.
        if (s->finished && !s->running) {
            delete s;
            return true;
        }
        return false;
    });
    routines_.erase(it, routines_.end());
    dirty_ = false;
}

void RoutineScheduler::RunFrame() {
    const size_t n = routines_.size();  // routines started during this pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i];
        if (s->finished || s->running) continue;
        bool due = false;
        switch (s->wait) {
            case RoutineWait::Seconds: due = Time::frameCount > s->mark && Time::time >= s->wakeAt; break;
            case RoutineWait::RealSeconds:
                due = Time::frameCount > s->mark && Time::realtimeSinceStartup >= s->wakeAt;
                break;
            case RoutineWait::NextFrame: due = Time::frameCount > s->mark; break;
            case RoutineWait::Until:
                if (Time::frameCount > s->mark) {
                    try {
                        due = !s->until || s->until();
                    } catch (const std::exception& e) {
                        Debug::LogErrorf("Exception in routine condition of {}: {}",
                                         s->owner ? DescribeComponent(s->owner) : std::string("scene"), e.what());
                        Finish(s);
                        continue;
                    }
                }
                break;
            // Fixed-step and end-of-frame waits are left to their own passes.
            default: break;
        }
        if (due) {
            // Cleared before Resume, because the routine may store a new predicate at its next
            // wait.
            s->until = nullptr;
            Resume(s);
        }
    }
    Compact();
}

void RoutineScheduler::RunFixedStep() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i];
        // A wait entered at step index 7 is due once the index has reached 8.
        if (!s->finished && !s->running && s->wait == RoutineWait::FixedStep && fixedStepIndex > s->mark)
            Resume(s);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i];
        // Likewise, a wait entered while the pass counter is 3 becomes due at 4.
        if (!s->finished && !s->running && s->wait == RoutineWait::EndOfFrame && endOfFramePass > s->mark)
            Resume(s);
    }
    Compact();
}

}  // namespace engine
