#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/social_sdk.h"
#include "services/social/social_platform.h"

namespace Kelvane::Social {

/// A player of the social network, as far as it has been read.
class FacebookUserProfile : public KelvaneUserProfile, public std::enable_shared_from_this<FacebookUserProfile> {
public:
    static constexpr std::string_view LogCategory = "Social/Facebook";

    /// `keepAlive` is a friend's own platform, which nothing else holds.
    explicit FacebookUserProfile(const std::shared_ptr<SocialPlatform>& platform,
                                 std::shared_ptr<SocialPlatform> keepAlive = nullptr)
        : KelvaneUserProfile(platform), ownPlatform(std::move(keepAlive)) {}

    std::string Id() const override { return cachedId; }
    std::string UserName() const override { return cachedUserName; }
    bool IsFriend() const override { return cachedIsFriend; }
    Score::UserState State() const override { return Score::UserState::Offline; }
    std::shared_ptr<Texture> Image() const override { return cachedImage; }
    bool HasImage() const override { return cachedImage != nullptr; }
    /// Asks for the picture; a reply without one answers false and keeps the image.
    void FetchImage(std::function<void(bool)> callback) override;
    void Invite() override { throw NotImplementedError("Invite"); }

    void SetId(std::string id) { cachedId = std::move(id); }
    void SetUserName(std::string name) { cachedUserName = std::move(name); }
    void SetAsFriend(bool isFriend) { cachedIsFriend = isFriend; }

private:
    std::shared_ptr<SocialPlatform> ownPlatform;
    std::string cachedId, cachedUserName;
    std::shared_ptr<Texture> cachedImage;
    bool cachedIsFriend = false;
};

/// The player on this device, logged in when the network says so.
class FacebookLocalUser final : public FacebookUserProfile, public IKelvaneLocalUser {
public:
    using FacebookUserProfile::FacebookUserProfile;

    bool Authenticated() const override;
    bool Underage() const override { throw NotImplementedError("underage"); }
    void Authenticate(std::function<void(bool)> callback) override;
    using IKelvaneLocalUser::Authenticate;
    /// A reply with an error, cancelled, without a "data" list or with an entry lacking "id" or "name" answers false
    /// and keeps the friends loaded before.
    void LoadFriends(std::function<void(bool)> callback) override;
    Score::Profiles Friends() const override;
    const std::optional<UserProfiles>& GetFriends() const override { return cachedFriends; }

    /// The profile made last while reading friends.
    const std::shared_ptr<FacebookUserProfile>& LastFriendProfile() const { return userProfile; }

private:
    bool FriendDeserialize(const Engine::SocialResult& result);

    std::shared_ptr<FacebookUserProfile> userProfile;
    std::optional<UserProfiles> cachedFriends;
};

/// The social network: log-in and the player's profile and friends. Setting it up starts the network's client when
/// nobody has, and reads the player's profile when someone is logged in already. It offers no scores, achievements or
/// leaderboards.
class FacebookSocialPlatform final : public SocialPlatform {
public:
    static inline const std::vector<std::string> ReadPermissions = {"public_profile", "email", "user_friends"};

    void InitialiseSocialPlatform() override;
    bool HasScoreImplementation() const override { return false; }
    bool CanPubliclyPost() const override { return true; }
    /// False at once before the client has started; true as soon as the log-in succeeds, before the profile is read.
    void Authenticate(IKelvaneLocalUser& user, std::function<void(bool)> callback) override;
    void LoadFriends(IKelvaneLocalUser& user, std::function<void(bool)> callback) override {
        user.LoadFriends(std::move(callback));
    }
    std::string AccessToken() const;
    FacebookLocalUser& GetLocalUser() const { return static_cast<FacebookLocalUser&>(*localUser); }

    /// A result without an error that was not cancelled.
    static bool ValidateResult(const Engine::SocialResult* result);

    std::shared_ptr<Score::Achievement> CreateAchievement() override { Unsupported(); }
    std::shared_ptr<Score::Leaderboard> CreateLeaderboard() override { Unsupported(); }
    bool GetLoading(Score::Leaderboard&) override { Unsupported(); }
    void LoadAchievementDescriptions(std::function<void(std::vector<Score::AchievementDescription>)>) override {
        Unsupported();
    }
    void LoadAchievements(std::function<void(std::vector<Score::Achievement>)>) override { Unsupported(); }
    void LoadScores(Score::Leaderboard&, std::function<void(bool)>) override { Unsupported(); }
    void LoadScores(const std::string&, std::function<void(std::vector<Score::Score>)>) override { Unsupported(); }
    void LoadUsers(const std::vector<std::string>&, std::function<void(UserProfiles)>) override { Unsupported(); }
    void ReportProgress(const std::string&, double, std::function<void(bool)>) override { Unsupported(); }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override { Unsupported(); }
    void ShowAchievementsUI() override { Unsupported(); }
    void ShowLeaderboardUI() override { Unsupported(); }

private:
    [[noreturn]] static void Unsupported() { throw NotSupportedError("Not supported by this social platform"); }
    void OnInitComplete();
    void FetchDeferredAppLinkData();
    /// Reads "/me" into the local user; a reply lacking "id" or "name" changes nothing.
    void RetrieveAndSetLocalUserDetails();
};

}  // namespace Kelvane::Social
