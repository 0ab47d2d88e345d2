#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <variant>

#include "engine/core/event.h"

namespace Engine {

/// Work that the engine finishes in a later frame. A routine can `co_await` its `shared_ptr`.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.f : 0.f; }
    void Complete();

    Event<> Completed;

private:
    bool done = false;
};

/// What a routine can `co_await`, besides an `AsyncOperation` or another `Routine`. Every wait but `EndOfFrame` lasts
/// at least until the next frame.
struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    explicit Seconds(double length) : length(length) {}
    double length;  ///< Of game time.
};
struct RealSeconds {
    explicit RealSeconds(double length) : length(length) {}
    double length;
};

/// What a routine waits for, as whoever drives it by hand sees it: nothing in particular (a frame, or it is done), the
/// end of the frame, the game or real seconds left, or an operation.
using RoutineWait = std::variant<std::monostate, EndOfFrame, Seconds, RealSeconds, std::shared_ptr<AsyncOperation>>;

/// A coroutine that runs over several frames, usually through `Component::StartRoutine`. It takes its parameters by
/// value and is never a capturing lambda. Destroying it ends it, and destroys its locals.
class [[nodiscard]] Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Done() const { return !handle || handle.done(); }

    /// For whoever drives a routine: runs it up to its next wait if the present one is over. What the routine throws
    /// comes out here, and it is done then.
    void Advance(bool atEndOfFrame = false);
    /// Its present wait; when it waits for another routine, that one's, however deep.
    RoutineWait PendingWait() const;

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit Routine(Handle handle) : handle(handle) {}

    Handle handle;
};

struct Routine::promise_type {
    enum class Wait { Nothing, Frame, EndOfFrame, GameTime, RealTime, Operation, Routine };

    /// Resumes at once if the inner routine has already ended, and passes on what it threw.
    struct InnerAwaiter {
        bool await_ready() const { return outer.inner.Done(); }
        void await_suspend(std::coroutine_handle<>) const {}
        void await_resume() const;
        promise_type& outer;
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(Seconds seconds);
    std::suspend_always await_transform(RealSeconds seconds);
    std::suspend_always await_transform(std::shared_ptr<AsyncOperation> awaited);
    InnerAwaiter await_transform(Routine awaited);

    std::suspend_always Begin(Wait kind, double until = 0);
    bool WaitIsOver(bool atEndOfFrame);

    Wait wait = Wait::Nothing;
    std::int64_t waitFrame = 0;
    double waitUntil = 0;
    std::shared_ptr<AsyncOperation> operation;
    Routine inner;
    std::exception_ptr error, innerError;
};

namespace Detail {
struct RunningRoutine;
}

/// Names a started routine or delayed call. Dropping the handle stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Detail::RunningRoutine> running) : running(std::move(running)) {}

    bool IsRunning() const;
    /// Harmless when it has ended. From inside itself, the routine runs on to its next wait and ends there.
    void Stop();

private:
    std::weak_ptr<Detail::RunningRoutine> running;
};

}  // namespace Engine
