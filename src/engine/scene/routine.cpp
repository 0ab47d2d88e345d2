/*
 * Runs coroutines that wait for frames, times, operations or one another. Each `await_transform`
 * here notes in the promise what is awaited, in which frame the wait began and any deadline;
 * `Advance` later asks `WaitIsOver` and resumes the body only once it agrees. An awaited routine
 * is stored inside the one that awaits it and advanced through it, so one call on the outermost
 * moves the whole chain. Exceptions are parked in a promise and rethrown to whoever advances or
 * awaits.
 */
#include "engine/scene/routine.h"

#include <algorithm>

#include "engine/scene/application.h"
#include "engine/scene/scheduler.h"

namespace Engine {

void AsyncOperation::Complete() {
    if (done) return;
    // Set before `Completed` runs, so that code it calls sees the operation as done and a nested
    // `Complete` does nothing.
    done = true;
    Completed();
}

Routine::Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::Advance(bool atEndOfFrame) {
    if (Done()) return;
    promise_type& promise = handle.promise();
    if (!promise.WaitIsOver(atEndOfFrame)) return;
    // Cleared before resuming, because the body records its next wait during `resume`; clearing
    // afterwards would wipe that out.
    promise.wait = promise_type::Wait::Nothing;
    handle.resume();
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
}

RoutineWait Routine::PendingWait() const {
    if (Done()) return {};
    const promise_type& promise = handle.promise();
    switch (promise.wait) {
        case promise_type::Wait::Nothing:
        case promise_type::Wait::Frame: return {};
        case promise_type::Wait::EndOfFrame: return EndOfFrame();
        // With a deadline of 12.5 at time 12 this leaves 0.5 seconds; one already past gives 0
        // rather than a negative wait.
        case promise_type::Wait::GameTime: return Seconds(std::max(0.0, promise.waitUntil - Time().GameTime()));
        case promise_type::Wait::RealTime: return RealSeconds(std::max(0.0, promise.waitUntil - Time().RealTime()));
        case promise_type::Wait::Operation: return promise.operation;
        case promise_type::Wait::Routine: return promise.inner.PendingWait();
    }
    return {};
}

void Routine::promise_type::InnerAwaiter::await_resume() const {
    if (outer.innerError) std::rethrow_exception(std::exchange(outer.innerError, nullptr));
}

std::suspend_always Routine::promise_type::Begin(Wait kind, double until) {
    wait = kind;
    waitFrame = Time().FrameCount();
    waitUntil = until;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Begin(Wait::Frame);
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    return Begin(Wait::EndOfFrame);
}

std::suspend_always Routine::promise_type::await_transform(Seconds seconds) {
    return Begin(Wait::GameTime, Time().GameTime() + seconds.length);
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds seconds) {
    return Begin(Wait::RealTime, Time().RealTime() + seconds.length);
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> awaited) {
    operation = std::move(awaited);
    return Begin(Wait::Operation);
}

Routine::promise_type::InnerAwaiter Routine::promise_type::await_transform(Routine awaited) {
    inner = std::move(awaited);
    Begin(Wait::Routine);
    try {
        // The inner routine is advanced at once rather than in the next frame. What it throws is
        // kept for `await_resume`, which rethrows it inside the outer body, where that can catch
        // it.
        inner.Advance();
    } catch (...) {
        innerError = std::current_exception();
    }
    return InnerAwaiter{*this};
}

bool Routine::promise_type::WaitIsOver(bool atEndOfFrame) {
    const FrameTime& time = Time();
    // A wait begun in frame 10 ends in frame 11 at the earliest, even for zero seconds, and not in
    // the end-of-frame pass.
    const bool nextFrame = !atEndOfFrame && time.FrameCount() > waitFrame;
    switch (wait) {
        case Wait::Nothing: return true;
        case Wait::Frame: return nextFrame;
        case Wait::EndOfFrame: return atEndOfFrame;
        case Wait::GameTime: return nextFrame && time.GameTime() >= waitUntil;
        case Wait::RealTime: return nextFrame && time.RealTime() >= waitUntil;
        case Wait::Operation:
            // A null operation counts as done, so awaiting one costs a frame instead of hanging.
            if (nextFrame && (!operation || operation->IsDone())) {
                operation = nullptr;
                return true;
            }
            return false;
        case Wait::Routine: try { inner.Advance(atEndOfFrame);
            } catch (...) {
                innerError = std::current_exception();
            }
            return inner.Done();
    }
    return false;
}

bool RoutineHandle::IsRunning() const {
    const auto locked = running.lock();
    return locked && !locked->stopped;
}

void RoutineHandle::Stop() {
    // A routine that no longer exists cannot be locked, so stopping it again does nothing.
    if (const auto locked = running.lock()) Scheduler::End(*locked);
}

}  // namespace Engine
