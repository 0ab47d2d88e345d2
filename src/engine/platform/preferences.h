#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/event.h"

namespace Engine {

/// The player's small persistent values: integers, floats and texts under text keys, held in memory over the SQLite
/// file `preferences.db` (table `preferences(key TEXT PRIMARY KEY, value)`) in the data folder. Reach it as
/// `App().Service<Preferences>()`. Main thread only.
///
/// Reading and writing touch no disk, and a read allocates nothing. The changes of a frame are committed together, as
/// one transaction at the end of the frame, at most once a second; `Save`, and the pause and quit of the application,
/// commit at once and sync to disk. A killed game therefore loses a second at most, and never half a frame.
///
/// The store keeps the progress through what can go wrong with the file. A damaged file, or one that is not this
/// table, is set aside, never overwritten, and the values come from the last good copy, which is refreshed at each
/// start and at the end; so do they when the file is missing. When the disk is full, read-only or the file is locked,
/// the changes stay in memory and are committed as soon as that succeeds again; at the start the values are read
/// without writing. A file that cannot be read at all is never written over: the values then come from the good copy,
/// or start afresh, and are not saved in that run. Each such trouble is logged once, as an error, and `Problem` words
/// it for the player.
class Preferences {
public:
    struct Options {
        /// Where the file lives; it is made if absent. Empty keeps the values in memory only.
        std::filesystem::path folder;
        /// The name of the SQLite file-system layer to go through; empty for the default one. Tests use this to
        /// simulate a failing disk.
        std::string vfs;
    };

    static constexpr std::string_view fileName = "preferences.db";

    /// Over `App().DataFolder()`, committing in `Phase::Save` and when the application is `Suspended`. Throws
    /// `InvalidOperationError` when another running program already uses that folder, or its lock cannot be taken.
    Preferences();
    /// On its own: only `Save`, `CommitIfDue` and the destructor commit.
    explicit Preferences(Options options);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    /// Commits what is pending, refreshes the good copy and lets go of the folder.
    ~Preferences();

    bool HasKey(std::string_view key) const;
    /// The stored value, or `defaultValue` when the key is absent or holds another kind of value.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    /// Good until the key is next set or deleted.
    std::string_view GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Commits the pending changes now, synced to disk. False when they could not be stored; they stay pending.
    bool Save();
    /// Commits the pending changes if the last attempt was at least a second ago, by the uptime given.
    void CommitIfDue(Duration uptime);
    bool HasPendingChanges() const;

    /// What went wrong with the stored values, in words for the player: a trouble that keeps them from being saved,
    /// until saving works again, or else a damaged file that was replaced, for the rest of the run. Empty while all is
    /// well.
    const std::string& Problem() const;

private:
    struct Store;

    std::unique_ptr<Store> store;
    Connection saving, suspended;
};

}  // namespace Engine
