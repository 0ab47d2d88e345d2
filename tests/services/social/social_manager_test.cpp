/*
 * Drives the social manager and its Facebook platform through a recording client that holds
 * requests until the test answers them. A test starts the manager, lets the client finish
 * initialising, then answers requests by name, such as "get /me", and checks the callbacks, the
 * cached profile and the cached friends. What is asked at start-up depends on whether a player is
 * logged in by then. One test swaps in the offline client instead, which needs no answers.
 */
#include "services/social/social_manager.h"

#include "engine/platform/social_sdk.h"
#include "services/services_test.h"
#include "services/social/facebook_social_platform.h"

namespace Kelvane::Testing {
namespace {

using namespace Social;
using Engine::SocialResult;

// Builds a reply that counts as successful: no error text and a false flag. The failing cases in
// the tests set one of these two and leave the JSON well formed.
SocialResult Reply(std::string json) {
    return {"", false, std::move(json), nullptr};
}

class SocialManagerTest : public ServicesTest {
protected:
    SocialManagerTest() {
        auto recording = std::make_shared<Engine::RecordingSocialSdk>();
        sdk = recording.get();
        // Provided before Start creates a platform, so the platforms work with the recorder.
        app->Provide<Engine::SocialSdk>(recording);
    }

    SocialManager& Start(int platforms = 1) {
        // The same type is added repeatedly, so Start(2) gives two Facebook platforms and Start(0)
        // none.
        for (int i = 0; i < platforms; ++i) App().Service<SocialPlatformRegistry>().Add<FacebookSocialPlatform>();
        return StartWith<SocialManager>();
    }
    FacebookSocialPlatform& Facebook(SocialManager& manager, std::size_t index = 0) {
        // The cast is unchecked and relies on Start adding no other platform type. An index past
        // the end throws.
        return static_cast<FacebookSocialPlatform&>(*manager.SocialPlatforms().at(index));
    }
    /// Started, initialised and logged in, with the start-up's requests answered.
    SocialManager& LoggedIn(int platforms = 1) {
        // Must be set before the client completes, since the profile is requested at that point
        // just for a logged-in player.
        sdk->loggedIn = true;
        SocialManager& manager = Start(platforms);
        sdk->CompleteInitialise();
        // Each platform asks for its own profile. Answer returns false when no such request is
        // left, which ends the loop. The numeric 7 becomes the id "7" that the picture request
        // uses later.
        while (sdk->Answer("get /me", Reply(R"({"id": 7, "name": "Ada"})"))) {
        }
        sdk->Answer("app link", {});
        // Forgets the start-up traffic, so later counts cover what the test itself caused.
        sdk->asked.clear();
        return manager;
    }

    Engine::RecordingSocialSdk* sdk = nullptr;
};

TEST_F(SocialManagerTest, StartingInitialisesTheClientOnceAndReadsTheProfileOnlyOfALoggedInPlayer) {
    SocialManager& manager = Start();
    ASSERT_EQ(manager.SocialPlatforms().size(), 1u);
    sdk->CompleteInitialise();
    EXPECT_EQ(sdk->Asked(), std::vector<std::string>{"app link"});
    EXPECT_FALSE(Facebook(manager).GetLocalUser().Authenticated());

    // A platform made once the client runs with a player logged in reads that player's profile, and only that.
    sdk->loggedIn = true;
    auto second = SocialPlatform::Create<FacebookSocialPlatform>();
    EXPECT_EQ(sdk->initialisations, 1);
    EXPECT_EQ(sdk->Asked(), (std::vector<std::string>{"app link", "get /me"}));

    // All replies go to the same user in this order, so each expected pair is what earlier replies
    // left behind. "12" and "Ada" survive the four rejected replies, until the last one shows that
    // a numeric id, 99, is accepted and turned into text.
    struct Case {
        SocialResult reply;
        const char* id;
        const char* name;
    } const replies[] = {
        {Reply(R"({"id": "12", "name": "Ada"})"), "12", "Ada"},
        {Reply(R"({"id": "13"})"), "12", "Ada"},  // Without a name: kept.
        {{"denied", false, R"({"id": "14", "name": "Bo"})", nullptr}, "12", "Ada"},
        {{"", true, R"({"id": "14", "name": "Bo"})", nullptr}, "12", "Ada"},
        {Reply("not json"), "12", "Ada"},
        {Reply(R"({"id": 99, "name": "Cy"})"), "99", "Cy"},
    };
    FacebookLocalUser& user = second->GetLocalUser();
    for (const auto& [reply, id, name] : replies) {
        // A successful log-in reads the profile again.
        user.Authenticate([](bool) {});
        // The request name includes the permissions in this order, so changing the list in the
        // platform means changing it here too.
        ASSERT_TRUE(sdk->Answer("log in public_profile,email,user_friends", Reply("{}")));
        ASSERT_TRUE(sdk->Answer("get /me", reply));
        EXPECT_EQ(user.Id(), id);
        EXPECT_EQ(user.UserName(), name);
    }
}

TEST_F(SocialManagerTest, LogInAnswersFalseBeforeTheClientRunsAndTrueBeforeTheProfileArrives) {
    SocialManager& manager = Start();
    FacebookLocalUser& user = Facebook(manager).GetLocalUser();
    std::vector<std::string> heard;
    // This form of the callback also receives a text, which is appended: a plain "false" means the
    // text was empty. The answer comes within the call, without a request to the client.
    user.Authenticate([&](bool result, std::string text) { heard.push_back((result ? "true" : "false") + text); });
    EXPECT_EQ(heard, std::vector<std::string>{"false"});
    EXPECT_TRUE(sdk->Asked().empty());

    sdk->CompleteInitialise();
    // No player is logged in when the client completes, so start-up asks for no profile and the
    // count below stems from these three log-ins alone.
    const std::pair<SocialResult, const char*> cases[] = {
        {{"no", false, "", nullptr}, "false"}, {{"", true, "", nullptr}, "false"}, {Reply("{}"), "true"}};
    for (const auto& [reply, expected] : cases) {
        heard.clear();
        user.Authenticate([&](bool result) { heard.push_back(result ? "true" : "false"); });
        ASSERT_TRUE(sdk->Answer("log in public_profile,email,user_friends", reply));
        EXPECT_EQ(heard, std::vector<std::string>{expected});
    }
    // Only the valid log-in asked for the profile, which has not come yet.
    EXPECT_EQ(std::ranges::count(sdk->Asked(), std::string("get /me")), 1);
    EXPECT_EQ(user.Id(), "");
}

TEST_F(SocialManagerTest, FriendsEachGetAPlatformOfTheirOwnAndABadReplyKeepsThoseLoadedBefore) {
    SocialManager& manager = LoggedIn();
    // Reading friends before a load has finished throws instead of returning an empty list, and
    // the message names the method to call first.
    EXPECT_THAT([&] { manager.GetAllFriends(); }, ::Testing::Fails<InvalidOperationError>("LoadAllFriends"));
    std::vector<bool> heard;
    manager.LoadAllFriends([&](bool result) { heard.push_back(result); });
    ASSERT_TRUE(
        sdk->Answer("get /me/friends", Reply(R"({"data": [{"id": "1", "name": "Bo"}, {"id": 2, "name": "Cy"}]})")));
    EXPECT_EQ(heard, std::vector<bool>{true});
    ASSERT_TRUE(manager.AllFriendsLoaded());
    // One per friend: each friend's own platform is created while a player is logged in, and so
    // reads the profile. Requests from LoggedIn were already cleared.
    EXPECT_EQ(std::ranges::count(sdk->Asked(), std::string("get /me")), 2);

    UserProfiles friends = manager.GetAllFriends();
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[1]->Id(), "2");
    EXPECT_EQ(friends[1]->UserName(), "Cy");
    EXPECT_TRUE(friends[0]->IsFriend());
    EXPECT_EQ(friends[0]->State(), Score::UserState::Offline);
    EXPECT_NE(friends[0]->GetSocialPlatform(), nullptr);
    // The friend's platform is a separate object, not the one the friends were loaded through.
    EXPECT_NE(friends[0]->GetSocialPlatform(), manager.SocialPlatforms()[0]);

    // In turn: an entry without a name, no `data`, a null entry, an array instead of an object,
    // the flag set, and an error text. The last two carry a valid empty list, so were they
    // accepted the friend count would drop from 2 to 0.
    const SocialResult bad[] = {Reply(R"({"data": [{"id": "3"}]})"),    Reply(R"({"paging": {}})"),
                                Reply(R"({"data": [null]})"),           Reply("[]"),
                                {"", true, R"({"data": []})", nullptr}, {"expired", false, R"({"data": []})", nullptr}};
    for (const SocialResult& reply : bad) {
        heard.clear();
        manager.LoadAllFriends([&](bool result) { heard.push_back(result); });
        ASSERT_TRUE(sdk->Answer("get /me/friends", reply));
        EXPECT_EQ(heard, std::vector<bool>{false}) << reply.json;
        EXPECT_EQ(manager.GetAllFriends().size(), 2u) << reply.json;
    }
}

TEST_F(SocialManagerTest, APlatformWithoutAPlayerCountsAsLoadedAndAddsNoFriends) {
    SocialManager& manager = Start(2);
    sdk->CompleteInitialise();
    std::vector<bool> heard;
    manager.LoadAllFriends([&](bool result) { heard.push_back(result); });
    // Both platforms lack a player and finish at once, so the single callback has already come
    // when LoadAllFriends returns.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(manager.GetAllFriends().empty());
    EXPECT_EQ(std::ranges::count(sdk->Asked(), std::string("get /me/friends")), 0);
}

TEST_F(SocialManagerTest, WithoutPlatformsLoadingFriendsNeverFinishes) {
    SocialManager& manager = Start(0);
    bool called = false;
    // Unlike platforms without a player, an empty list of platforms does not count as loaded. A
    // caller must not wait for this callback when nothing is registered.
    manager.LoadAllFriends([&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(manager.AllFriendsLoaded());
}

TEST_F(SocialManagerTest, PlatformsAreFoundByExactTypeAndOfferNoScores) {
    SocialManager& manager = Start();
    EXPECT_EQ(manager.GetMatchingSocialPlatform(typeid(FacebookSocialPlatform)), manager.SocialPlatforms()[0].get());
    // The base type finds nothing, although the registered platform derives from it.
    EXPECT_EQ(manager.GetMatchingSocialPlatform(typeid(SocialPlatform)), nullptr);
    EXPECT_EQ(
        manager.GetFirstMatchingSocialPlatform([](const SocialPlatform& p) { return p.HasScoreImplementation(); }),
        nullptr);
    FacebookSocialPlatform& facebook = Facebook(manager);
    EXPECT_TRUE(facebook.CanPubliclyPost());
    // Scores are refused as not supported, while the user's missing operations below throw
    // NotImplementedError. Callers that catch one will not catch the other.
    EXPECT_THROW(facebook.CreateLeaderboard(), NotSupportedError);
    EXPECT_THROW(facebook.ReportScore(1, "board", nullptr), NotSupportedError);
    EXPECT_THROW(facebook.GetLocalUser().Underage(), NotImplementedError);
    EXPECT_THROW(facebook.GetLocalUser().Invite(), NotImplementedError);
}

TEST_F(SocialManagerTest, APictureIsKeptOnlyWhenTheReplyCarriesOne) {
    SocialManager& manager = LoggedIn();
    FacebookLocalUser& user = Facebook(manager).GetLocalUser();
    std::vector<bool> heard;
    user.FetchImage([&](bool found) { heard.push_back(found); });
    // The reply is successful but empty, so a request that went through still reports false when
    // no picture came with it.
    ASSERT_TRUE(sdk->Answer("get /7/picture", Reply("")));
    EXPECT_FALSE(user.HasImage());
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(SocialManagerTest, TheDesktopsClientStartsButNeverLogsAnyoneIn) {
    auto offline = std::make_shared<Engine::OfflineSocialSdk>();
    // Replaces the recorder from the fixture's constructor, and has to do so before Start creates
    // the platform. From here on the test looks at `offline`, not `sdk`.
    app->Provide<Engine::SocialSdk>(offline);
    SocialManager& manager = Start();
    // Ready as soon as Start returns; no completion step is needed, unlike with the recorder.
    EXPECT_TRUE(offline->IsInitialised());
    FacebookLocalUser& user = Facebook(manager).GetLocalUser();
    EXPECT_FALSE(user.Authenticated());
    std::vector<bool> heard;
    user.Authenticate([&](bool result) { heard.push_back(result); });
    user.LoadFriends([&](bool result) { heard.push_back(result); });
    // Log-in and friends both answer false within the call, so a caller on the desktop is not left
    // waiting.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_EQ(Facebook(manager).AccessToken(), "");
}

}  // namespace
}  // namespace Kelvane::Testing
