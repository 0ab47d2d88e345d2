#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Texture;

/// What a social network answers to a request: an error text, a cancelled flag, the reply as JSON text and, for a
/// picture, the picture.
struct SocialResult {
    std::string error;
    bool cancelled = false;
    std::string json;
    std::shared_ptr<Texture> texture;
};

/// The social network's client: log-in and requests of its graph by path. Reach it as `App().Service<SocialSdk>()`;
/// the program provides `OfflineSocialSdk`, a test a `RecordingSocialSdk`. Callbacks arrive on the main thread.
class SocialSdk {
public:
    using ResultAction = std::function<void(const SocialResult&)>;

    virtual ~SocialSdk() = default;
    virtual bool IsInitialised() const = 0;
    /// `onVisibility` is told whether the game is shown while the network's own pages are up.
    virtual void Initialise(std::function<void()> onComplete, std::function<void(bool)> onVisibility) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions, ResultAction onResult) = 0;
    virtual void GraphGet(const std::string& path, ResultAction onResult) = 0;
    virtual void FetchDeferredAppLinkData(ResultAction onResult) = 0;
    /// Empty when nobody is logged in.
    virtual std::string AccessToken() const = 0;
};

/// The desktop's: it initialises at once, nobody is ever logged in, and every request is answered with an error. The
/// game as shipped contacts no social network.
class OfflineSocialSdk final : public SocialSdk {
public:
    static constexpr std::string_view offlineError = "The social network is not available";

    bool IsInitialised() const override { return initialised; }
    void Initialise(std::function<void()> onComplete, std::function<void(bool)>) override;
    bool IsLoggedIn() const override { return false; }
    void LogIn(const std::vector<std::string>&, ResultAction onResult) override;
    void GraphGet(const std::string&, ResultAction onResult) override;
    void FetchDeferredAppLinkData(ResultAction onResult) override;
    std::string AccessToken() const override { return {}; }

private:
    static void Refuse(const ResultAction& onResult);
    bool initialised = false;
};

/// Keeps each call and its callback for a test to answer.
class RecordingSocialSdk final : public SocialSdk {
public:
    struct Call {
        std::string what;  ///< "log in public_profile,email", "get /me", "app link".
        ResultAction onResult;
    };

    bool IsInitialised() const override { return initialised; }
    void Initialise(std::function<void()> onComplete, std::function<void(bool)>) override;
    bool IsLoggedIn() const override { return loggedIn; }
    void LogIn(const std::vector<std::string>& readPermissions, ResultAction onResult) override;
    void GraphGet(const std::string& path, ResultAction onResult) override;
    void FetchDeferredAppLinkData(ResultAction onResult) override;
    std::string AccessToken() const override { return loggedIn ? "token" : ""; }

    /// Finishes a pending initialisation.
    void CompleteInitialise();
    /// What was asked, in order.
    std::vector<std::string> Asked() const;
    /// Answers the first pending call that starts with `what`, and forgets it; false when there is none.
    bool Answer(std::string_view what, const SocialResult& result);

    bool initialised = false, loggedIn = false;
    int initialisations = 0;
    std::function<void()> pendingInitialise;
    std::vector<Call> calls;
    std::vector<std::string> asked;
};

}  // namespace Engine
