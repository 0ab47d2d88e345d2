/*
 * Runs the game's callbacks on behalf of a network, funnelling them through one guarded helper,
 * and settles whether a closed display was watched or cancelled.
 */
#include "services/adverts/platform_actions.h"

#include <exception>

#include "engine/core/log.h"

namespace Kelvane::Utilities::Adverts {

namespace {

template <class F, class... A>
void Call(const F& action, std::string_view methodName, const A&... arguments) {
    if (!action) return;
    try {
        action(arguments...);
    } catch (const std::exception& exception) {
        Log::Exception(exception, methodName);
    } catch (...) {
        Log::Error(std::string(methodName) + ": a callback threw something other than an exception");
    }
}

}  // namespace

void PlatformAction::CallAction(const Action& action, std::string_view methodName) {
    Call(action, methodName);
}

void PlatformAction::CallErrorAction(const ErrorAction& action, const std::string& error, std::string_view methodName) {
    Call(action, methodName, error);
}

void PlatformDisplayAction::CallRewardGiven(const std::string& name, double value) {
    // Set before the call, so the reward counts even when the callback is empty or throws.
    rewardValid = true;
    Call(onRewardGiven, "CallRewardGiven", name, value);
}

void PlatformDisplayAction::CallComplete() const {
    // `CallRewardGiven` must come before this: with a reward required and none marked yet, the
    // display is reported as cancelled.
    if (!rewardRequired || rewardValid) {
        CallWatched();
    } else {
        CallCancelled();
    }
}

}  // namespace Kelvane::Utilities::Adverts
