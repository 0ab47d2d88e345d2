/*
 * Wraps the engine's game service, its player and its profiles in the social layer's interfaces.
 * SocialScorePlatform forwards most requests to the engine platform that its subclass supplies,
 * while the two profile classes answer from the engine objects they hold. Only friends and loaded
 * users need converting, and pure virtual methods leave that to concrete subclasses. A platform
 * has to be initialised before it can forward anything, which SocialPlatform::Create sees to.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/social/social_platform.h"

namespace Kelvane::Social {

/// A profile of the device's game service, answered by the service's own profile.
class KelvaneScorePlatformUserProfile : public KelvaneUserProfile {
public:
    // The platform is held weakly by the base class, the engine profile strongly here. The engine
    // profile must not be null, since the getters below dereference it without a test. Invite and
    // FetchImage stay pure, so a concrete subclass has to supply both.
    KelvaneScorePlatformUserProfile(const std::shared_ptr<SocialPlatform>& platform,
                                    std::shared_ptr<Score::UserProfile> engineProfile)
        : KelvaneUserProfile(platform), engineDerivedUserProfile(std::move(engineProfile)) {}

    Score::UserProfile& EngineDerivedUserProfile() const { return *engineDerivedUserProfile; }
    std::string Id() const override { return engineDerivedUserProfile->Id(); }
    std::string UserName() const override { return engineDerivedUserProfile->UserName(); }
    bool IsFriend() const override { return engineDerivedUserProfile->IsFriend(); }
    Score::UserState State() const override { return engineDerivedUserProfile->State(); }
    std::shared_ptr<Texture> Image() const override { return engineDerivedUserProfile->Image(); }
    // Asks the virtual Image, so a subclass that overrides Image changes this answer as well.
    bool HasImage() const override { return Image() != nullptr; }

private:
    std::shared_ptr<Score::UserProfile> engineDerivedUserProfile;
};

/// The device's player on its game service. A concrete one says how the service's friends become profiles. It is held
/// by a `shared_ptr`; a friends load in flight does not keep it alive, and one that ends after it has gone caches
/// nothing.
class KelvaneScorePlatformLocalUser : public KelvaneScorePlatformUserProfile,
                                      public IKelvaneLocalUser,
                                      public std::enable_shared_from_this<KelvaneScorePlatformLocalUser> {
public:
    // Takes the player in two roles: the profile goes to the base class, which answers for id,
    // name, state and image, and the local user stays here for login and friends. Neither may be
    // null, and both should describe the same player. Because IKelvaneUserProfile is a virtual
    // base, the getters inherited from the profile class also serve callers that hold an
    // IKelvaneLocalUser.
    KelvaneScorePlatformLocalUser(const std::shared_ptr<SocialPlatform>& platform,
                                  std::shared_ptr<Score::LocalUser> engineLocalUser,
                                  std::shared_ptr<Score::UserProfile> engineProfile)
        : KelvaneScorePlatformUserProfile(platform, std::move(engineProfile)),
          engineDerivedLocalUser(std::move(engineLocalUser)) {}

    Score::LocalUser& EngineDerivedLocalUser() const { return *engineDerivedLocalUser; }
    bool Authenticated() const override { return engineDerivedLocalUser->Authenticated(); }
    bool Underage() const override { return engineDerivedLocalUser->Underage(); }
    // The service's own profiles as they stand now, neither converted nor cached; GetFriends gives
    // the converted list of the last load that succeeded.
    Score::Profiles Friends() const override { return engineDerivedLocalUser->Friends(); }
    // Declaring this overload hides the one in IKelvaneLocalUser whose callback also takes a text,
    // so the using line brings that one back. That overload wraps its callback and ends up here
    // through the virtual call.
    void Authenticate(std::function<void(bool)> callback) override {
        engineDerivedLocalUser->Authenticate(std::move(callback));
    }
    using IKelvaneLocalUser::Authenticate;
    /// A failed load keeps the friends loaded before.
    void LoadFriends(std::function<void(bool)> callback) override;
    // A reference to the cache itself: the next load that succeeds replaces what it shows, so copy
    // the list to keep it. No value means never loaded, while an empty list means loaded without
    // friends.
    const std::optional<UserProfiles>& GetFriends() const override { return cachedFriends; }

    // Called from inside the reply to LoadFriends, before the caller's callback. What it returns
    // replaces the whole cached list, so it must cover every friend passed in and not just new
    // ones.
    virtual UserProfiles CastAndGetFriends(const Score::Profiles& friends) = 0;

private:
    std::shared_ptr<Score::LocalUser> engineDerivedLocalUser;
    // Written in the reply to LoadFriends alone, and only when that load succeeded and this user
    // still exists.
    std::optional<UserProfiles> cachedFriends;
};

/// A social platform over the device's game service, which a concrete subclass names; everything but the friends and
/// the users it loads passes through unchanged.
class SocialScorePlatform : public SocialPlatform {
public:
    // Dereferences the pointer directly, so call it only after InitialiseSocialPlatform has stored
    // a platform.
    Score::Platform& EngineDerivedSocialPlatform() const { return *engineDerivedSocialPlatform; }

    // Runs after construction, because a virtual call from the constructor would not reach the
    // subclass that names the service. It leaves localUser null; a subclass that has a player must
    // override this, call it first and then set localUser.
    void InitialiseSocialPlatform() override {
        engineDerivedSocialPlatform = GetInstanceOfEngineDerivedSocialPlatform();
    }
    /// Throws `InvalidCastError` for a user of another platform kind.
    void Authenticate(IKelvaneLocalUser& user, std::function<void(bool)> callback) override;
    /// Always the service's own player's friends.
    void LoadFriends(IKelvaneLocalUser& user, std::function<void(bool)> callback) override;
    void LoadUsers(const std::vector<std::string>& userIds, std::function<void(UserProfiles)> callback) override;
    std::shared_ptr<Score::Achievement> CreateAchievement() override { return Engine().CreateAchievement(); }
    std::shared_ptr<Score::Leaderboard> CreateLeaderboard() override { return Engine().CreateLeaderboard(); }
    bool GetLoading(Score::Leaderboard& leaderboard) override { return Engine().GetLoading(leaderboard); }
    void LoadAchievementDescriptions(
        std::function<void(std::vector<Score::AchievementDescription>)> callback) override {
        Engine().LoadAchievementDescriptions(std::move(callback));
    }
    void LoadAchievements(std::function<void(std::vector<Score::Achievement>)> callback) override {
        Engine().LoadAchievements(std::move(callback));
    }
    // This overload works on a leaderboard the caller already has and reports only success; the
    // next one takes an id and hands over the scores themselves.
    void LoadScores(Score::Leaderboard& leaderboard, std::function<void(bool)> callback) override {
        Engine().LoadScores(leaderboard, std::move(callback));
    }
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(std::vector<Score::Score>)> callback) override {
        Engine().LoadScores(leaderboardId, std::move(callback));
    }
    // The progress is passed on without scaling or clamping, so it must already be in the range
    // the service expects.
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> callback) override {
        Engine().ReportProgress(achievementId, progress, std::move(callback));
    }
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> callback) override {
        Engine().ReportScore(score, leaderboardId, std::move(callback));
    }
    void ShowAchievementsUI() override { Engine().ShowAchievementsUI(); }
    void ShowLeaderboardUI() override { Engine().ShowLeaderboardUI(); }

    /// Loads the leaderboard of that id and gives the player's own score, or calls `onFailed` when there is one.
    void QueryPlayerHighScore(const std::string& leaderboardId, std::function<void(const Score::Score&)> onGetScore,
                              std::function<void()> onFailed = nullptr);

protected:
    virtual std::shared_ptr<Score::Platform> GetInstanceOfEngineDerivedSocialPlatform() = 0;
    /// Must call `callback`.
    virtual void CastLoadedUsers(const Score::Profiles& users, std::function<void(UserProfiles)> callback) = 0;

private:
    // The forwarding methods reach the service through here, so the check for a platform that was
    // not initialised sits in one place. It can be const and still return a mutable platform,
    // since constness does not pass through the pointer.
    Score::Platform& Engine() const { return Require(engineDerivedSocialPlatform.get()); }

    // Null from construction until InitialiseSocialPlatform has run.
    std::shared_ptr<Score::Platform> engineDerivedSocialPlatform;
};

/// The social network as a game service; it offers nothing, and nothing makes it.
class FacebookEngineDerivedSocialPlatform final : public Score::Platform {
public:
    // Each override throws at the call itself, so a callback passed to one of them is never
    // called.
    std::shared_ptr<Score::LocalUser> GetLocalUser() override { NotImplemented(); }
    void Authenticate(Score::LocalUser&, std::function<void(bool)>) override { NotImplemented(); }
    void LoadFriends(Score::LocalUser&, std::function<void(bool)>) override { NotImplemented(); }
    void LoadUsers(const std::vector<std::string>&, std::function<void(Score::Profiles)>) override { NotImplemented(); }
    std::shared_ptr<Score::Achievement> CreateAchievement() override { NotImplemented(); }
    std::shared_ptr<Score::Leaderboard> CreateLeaderboard() override { NotImplemented(); }
    bool GetLoading(Score::Leaderboard&) override { NotImplemented(); }
    void LoadAchievementDescriptions(std::function<void(std::vector<Score::AchievementDescription>)>) override {
        NotImplemented();
    }
    void LoadAchievements(std::function<void(std::vector<Score::Achievement>)>) override { NotImplemented(); }
    void LoadScores(Score::Leaderboard&, std::function<void(bool)>) override { NotImplemented(); }
    void LoadScores(const std::string&, std::function<void(std::vector<Score::Score>)>) override { NotImplemented(); }
    void ReportProgress(const std::string&, double, std::function<void(bool)>) override { NotImplemented(); }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override { NotImplemented(); }
    void ShowAchievementsUI() override { NotImplemented(); }
    void ShowLeaderboardUI() override { NotImplemented(); }

private:
    // The noreturn mark lets the overrides that have a return type end with this call and no
    // return statement.
    [[noreturn]] static void NotImplemented() {
        throw NotImplementedError("The method or operation is not implemented.");
    }
};

}  // namespace Kelvane::Social
