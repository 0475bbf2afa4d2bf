#pragma once
// Timed routines as C++20 coroutines:
//   Routine Blink() { co_await WaitSeconds(0.5f); ... co_await Other(); }
// A routine runs at once until its first wait, then the scene's scheduler resumes it.
// It ends with its owner's deactivation, StopRoutine, or the end of its scene.
#include "platform/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

enum class RoutineWait : uint8_t { Running, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until };

// State of one started (top-level) routine; nested routines share it.
struct RoutineState {
    uint64_t id = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
    RoutineWait wait = RoutineWait::Running;
    float wakeAt = 0;
    int64_t mark = 0;  // frame, physics step or end-of-frame pass at suspension
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Hand-overs between nested routines resume the other side directly instead of returning its
    // handle from await_suspend: that symmetric transfer needs tail calls, which older phone browsers'
    // WebAssembly lacks. Nesting is shallow, so the extra stack frame per level costs nothing.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        bool runningInline = false;  // started by the awaiting caller, which goes on by itself
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it nested: the caller goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }
    NestedAwaiter operator co_await() & { return NestedAwaiter{handle_}; }

private:
    Handle handle_{};
};

// Identifies a started routine; stays safe to use after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait kind;
    float seconds = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game time (stands still at time scale 0).
inline detail::WaitAwaiter WaitSeconds(float s) { return {RoutineWait::Seconds, s, {}}; }
// Real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitRealSeconds(float s) { return {RoutineWait::RealSeconds, s, {}}; }
inline detail::WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter NextFixedStep() { return {RoutineWait::FixedStep, 0, {}}; }
// Checked once a frame after the updates, from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {RoutineWait::Until, 0, std::move(pred)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {RoutineWait::Until, 0, [p = std::move(pred)] { return !p(); }};
}

// One scheduler per scene; no threads.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle h);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle h) const;
    // Hands the routines of an owner to another scheduler (an entity that survives a scene change).
    void MoveOwnerTo(const Component* owner, RoutineScheduler& other);
    size_t count() const;

    // Phases of the frame.
    void RunFrame();       // after Update: time, real time, next frame, until
    void RunFixedStep();   // inside a physics step, after FixedUpdate
    void RunEndOfFrame();

    // Counters the phases compare against; advanced by the app loop.
    static int64_t fixedStepIndex;
    static int64_t endOfFramePass;

private:
    void Resume(RoutineState* s);
    void Finish(RoutineState* s);
    void Compact();
    RoutineState* Find(uint64_t id) const;

    std::vector<RoutineState*> routines_;
    bool dirty_ = false;
    static uint64_t nextId_;
};

}  // namespace engine
