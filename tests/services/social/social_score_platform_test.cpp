/*
 * Checks the layer that adapts a device's score service to the social platform interface, using a
 * fake service. TestScorePlatform hands out FakeEngine as the service and wraps the fake's player
 * in a TestLocalUser. Most fake calls answer at once and are noted in `calls`, but a friends load
 * made through the player is parked in `pending`. A test can therefore change the friends, drop
 * the platform or replace the user before it releases the reply.
 */
#include "services/social/social_score_platform.h"

#include "services/services_test.h"
#include "services/social/facebook_social_platform.h"

namespace Kelvane::Testing {
namespace {

using namespace Social;

// Virtual inheritance gives FakeLocalUser, which combines this with Score::LocalUser, a single
// profile part. The casts to UserProfile in FakeEngine need that to be unambiguous.
struct FakeProfile : virtual Score::UserProfile {
    explicit FakeProfile(std::string id) : id(std::move(id)) {}
    // Derived from the id, so "b" reads "name b" and a test can tell which profile came back.
    std::string UserName() const override { return "name " + id; }
    std::string Id() const override { return id; }
    bool IsFriend() const override { return true; }
    Score::UserState State() const override { return Score::UserState::Playing; }
    std::shared_ptr<Texture> Image() const override { return nullptr; }
    std::string id;
};

struct FakeLocalUser final : FakeProfile, Score::LocalUser {
    FakeLocalUser() : FakeProfile("me") {}
    void Authenticate(std::function<void(bool)> callback) override { callback(true); }
    // Holds the callback until a test invokes `pending` with the result it wants. There is room
    // for one: a second request before the reply replaces the first.
    void LoadFriends(std::function<void(bool)> callback) override { pending = std::move(callback); }
    // Returns the list as it stands at the time of the call, so friends added between request and
    // reply are included.
    Score::Profiles Friends() const override { return friends; }
    bool Authenticated() const override { return true; }
    bool Underage() const override { return false; }
    std::function<void(bool)> pending;
    Score::Profiles friends;
};

struct FakeLeaderboard final : Score::Leaderboard {
    std::string Id() const override { return id; }
    void SetId(std::string value) override { id = std::move(value); }
    // Answers before returning, which lets the high-score test check its result straight after the
    // query.
    void LoadScores(std::function<void(bool)> callback) override { callback(succeed); }
    bool Loading() const override { return false; }
    // Carries the board's current id, so the id seen by the caller proves that SetId was called
    // before the score was read.
    Score::Score LocalUserScore() const override { return {id, "me", 420, 1}; }
    std::vector<Score::Score> Scores() const override { return {}; }
    std::string id;
    bool succeed = true;
};

/// Forwards to the fakes and notes what reached it.
struct FakeEngine final : Score::Platform {
    std::shared_ptr<Score::LocalUser> GetLocalUser() override { return user; }
    void Authenticate(Score::LocalUser& who, std::function<void(bool)> callback) override {
        // Notes the player that actually arrived, which shows whether the adapter passed its own
        // wrapper's user or the service's. The reference cast throws if the object is no profile.
        calls.push_back("authenticate " + dynamic_cast<Score::UserProfile&>(who).Id());
        callback(true);
    }
    void LoadFriends(Score::LocalUser& who, std::function<void(bool)> callback) override {
        calls.push_back("friends of " + dynamic_cast<Score::UserProfile&>(who).Id());
        callback(true);
    }
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(Score::Profiles)> callback) override {
        Score::Profiles users;
        // One profile per id, in the order asked.
        for (const auto& id : ids) users.push_back(std::make_shared<FakeProfile>(id));
        callback(users);
    }
    std::shared_ptr<Score::Achievement> CreateAchievement() override { return nullptr; }
    std::shared_ptr<Score::Leaderboard> CreateLeaderboard() override {
        auto made = std::make_shared<FakeLeaderboard>();
        // Copied when the board is made, so changing the flag affects boards created afterwards,
        // not earlier ones.
        made->succeed = leaderboardsSucceed;
        return made;
    }
    bool GetLoading(Score::Leaderboard&) override { return false; }
    // From here to ReportProgress the callbacks are dropped, so a test that waited for one of them
    // would hear nothing.
    void LoadAchievementDescriptions(std::function<void(std::vector<Score::AchievementDescription>)>) override {}
    void LoadAchievements(std::function<void(std::vector<Score::Achievement>)>) override {}
    void LoadScores(Score::Leaderboard&, std::function<void(bool)>) override {}
    void LoadScores(const std::string&, std::function<void(std::vector<Score::Score>)>) override {}
    void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
    void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback) override {
        calls.push_back("score " + std::to_string(score) + " " + board);
        // Answers false where the calls above answer true, so a result forwarded unchanged can be
        // told from one made up by the adapter.
        callback(false);
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}

    std::shared_ptr<FakeLocalUser> user = std::make_shared<FakeLocalUser>();
    std::vector<std::string> calls;
    bool leaderboardsSucceed = true;
};

class TestLocalUser final : public KelvaneScorePlatformLocalUser {
public:
    using KelvaneScorePlatformLocalUser::KelvaneScorePlatformLocalUser;
    UserProfiles CastAndGetFriends(const Score::Profiles& friends) override {
        UserProfiles cast;
        // Each wrapper gets the user's own platform together with the service's profile, and the
        // order of the friends is kept.
        for (const auto& profile : friends) cast.push_back(std::make_shared<TestProfile>(GetSocialPlatform(), profile));
        return cast;
    }
    void Invite() override {}
    void FetchImage(std::function<void(bool)>) override {}

    struct TestProfile final : KelvaneScorePlatformUserProfile {
        using KelvaneScorePlatformUserProfile::KelvaneScorePlatformUserProfile;
        void Invite() override {}
        void FetchImage(std::function<void(bool)>) override {}
    };
};

class TestScorePlatform final : public SocialScorePlatform {
public:
    void InitialiseSocialPlatform() override {
        // The base sets itself up first; then the local user is put in place. shared_from_this
        // requires the platform to be held by a shared_ptr already, so this cannot run from a
        // constructor. The fake player is passed twice because it serves as both user and profile.
        SocialScorePlatform::InitialiseSocialPlatform();
        localUser = std::make_shared<TestLocalUser>(shared_from_this(), engine->user, engine->user);
    }
    bool HasScoreImplementation() const override { return true; }
    bool CanPubliclyPost() const override { return false; }
    /// A new player on the same service, as after signing in again.
    void ReplaceUser() { localUser = std::make_shared<TestLocalUser>(shared_from_this(), engine->user, engine->user); }

    // Exists from construction on, so initialisation can use its player. A test that swaps it has
    // to initialise the platform again, or the local user stays tied to the old one.
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();

protected:
    std::shared_ptr<Score::Platform> GetInstanceOfEngineDerivedSocialPlatform() override { return engine; }
    void CastLoadedUsers(const Score::Profiles& users, std::function<void(UserProfiles)> callback) override {
        // The cast relies on `localUser` being the TestLocalUser made at initialisation.
        callback(static_cast<TestLocalUser&>(*localUser).CastAndGetFriends(users));
    }
};

class SocialScorePlatformTest : public ServicesTest {};

TEST_F(SocialScorePlatformTest, CallsReachTheDevicesServiceWithItsOwnPlayer) {
    auto platform = SocialPlatform::Create<TestScorePlatform>();
    auto& user = *platform->LocalUser();
    EXPECT_EQ(user.Id(), "me");
    EXPECT_EQ(user.State(), Score::UserState::Playing);
    platform->Authenticate(user, [](bool) {});
    // The user given is not used: it is always the service's own player's friends.
    platform->LoadFriends(user, [](bool) {});
    // Starts as true so that the false from the fake proves the callback ran.
    bool reported = true;
    platform->ReportScore(5, "board", [&](bool result) { reported = result; });
    EXPECT_FALSE(reported);
    EXPECT_EQ(platform->engine->calls, (std::vector<std::string>{"authenticate me", "friends of me", "score 5 board"}));

    UserProfiles loaded;
    // The fake answers within the call, so `loaded` is filled by the next line.
    platform->LoadUsers({"a", "b"}, [&](UserProfiles users) { loaded = std::move(users); });
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->UserName(), "name b");
}

TEST_F(SocialScorePlatformTest, AUserOfAnotherKindIsRefusedBeforeTheServiceHearsOfIt) {
    auto platform = SocialPlatform::Create<TestScorePlatform>();
    // A valid local user, but not one that wraps a player of the score service. The cast must fail
    // before anything is forwarded, hence the empty `calls`.
    auto stranger = std::make_shared<FacebookLocalUser>(platform);
    EXPECT_THROW(platform->Authenticate(*stranger, [](bool) {}), InvalidCastError);
    EXPECT_TRUE(platform->engine->calls.empty());
}

TEST_F(SocialScorePlatformTest, AFailedFriendsLoadKeepsThoseLoadedBefore) {
    auto platform = SocialPlatform::Create<TestScorePlatform>();
    auto& user = *platform->LocalUser();
    FakeLocalUser& engineUser = *platform->engine->user;
    engineUser.friends = {std::make_shared<FakeProfile>("f1")};
    std::vector<bool> heard;
    // First round: the service has f1, gains f2 while the load is pending, and success caches two.
    // Second round: it grows to three, but the failure leaves the cached two untouched.
    for (bool result : {true, false}) {
        user.LoadFriends([&](bool loaded) { heard.push_back(loaded); });
        engineUser.friends.push_back(std::make_shared<FakeProfile>("f2"));
        engineUser.pending(result);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    ASSERT_TRUE(user.GetFriends());
    EXPECT_EQ(user.GetFriends()->size(), 2u);  // Read at the successful load, when the service had two.
}

TEST_F(SocialScorePlatformTest, AFriendsLoadOutlivesThePlatformOrTheUser) {
    auto platform = SocialPlatform::Create<TestScorePlatform>();
    // Held separately so that the parked callback can still be released once the platform is gone.
    const std::shared_ptr<FakeEngine> engine = platform->engine;
    engine->user->friends = {std::make_shared<FakeProfile>("f1")};
    std::vector<bool> heard;
    const auto hear = [&](bool loaded) { heard.push_back(loaded); };

    const std::shared_ptr<IKelvaneLocalUser> kept = platform->LocalUser();
    kept->LoadFriends(hear);
    // The platform is let go between request and reply. The reply must still reach both the caller
    // and the user, which `kept` holds on to.
    platform.reset();
    engine->user->pending(true);
    ASSERT_TRUE(kept->GetFriends()) << "the user it was loaded for still caches them";
    EXPECT_EQ(kept->GetFriends()->at(0)->Id(), "f1");

    platform = SocialPlatform::Create<TestScorePlatform>();
    // Create has already tied the new platform's user to an engine of its own. Swapping the engine
    // and initialising again ties it to the shared one, whose `pending` is released below.
    platform->engine = engine;
    platform->InitialiseSocialPlatform();
    // Weak, so the test itself does not keep the user alive.
    std::weak_ptr<IKelvaneLocalUser> gone = platform->LocalUser();
    platform->LocalUser()->LoadFriends(hear);
    platform->ReplaceUser();
    // Holds just if the parked callback does not own the user either. A strong capture there would
    // fail here.
    ASSERT_TRUE(gone.expired());
    engine->user->pending(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "the caller hears the reply for a user that has gone";
    // The late reply belongs to the replaced user and must not fill the cache of the new one.
    EXPECT_FALSE(platform->LocalUser()->GetFriends());
}

TEST_F(SocialScorePlatformTest, TheHighScoreComesFromTheLeaderboardOfThatId) {
    auto platform = SocialPlatform::Create<TestScorePlatform>();
    std::vector<std::string> heard;
    // The board is created, given the id "best" and loaded, then its local score of 420 is handed
    // over, giving "best 420".
    platform->QueryPlayerHighScore("best", [&](const Score::Score& score) {
        heard.push_back(score.leaderboardId + " " + std::to_string(score.value));
    });
    platform->engine->leaderboardsSucceed = false;
    // Without a failure callback a failed load is silent: the score callback is not called and
    // nothing is thrown. The next query passes one and hears "failed".
    platform->QueryPlayerHighScore("best", [&](const Score::Score&) { heard.push_back("unexpected"); });
    platform->QueryPlayerHighScore(
        "best", [&](const Score::Score&) { heard.push_back("unexpected"); }, [&] { heard.push_back("failed"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"best 420", "failed"}));
    EXPECT_THROW(FacebookEngineDerivedSocialPlatform().ShowLeaderboardUI(), NotImplementedError);
}

}  // namespace
}  // namespace Kelvane::Testing
