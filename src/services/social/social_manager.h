#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/manager.h"
#include "services/social/social_platform.h"

namespace Kelvane::Social {

/// Owns one of each social platform that the program lists, for its whole life, and loads and gathers the friends
/// of all of them.
class SocialManager final : public Manager {
public:
    static void Describe(TypeBuilder<SocialManager>& type) { type.Base<Manager>(); }

    using Predicate = std::function<bool(const SocialPlatform&)>;

    void OnInitialise() override;

    /// Replaces the platforms by a new one of each kind listed.
    void InstantiateAvailableSocialPlatforms();
    const std::vector<std::shared_ptr<SocialPlatform>>& SocialPlatforms() const { return socialPlatforms; }
    SocialPlatform* GetFirstMatchingSocialPlatform(const Predicate& predicate) const;
    std::vector<SocialPlatform*> GetMatchingSocialPlatforms(const Predicate& predicate) const;
    /// Of exactly that run-time type; a subclass does not match.
    SocialPlatform* GetMatchingSocialPlatform(const std::type_info& type) const;

    /// Loads the friends of every platform whose player is logged in, and counts the others as done; `callback`
    /// hears whether all succeeded once every platform has answered, and never when there are no platforms.
    void LoadAllFriends(std::function<void(bool)> callback);
    bool AllFriendsLoaded() const { return allFriendsLoaded; }
    /// The friends of every platform that has loaded them, in platform order. Throws `InvalidOperationError` before a
    /// `LoadAllFriends` has finished.
    UserProfiles GetAllFriends() const;

private:
    std::vector<std::shared_ptr<SocialPlatform>> socialPlatforms;
    bool allFriendsLoaded = false;
};

}  // namespace Kelvane::Social
