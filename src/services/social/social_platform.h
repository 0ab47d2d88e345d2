#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/score_platform.h"
#include "framework/notifications/notification.h"

namespace Kelvane::Social {

namespace Score = Engine::ScorePlatform;
class SocialPlatform;

/// A player as a social platform knows them, with the platform they belong to.
class IKelvaneUserProfile : public virtual Score::UserProfile {
public:
    /// Null once the platform has gone.
    virtual std::shared_ptr<SocialPlatform> GetSocialPlatform() const = 0;
    virtual void Invite() = 0;
};

using UserProfiles = std::vector<std::shared_ptr<IKelvaneUserProfile>>;

/// The player on this device.
class IKelvaneLocalUser : public virtual IKelvaneUserProfile, public virtual Score::LocalUser {
public:
    /// None until friends have loaded once.
    virtual const std::optional<UserProfiles>& GetFriends() const = 0;
    /// With an empty text always.
    void Authenticate(std::function<void(bool, std::string)> callback) {
        Authenticate(
            std::function<void(bool)>([callback = std::move(callback)](bool result) { callback(result, ""); }));
    }
    using Score::LocalUser::Authenticate;
};

/// The base of every profile: the platform it was made on, which it does not keep alive.
class KelvaneUserProfile : public virtual IKelvaneUserProfile {
public:
    explicit KelvaneUserProfile(const std::shared_ptr<SocialPlatform>& platform) : cachedSocialPlatform(platform) {}

    std::shared_ptr<SocialPlatform> GetSocialPlatform() const final { return cachedSocialPlatform.lock(); }
    virtual bool HasImage() const = 0;
    virtual void FetchImage(std::function<void(bool)> callback) = 0;

private:
    std::weak_ptr<SocialPlatform> cachedSocialPlatform;
};

/// One social network or game service: its local user, and what it offers of friends, achievements, leaderboards and
/// scores. Made by `Create`, which sets the platform up once it is whole; what a platform does not offer throws
/// `NotSupportedError`.
class SocialPlatform : public std::enable_shared_from_this<SocialPlatform> {
public:
    virtual ~SocialPlatform() = default;

    template <class P>
    static std::shared_ptr<P> Create() {
        auto platform = std::make_shared<P>();
        platform->InitialiseSocialPlatform();
        return platform;
    }

    const std::shared_ptr<IKelvaneLocalUser>& LocalUser() const { return localUser; }

    virtual void InitialiseSocialPlatform() = 0;
    virtual bool HasScoreImplementation() const = 0;
    virtual bool CanPubliclyPost() const = 0;
    virtual void Authenticate(IKelvaneLocalUser& user, std::function<void(bool)> callback) = 0;
    virtual std::shared_ptr<Score::Achievement> CreateAchievement() = 0;
    virtual std::shared_ptr<Score::Leaderboard> CreateLeaderboard() = 0;
    virtual bool GetLoading(Score::Leaderboard& leaderboard) = 0;
    virtual void LoadAchievementDescriptions(
        std::function<void(std::vector<Score::AchievementDescription>)> callback) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<Score::Achievement>)> callback) = 0;
    virtual void LoadFriends(IKelvaneLocalUser& user, std::function<void(bool)> callback) = 0;
    virtual void LoadScores(Score::Leaderboard& leaderboard, std::function<void(bool)> callback) = 0;
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(std::vector<Score::Score>)> callback) = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIds, std::function<void(UserProfiles)> callback) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> callback) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

protected:
    std::shared_ptr<IKelvaneLocalUser> localUser;
};

/// The outcome of a platform's authentication; nothing posts it yet.
struct NotificationAuthenticatedSocialPlatform final : NotificationManagement::BaseNotification {
    NotificationAuthenticatedSocialPlatform(SocialPlatform& platform, bool success)
        : platform(platform), AuthenticationSuccess(success) {}
    Social::SocialPlatform& GetSocialPlatform() const { return platform; }
    Social::SocialPlatform& platform;
    bool AuthenticationSuccess;
};

/// The kinds of social platform, in the order the social manager makes them. The program lists them where it is put
/// together; reach it as `App().Service<SocialPlatformRegistry>()`.
class SocialPlatformRegistry {
public:
    using Factory = std::function<std::shared_ptr<SocialPlatform>()>;

    template <class P>
    void Add() {
        factories.push_back([] { return SocialPlatform::Create<P>(); });
    }
    void Add(Factory factory) { factories.push_back(std::move(factory)); }
    const std::vector<Factory>& Factories() const { return factories; }

private:
    std::vector<Factory> factories;
};

}  // namespace Kelvane::Social
