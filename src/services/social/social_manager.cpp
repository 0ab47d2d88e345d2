/*
 * Builds the list of social platforms from the registry's factories, finds platforms in it by a
 * test or by run-time type, and merges their friends into one list. Initialising fills the list,
 * which the searches and the friends load then walk in registry order. A LoadAllFriends run must
 * end before GetAllFriends may be called; one flag joins the two.
 */
#include "services/social/social_manager.h"

namespace Kelvane::Social {

void SocialManager::OnInitialise() {
    Manager::OnInitialise();
    InstantiateAvailableSocialPlatforms();
    if (SocialPlatform* scores = GetFirstMatchingSocialPlatform(
            [](const SocialPlatform& platform) { return platform.HasScoreImplementation(); })) {
        // Only read: logging in is the game's to start.
        [[maybe_unused]] const bool authenticated = scores->LocalUser() && scores->LocalUser()->Authenticated();
    }
}

void SocialManager::InstantiateAvailableSocialPlatforms() {
    // Built aside, so a factory that throws leaves the old list in place. The move then drops the
    // manager's hold on the old platforms, so raw pointers from earlier searches must not be kept
    // across this call.
    std::vector<std::shared_ptr<SocialPlatform>> made;
    for (const auto& factory : App().Service<SocialPlatformRegistry>().Factories()) made.push_back(factory());
    socialPlatforms = std::move(made);
}

SocialPlatform* SocialManager::GetFirstMatchingSocialPlatform(const Predicate& predicate) const {
    for (const auto& platform : socialPlatforms) {
        if (predicate(*platform)) return platform.get();
    }
    return nullptr;
}

std::vector<SocialPlatform*> SocialManager::GetMatchingSocialPlatforms(const Predicate& predicate) const {
    std::vector<SocialPlatform*> matching;
    for (const auto& platform : socialPlatforms) {
        if (predicate(*platform)) matching.push_back(platform.get());
    }
    return matching;
}

SocialPlatform* SocialManager::GetMatchingSocialPlatform(const std::type_info& type) const {
    return GetFirstMatchingSocialPlatform([&](const SocialPlatform& platform) { return typeid(platform) == type; });
}

void SocialManager::LoadAllFriends(std::function<void(bool)> callback) {
    struct Run {
        std::size_t completed = 0;
        bool allSucceeded = true;
    };
    auto run = std::make_shared<Run>();
    const std::size_t platformCount = socialPlatforms.size();
    const Ref<SocialManager> self = this;
    // Shared by all platforms of one run. With three platforms, one of them logged out, that one
    // counts at once, the others as they answer, and the third count ends the run. One false makes
    // the whole result false, yet the flag is still set.
    const auto onPlatform = [run, platformCount, self, callback](bool result) {
        if (!result) run->allSucceeded = false;
        if (++run->completed != platformCount) return;
        if (SocialManager* manager = self.Get()) manager->allFriendsLoaded = true;
        if (callback) callback(run->allSucceeded);
    };
    // Over a copy: a platform's answer may come at once.
    const auto platforms = socialPlatforms;
    for (const auto& platform : platforms) {
        const auto& user = platform->LocalUser();
        if (user && user->Authenticated()) {
            user->LoadFriends(onPlatform);
        } else {
            onPlatform(true);
        }
    }
}

UserProfiles SocialManager::GetAllFriends() const {
    if (!allFriendsLoaded) throw InvalidOperationError("You must LoadAllFriends before calling this");
    UserProfiles all;
    for (const auto& platform : socialPlatforms) {
        // A platform whose player was not logged in has loaded no friends.
        if (!platform->LocalUser()) continue;
        // None means no load has succeeded for this player; a loaded but empty list adds nothing
        // either.
        const auto& friends = platform->LocalUser()->GetFriends();
        if (friends) all.insert(all.end(), friends->begin(), friends->end());
    }
    return all;
}

}  // namespace Kelvane::Social
