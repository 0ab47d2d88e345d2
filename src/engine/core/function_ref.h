#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature>
class FunctionRef;

/// A borrowed callable for parameters: it never allocates, and must not outlive the call it is passed to.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <class Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> && std::is_invocable_v<Callable&, Args...>)
        FunctionRef(Callable&& callable)
        : target(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          call([](void* erased, Args... args) -> Result {
              return static_cast<Result>(
                  (*static_cast<std::remove_reference_t<Callable>*>(erased))(std::forward<Args>(args)...));
          }) {}

    Result operator()(Args... args) const { return call(target, std::forward<Args>(args)...); }

private:
    void* target;
    Result (*call)(void*, Args...);
};

/// Runs an action when the scope is left, however it is left. The action must not throw.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action(); }

private:
    Action action;
};

}  // namespace Engine
