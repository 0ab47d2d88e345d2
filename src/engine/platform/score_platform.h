/*
 * Abstract interfaces and plain records through which a game talks to a service of players and
 * scores. An implementation derives from `Platform`, which hands out the local user, leaderboards
 * and achievements by shared pointer. Requests return nothing: their outcome comes through a
 * callback, either as a flag or as the loaded records. Authentication and the loading of friends
 * and scores can be asked of the object itself or of `Platform` with the object as argument, so an
 * implementation has to serve both ways.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Declared only, as a shared pointer to it needs no more here; code that uses the picture must
// include the full type.
class Texture;

/// The device's own game service of players, friends, achievements and leaderboards, as the game reaches it. The
/// desktop has none; a game that adds one wraps it in a social platform of its own. Callbacks arrive on the main
/// thread.
namespace ScorePlatform {

// The values count up from 0 in this order, `Online` 0 to `Playing` 4, so a state inserted in
// between renumbers those after it.
enum class UserState : std::int32_t { Online, OnlineAndAway, OnlineAndBusy, Offline, Playing };

class UserProfile {
public:
    virtual ~UserProfile() = default;
    virtual std::string UserName() const = 0;
    virtual std::string Id() const = 0;
    virtual bool IsFriend() const = 0;
    virtual UserState State() const = 0;
    virtual std::shared_ptr<Texture> Image() const = 0;
};

using Profiles = std::vector<std::shared_ptr<UserProfile>>;

// The virtual base lets one class implement this on top of its own `UserProfile` class and still
// hold a single profile.
class LocalUser : public virtual UserProfile {
public:
    virtual void Authenticate(std::function<void(bool)> callback) = 0;
    virtual void LoadFriends(std::function<void(bool)> callback) = 0;
    virtual Profiles Friends() const = 0;
    virtual bool Authenticated() const = 0;
    virtual bool Underage() const = 0;
};

struct Score {
    std::string leaderboardId, userId;
    std::int64_t value = 0;
    std::int32_t rank = 0;
};

class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual void LoadScores(std::function<void(bool)> callback) = 0;
    virtual bool Loading() const = 0;
    virtual Score LocalUserScore() const = 0;
    virtual std::vector<Score> Scores() const = 0;
};

// Nothing here ties `completed` to `percentCompleted`, so whoever fills the record sets both.
struct Achievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};

struct AchievementDescription {
    std::string id, title, achievedDescription, unachievedDescription;
    bool hidden = false;
    std::int32_t points = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual std::shared_ptr<LocalUser> GetLocalUser() = 0;
    virtual void Authenticate(LocalUser& user, std::function<void(bool)> callback) = 0;
    virtual void LoadFriends(LocalUser& user, std::function<void(bool)> callback) = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIds, std::function<void(Profiles)> callback) = 0;
    virtual std::shared_ptr<Achievement> CreateAchievement() = 0;
    virtual std::shared_ptr<Leaderboard> CreateLeaderboard() = 0;
    virtual bool GetLoading(Leaderboard& leaderboard) = 0;
    virtual void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> callback) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<Achievement>)> callback) = 0;
    virtual void LoadScores(Leaderboard& leaderboard, std::function<void(bool)> callback) = 0;
    // Needs no leaderboard object: the scores go to the callback, where the overload above reports
    // only a flag.
    virtual void LoadScores(const std::string& leaderboardId, std::function<void(std::vector<Score>)> callback) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> callback) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace ScorePlatform

}  // namespace Engine
