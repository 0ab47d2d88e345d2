#pragma once

#include <string>
#include <string_view>

#include "services/adverts/advert_platform.h"

namespace Kelvane::Utilities::Adverts {

/// For a network's own code: calls a callback of the game when there is one, and keeps an exception that the callback
/// throws from unwinding into the network's code, logging it under the network's method instead.
class PlatformAction {
public:
    using Action = IAdvertPlatform::Action;
    using ErrorAction = IAdvertPlatform::ErrorAction;
    using RewardAction = IAdvertPlatform::RewardAction;

    static void CallAction(const Action& action, std::string_view methodName);
    static void CallErrorAction(const ErrorAction& action, const std::string& error, std::string_view methodName);
};

/// The two outcomes of one advert request.
class PlatformRequestAction : public PlatformAction {
public:
    PlatformRequestAction(Action onComplete, ErrorAction onFailed)
        : onComplete(std::move(onComplete)), onFailed(std::move(onFailed)) {}

    void CallComplete() const { CallAction(onComplete, "CallComplete"); }
    void CallFailed(const std::string& error) const { CallErrorAction(onFailed, error, "CallFailed"); }

private:
    Action onComplete;
    ErrorAction onFailed;
};

/// The outcomes of one advert display. A display that needs a reward and closes without one counts as cancelled.
class PlatformDisplayAction : public PlatformAction {
public:
    PlatformDisplayAction(Action onWatched, Action onCancelled, ErrorAction onError, RewardAction onRewardGiven,
                          bool rewardRequired)
        : onWatched(std::move(onWatched)),
          onCancelled(std::move(onCancelled)),
          onError(std::move(onError)),
          onRewardGiven(std::move(onRewardGiven)),
          rewardRequired(rewardRequired) {}

    void CallWatched() const { CallAction(onWatched, "CallWatched"); }
    void CallCancelled() const { CallAction(onCancelled, "CallCancelled"); }
    void CallError(const std::string& error) const { CallErrorAction(onError, error, "CallError"); }
    /// Marks the reward given, then passes it on.
    void CallRewardGiven(const std::string& name, double value);
    /// Watched when no reward is needed or one was given, cancelled otherwise.
    void CallComplete() const;
    bool RewardValid() const { return rewardValid; }

private:
    Action onWatched, onCancelled;
    ErrorAction onError;
    RewardAction onRewardGiven;
    bool rewardRequired;
    bool rewardValid = false;
};

}  // namespace Kelvane::Utilities::Adverts
