/*
 * Sends friend, user, login and score requests to the engine's game service and turns its replies
 * into the social layer's own types. Replies come through callbacks, perhaps after the asker has
 * gone, so the friends and users loads hold only weak pointers and lock them when the answer
 * arrives. The conversion itself is left to the virtual methods CastAndGetFriends and
 * CastLoadedUsers.
 */
#include "services/social/social_score_platform.h"

namespace Kelvane::Social {

void KelvaneScorePlatformLocalUser::LoadFriends(std::function<void(bool)> callback) {
    const std::weak_ptr<KelvaneScorePlatformLocalUser> self = weak_from_this();
    engineDerivedLocalUser->LoadFriends([self, callback](bool result) {
        const std::shared_ptr<KelvaneScorePlatformLocalUser> user = self.lock();
        // The cache is filled before the callback runs, so the callback can already read the new
        // list through GetFriends. The callback still hears the result when the user has gone.
        if (result && user) user->cachedFriends = user->CastAndGetFriends(user->engineDerivedLocalUser->Friends());
        if (callback) callback(result);
    });
}

void SocialScorePlatform::Authenticate(IKelvaneLocalUser& user, std::function<void(bool)> callback) {
    auto* scoreUser = dynamic_cast<KelvaneScorePlatformLocalUser*>(&user);
    if (!scoreUser) throw InvalidCastError("Specified cast is not valid.");
    Engine().Authenticate(scoreUser->EngineDerivedLocalUser(), std::move(callback));
}

void SocialScorePlatform::LoadFriends(IKelvaneLocalUser&, std::function<void(bool)> callback) {
    // Goes straight to the service, so it leaves a local user's cachedFriends untouched; only the
    // user's own LoadFriends fills that.
    Engine().LoadFriends(Require(Engine().GetLocalUser().get()), std::move(callback));
}

void SocialScorePlatform::LoadUsers(const std::vector<std::string>& userIds,
                                    std::function<void(UserProfiles)> callback) {
    const std::weak_ptr<SocialPlatform> self = shared_from_this();
    Engine().LoadUsers(userIds, [self, callback](Score::Profiles users) {
        // When the platform has gone by now, the reply is dropped and the callback is not called.
        if (const auto platform = self.lock()) {
            static_cast<SocialScorePlatform&>(*platform).CastLoadedUsers(users, callback);
        }
    });
}

void SocialScorePlatform::QueryPlayerHighScore(const std::string& leaderboardId,
                                               std::function<void(const Score::Score&)> onGetScore,
                                               std::function<void()> onFailed) {
    std::shared_ptr<Score::Leaderboard> leaderboard = CreateLeaderboard();
    leaderboard->SetId(leaderboardId);
    // The leaderboard is kept by its own reply.
    Score::Leaderboard& loading = *leaderboard;
    loading.LoadScores([leaderboard, onGetScore, onFailed](bool success) {
        if (success) {
            // onGetScore is required, but it is looked at only once a load has succeeded; onFailed
            // may be empty.
            if (!onGetScore) throw ArgumentNullError("onGetScore");
            onGetScore(leaderboard->LocalUserScore());
        } else if (onFailed) {
            onFailed();
        }
    });
}

}  // namespace Kelvane::Social
