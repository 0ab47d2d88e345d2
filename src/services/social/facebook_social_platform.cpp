/*
 * Talks to the social network's SDK and turns its JSON replies into the local user's profile and
 * friends. Set-up creates the local user once, starts the SDK if nobody has, and reads "/me" when
 * someone is logged in; a successful log-in is followed by the same read. Replies arrive in
 * callbacks that hold weak pointers, so a platform or profile released in the meantime is not
 * touched. `InitialiseSocialPlatform` has to run before anything that uses the local user, because
 * `GetLocalUser` dereferences what it creates.
 */
#include "services/social/facebook_social_platform.h"

#include <nlohmann/json.hpp>

#include "engine/scene/application.h"

namespace Kelvane::Social {

namespace {

Engine::SocialSdk& Sdk() {
    return App().Service<Engine::SocialSdk>();
}

/// The reply's dictionary, or none when it is not one.
std::optional<nlohmann::json> Dictionary(const Engine::SocialResult& result) {
    // Bad text gives a discarded value instead of an exception. A valid array or number is refused
    // too, so callers can look entries up by key.
    nlohmann::json parsed = nlohmann::json::parse(result.json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

/// The text form of an entry: a text as it is, a number as written; none when absent or null.
std::optional<std::string> Text(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || found->is_null()) return std::nullopt;
    // An id sent as the number 42 becomes "42" through `dump`; a text is taken directly, because
    // `dump` would put quotes round it.
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

void FacebookUserProfile::FetchImage(std::function<void(bool)> callback) {
    const std::weak_ptr<FacebookUserProfile> self = weak_from_this();
    Sdk().GraphGet("/" + cachedId + "/picture", [self, callback](const Engine::SocialResult& result) {
        const auto profile = self.lock();
        // A profile released before the reply counts as not found, so the callback gets false even
        // if a picture came.
        const bool found = profile && result.texture != nullptr;
        if (found) profile->cachedImage = result.texture;
        if (callback) callback(found);
    });
}

bool FacebookLocalUser::Authenticated() const {
    return Sdk().IsLoggedIn();
}

void FacebookLocalUser::Authenticate(std::function<void(bool)> callback) {
    Require(GetSocialPlatform()).Authenticate(*this, std::move(callback));
}

void FacebookLocalUser::LoadFriends(std::function<void(bool)> callback) {
    const std::weak_ptr<SocialPlatform> platform = GetSocialPlatform();
    Sdk().GraphGet("/me/friends", [platform, callback](const Engine::SocialResult& result) {
        const auto owner = platform.lock();
        // The friends go into the local user held by the platform, and are reached through it
        // because the callback keeps no pointer to this object. Parsing comes last, only for a
        // live platform and a reply that succeeded.
        const bool loaded = owner && result.error.empty() && !result.cancelled &&
                            static_cast<FacebookSocialPlatform&>(*owner).GetLocalUser().FriendDeserialize(result);
        if (callback) callback(loaded);
    });
}

Score::Profiles FacebookLocalUser::Friends() const {
    // Friends never read and an empty list both give an empty result here; `GetFriends` tells the
    // two apart.
    if (!cachedFriends) return {};
    return {cachedFriends->begin(), cachedFriends->end()};
}

bool FacebookLocalUser::FriendDeserialize(const Engine::SocialResult& result) {
    const std::optional<nlohmann::json> dictionary = Dictionary(result);
    if (!dictionary) return false;
    const auto data = dictionary->find("data");
    if (data == dictionary->end() || !data->is_array()) return false;
    // Checked whole before anything is made, so that a bad reply keeps the friends loaded before.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object()) return false;
        std::optional<std::string> id = Text(entry, "id"), name = Text(entry, "name");
        if (!id || !name) return false;
        entries.emplace_back(std::move(*id), std::move(*name));
    }
    UserProfiles friends;
    for (auto& [id, name] : entries) {
        std::shared_ptr<SocialPlatform> platform = SocialPlatform::Create<FacebookSocialPlatform>();
        auto profile = std::make_shared<FacebookUserProfile>(platform, platform);
        profile->SetAsFriend(true);
        profile->SetId(std::move(id));
        profile->SetUserName(std::move(name));
        userProfile = profile;
        friends.push_back(std::move(profile));
    }
    // The list is replaced, not added to, so a reply with an empty "data" array clears the earlier
    // friends and still answers true.
    cachedFriends = std::move(friends);
    return true;
}

void FacebookSocialPlatform::InitialiseSocialPlatform() {
    Engine::SocialSdk& sdk = Sdk();
    // A second call keeps the user made before, along with its friends. The profile is read here
    // only if the SDK was already running; otherwise `OnInitComplete` does it once the start has
    // finished.
    if (!localUser) {
        localUser = std::make_shared<FacebookLocalUser>(shared_from_this());
        if (sdk.IsInitialised() && sdk.IsLoggedIn()) RetrieveAndSetLocalUserDetails();
    }
    if (sdk.IsInitialised()) return;
    const std::weak_ptr<SocialPlatform> self = shared_from_this();
    sdk.Initialise(
        [self] {
            if (auto platform = self.lock()) static_cast<FacebookSocialPlatform&>(*platform).OnInitComplete();
        },
        [](bool /*isGameShown*/) {});
}

void FacebookSocialPlatform::OnInitComplete() {
    if (Sdk().IsLoggedIn()) RetrieveAndSetLocalUserDetails();
    FetchDeferredAppLinkData();
}

void FacebookSocialPlatform::FetchDeferredAppLinkData() {
    // Deferred links are not used by the game.
    static const Engine::SocialSdk::ResultAction ignore = [](const Engine::SocialResult&) {};
    Sdk().FetchDeferredAppLinkData(ignore);
}

void FacebookSocialPlatform::RetrieveAndSetLocalUserDetails() {
    const std::weak_ptr<SocialPlatform> self = shared_from_this();
    Sdk().GraphGet("/me", [self](const Engine::SocialResult& result) {
        const auto platform = self.lock();
        if (!platform || !ValidateResult(&result)) return;
        const std::optional<nlohmann::json> dictionary = Dictionary(result);
        if (!dictionary) return;
        std::optional<std::string> id = Text(*dictionary, "id"), name = Text(*dictionary, "name");
        // Both entries must be there before either is set, so the user does not end up with a new
        // id beside an old name.
        if (!id || !name) return;
        FacebookLocalUser& user = static_cast<FacebookSocialPlatform&>(*platform).GetLocalUser();
        user.SetId(std::move(*id));
        user.SetUserName(std::move(*name));
    });
}

bool FacebookSocialPlatform::ValidateResult(const Engine::SocialResult* result) {
    return result && result->error.empty() && !result->cancelled;
}

void FacebookSocialPlatform::Authenticate(IKelvaneLocalUser&, std::function<void(bool)> callback) {
    Engine::SocialSdk& sdk = Sdk();
    if (!sdk.IsInitialised()) {
        if (callback) callback(false);
        return;
    }
    const std::weak_ptr<SocialPlatform> self = shared_from_this();
    sdk.LogIn(ReadPermissions, [self, callback](const Engine::SocialResult& result) {
        const bool valid = ValidateResult(&result);
        // A platform released during the log-in only skips the profile read; the callback below
        // still reports how the log-in went.
        if (const auto platform = self.lock(); platform && valid) {
            static_cast<FacebookSocialPlatform&>(*platform).RetrieveAndSetLocalUserDetails();
        }
        if (callback) callback(valid);
    });
}

std::string FacebookSocialPlatform::AccessToken() const {
    return Sdk().AccessToken();
}

}  // namespace Kelvane::Social
