#include "engine/platform/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_set>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/application.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

constexpr Duration commitInterval = std::chrono::seconds(1);
/// Only at the start may the store wait for a lock that another program holds; in a frame it must not.
constexpr int startBusyMilliseconds = 2000;

/// What SQLite reported, thrown inside this file only.
struct SqliteFailure {
    int code;
    std::string message;
};

enum class Trouble { Damaged, Full, ReadOnly, Locked, Other };

Trouble Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Trouble::Damaged;
        case SQLITE_FULL: return Trouble::Full;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return Trouble::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Trouble::Locked;
        default: return Trouble::Other;
    }
}

[[noreturn]] void Fail(sqlite3* db, int code) {
    // SQLite reports some writes that found no room, such as the growth of its shared memory, as plain I/O errors.
    if ((code & 0xff) == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC) code = SQLITE_FULL;
    throw SqliteFailure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK) Fail(db, code);
}

void Execute(sqlite3* db, const char* sql) {
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db(db) {
        Check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &handle, nullptr));
    }
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }

    /// True while there is a row to read.
    bool Step() {
        const int code = sqlite3_step(handle);
        if (code == SQLITE_ROW) return true;
        if (code != SQLITE_DONE) Fail(db, code);
        return false;
    }

    sqlite3_stmt* handle = nullptr;

private:
    sqlite3* db;
};

/// Makes what was written to the file, or to the folder's list of files, survive a power cut.
void SyncPath(const fs::path& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::fsync(file);
    ::close(file);
}

/// Renames without ever replacing what is there. False when `to` exists.
bool RenameNew(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // A file system that cannot refuse to replace: a link can.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

std::optional<std::uintmax_t> SizeOf(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(path, error);
    return error ? std::nullopt : std::optional(bytes);
}

/// The reasons an open can give in a folder that cannot take a new file, where nothing can be saved either.
bool CannotWriteThere(int reason) {
    return reason == EACCES || reason == EPERM || reason == EROFS || reason == ENOSPC || reason == EDQUOT;
}

/// The path as a SQLite URI, which lets an open carry parameters.
std::string FileUri(const fs::path& path, std::string_view parameters) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return fmt::format("{}?{}", uri, parameters);
}

/// Throws unless the file is whole and holds the table of values as this program makes it, or, when `empty` may be,
/// nothing yet. Other tables beside it are left alone.
void CheckFile(sqlite3* db, bool empty) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.Step()) Fail(db, SQLITE_CORRUPT);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        throw SqliteFailure{SQLITE_CORRUPT, verdict ? verdict : "the integrity check failed"};
    }
    const auto notOurs = [](std::string_view why) {
        throw SqliteFailure{SQLITE_NOTADB, fmt::format("it is not a table of saved progress: {}", why)};
    };
    Statement objects(db, "SELECT count(*), sum(lower(name) = 'preferences' AND type = 'table') FROM sqlite_master");
    objects.Step();
    if (sqlite3_column_int(objects.handle, 0) == 0 && empty) return;
    if (sqlite3_column_int(objects.handle, 1) != 1) notOurs("it has no table preferences");
    // cid, name, type, notnull, dflt_value, pk
    Statement columns(db, "PRAGMA table_info(preferences)");
    const auto text = [&](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(columns.handle, column));
        return std::string(value ? value : "");
    };
    const auto lower = [](std::string value) {
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return value;
    };
    int count = 0;
    for (; columns.Step(); ++count) {
        const std::string name = lower(text(1)), type = lower(text(2));
        const int notNull = sqlite3_column_int(columns.handle, 3), key = sqlite3_column_int(columns.handle, 5);
        const bool expected = count == 0 ? name == "key" && type == "text" && key == 1
                                         : count == 1 && name == "value" && type.empty() && key == 0;
        if (!expected || notNull) notOurs(fmt::format("its column {} is not as this game makes it", text(1)));
    }
    if (count != 2) notOurs("it does not have the columns key and value");
}

}  // namespace

struct Preferences::Store {
    struct Value {
        enum class Kind : std::uint8_t { Integer, Real, Text };

        Kind kind = Kind::Integer;
        int integer = 0;
        float real = 0;
        std::string text;
    };

    explicit Store(Options options) : options(std::move(options)) {}

    fs::path File() const { return options.folder / fileName; }
    fs::path GoodCopy() const { return WithSuffix(File(), ".backup"); }

    const Value* Find(std::string_view key, Value::Kind kind) const {
        const auto found = values.find(key);
        return found != values.end() && found->second.kind == kind ? &found->second : nullptr;
    }

    /// The value to change, made if absent; `changed` says whether it differs from what it was.
    Value& Change(std::string_view key, Value::Kind kind, bool& changedNow) {
        auto found = values.find(key);
        if (found == values.end())
            found = values.try_emplace(std::string(key)).first;
        else if (found->second.kind == kind)
            return found->second;
        found->second.kind = kind;
        changedNow = true;
        return found->second;
    }

    void MarkChanged(std::string_view key) {
        if (!changed.contains(key)) changed.emplace(key);
    }

    bool Pending() const { return clearAll || !changed.empty(); }

    // Opening -------------------------------------------------------------------------------------------------------

    void Open() {
        if (options.folder.empty()) return;
        std::error_code error;
        fs::create_directories(options.folder, error);
        if (error) {
            Report(Trouble::ReadOnly, error.message());
            return;
        }
        Lock(true);
        // SQLite would make a missing file anew, and the good copy would then be refreshed with nothing.
        if (!fs::exists(File(), error) && !error && SizeOf(GoodCopy()).value_or(0) > 0) {
            Recover(false);
            return;
        }
        if (Emptied()) {
            Recover(true);
            return;
        }
        try {
            // Beside a good copy, a file that holds nothing is not one this program wrote either.
            Connect(startBusyMilliseconds, SizeOf(GoodCopy()).value_or(0) == 0);
            Load();
        } catch (const SqliteFailure& failure) {
            Disconnect();
            values.clear();
            if (Classify(failure.code) != Trouble::Damaged) {
                ReadWithoutWriting(Classify(failure.code), failure.message);
                return;
            }
            Recover(true);
            return;
        }
        RefreshGoodCopy();
    }

    /// SQLite opens an empty file as a new, empty database, and would then refresh the good copy with it. A file this
    /// program wrote is never empty unless its log holds the pages; so beside a good copy, an empty one was truncated.
    bool Emptied() const {
        return SizeOf(File()) == 0 && SizeOf(WithSuffix(File(), "-wal")).value_or(0) == 0 && SizeOf(GoodCopy());
    }

    /// Takes the folder for this program alone. Throws at the start when another holds it; later it only says so.
    bool Lock(bool atStart) {
        if (lockFile >= 0) return true;
        const fs::path path = options.folder / "preferences.lock";
        int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0 && CannotWriteThere(errno)) {
            // A lock that is there can be taken through a read-only open too.
            file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            // Where none is there and none can be made, nothing can be saved either: that is reported when the file
            // is opened, and the lock is taken before anything is written.
            if (file < 0 && errno == ENOENT) return true;
        }
        if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0) {
            lockFile = file;
            return true;
        }
        // Whatever keeps the lock from being taken, be it another copy or a lock that is no file, two copies could
        // otherwise run on the folder and overwrite each other's progress.
        if (file >= 0) ::close(file);
        const std::string message =
            fmt::format("Another copy of the game is already running with the data folder {}. Close it first.",
                        options.folder.string());
        if (atStart) throw InvalidOperationError(message);
        Report(Trouble::Locked, message);
        return false;
    }

    /// Opens the file for writing, made if absent. `empty` allows a file that holds nothing yet; any other that does
    /// not hold the table is reported as damaged.
    void Connect(int busyMilliseconds, bool empty = true) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int code =
            sqlite3_open_v2(File().c_str(), &db, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
        if (code != SQLITE_OK) {
            SqliteFailure failure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
            Disconnect();
            throw failure;
        }
        try {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busyMilliseconds);
            // Checked before anything is written, so that a file set aside is kept as it was found.
            CheckFile(db, empty);
            // Write-ahead logging makes a commit a single append that needs no sync, and a killed writer harmless.
            Execute(db, "PRAGMA journal_mode = WAL");
            Execute(db, "PRAGMA synchronous = NORMAL");
            Execute(db, "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY, value)");
            constexpr std::string_view upsertSql = "INSERT OR REPLACE INTO preferences(key, value) VALUES(?1, ?2)";
            constexpr std::string_view removeSql = "DELETE FROM preferences WHERE key = ?1";
            Check(db, sqlite3_prepare_v3(db, upsertSql.data(), static_cast<int>(upsertSql.size()),
                                         SQLITE_PREPARE_PERSISTENT, &upsert, nullptr));
            Check(db, sqlite3_prepare_v3(db, removeSql.data(), static_cast<int>(removeSql.size()),
                                         SQLITE_PREPARE_PERSISTENT, &remove, nullptr));
            sqlite3_busy_timeout(db, 0);
        } catch (const SqliteFailure&) {
            Disconnect();
            throw;
        }
    }

    void Disconnect() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
    }

    void Load() { Load(db); }

    void Load(sqlite3* from) {
        Statement select(from, "SELECT key, value FROM preferences");
        while (select.Step()) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
            if (!keyText) continue;
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 0)));
            Value value;
            switch (sqlite3_column_type(select.handle, 1)) {
                case SQLITE_INTEGER: {
                    const std::int64_t stored = sqlite3_column_int64(select.handle, 1);
                    value.integer = static_cast<int>(std::clamp<std::int64_t>(stored, std::numeric_limits<int>::min(),
                                                                              std::numeric_limits<int>::max()));
                    break;
                }
                case SQLITE_FLOAT:
                    value.kind = Value::Kind::Real;
                    value.real = static_cast<float>(sqlite3_column_double(select.handle, 1));
                    break;
                case SQLITE_NULL:
                    // SQLite stores a NaN as NULL.
                    value.kind = Value::Kind::Real;
                    value.real = std::numeric_limits<float>::quiet_NaN();
                    break;
                case SQLITE_TEXT: {
                    value.kind = Value::Kind::Text;
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 1));
                    value.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 1)));
                    break;
                }
                default: continue;  // Blobs are no kind of preference; they stay in the file untouched.
            }
            values.insert_or_assign(std::move(key), std::move(value));
        }
    }

    /// Goes on from what can be read of a file that cannot be opened for writing, and says why it cannot be saved.
    /// Values that did not start from the file are never written over it: when it cannot be read, the game goes on
    /// from the good copy or afresh, and saves nothing until it starts again.
    void ReadWithoutWriting(Trouble trouble, std::string_view detail) {
        std::error_code error;
        if ((!fs::exists(File(), error) && !error) || ReadWhole(File())) {
            Report(trouble, detail);
            return;
        }
        const bool fromCopy = SizeOf(GoodCopy()).value_or(0) > 0 && ReadWhole(GoodCopy());
        unread = true;
        savingProblem = fmt::format(
            "Your saved progress in {} cannot be read ({}), so the game {} and saves nothing until it starts again. "
            "The file is kept as it is.",
            File().string(), detail, fromCopy ? "goes on from its last good copy" : "starts afresh");
        Log::Error(savingProblem);
    }

    /// Loads the values of a file without writing to it or beside it. False, with no values, unless it read them all.
    bool ReadWhole(const fs::path& path) {
        const auto attempt = [&](const std::string& name, int flags) {
            sqlite3* reader = nullptr;
            bool read = sqlite3_open_v2(name.c_str(), &reader, flags | SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                        options.vfs.empty() ? nullptr : options.vfs.c_str()) == SQLITE_OK;
            try {
                if (read) {
                    CheckFile(reader, false);
                    Load(reader);
                }
            } catch (const SqliteFailure&) {
                read = false;
            }
            sqlite3_close_v2(reader);
            if (!read) values.clear();
            return read;
        };
        if (attempt(path.string(), 0)) return true;
        // A file in write-ahead mode needs its shared memory, which a folder that cannot be written cannot hold. Read
        // as unchanging, it is read without; that misses only what its log holds, and so is whole when the log is
        // empty.
        return SizeOf(WithSuffix(path, "-wal")).value_or(0) == 0 &&
               attempt(FileUri(path, "immutable=1"), SQLITE_OPEN_URI);
    }

    // Damage --------------------------------------------------------------------------------------------------------

    /// Sets the damaged file aside, or finds the file missing, and goes on from the good copy if there is one: in the
    /// file's place, or read where it is when it cannot be put there.
    void Recover(bool damaged) {
        const fs::path aside = SetAside();
        const bool cleared = !aside.empty() || (!damaged && !fs::exists(WithSuffix(File(), "-wal")));
        bool restored = false, fromCopy = false;
        if (cleared && RestoreGoodCopy()) {
            try {
                Connect(startBusyMilliseconds);
                Load();
                restored = fromCopy = true;
            } catch (const SqliteFailure& failure) {
                // It stays as the good copy's file; the restored one is only a duplicate.
                Disconnect();
                values.clear();
                RemoveDatabase();
                if (Classify(failure.code) != Trouble::Damaged) fromCopy = ReadWhole(GoodCopy());
            }
        } else if (SizeOf(GoodCopy()).value_or(0) > 0) {
            fromCopy = ReadWhole(GoodCopy());
        }
        TellDamage(damaged, aside, fromCopy);
        if (!cleared || restored) return;
        // Whatever file is made now holds none of the values yet.
        for (const auto& entry : values) MarkChanged(entry.first);
        try {
            Connect(startBusyMilliseconds);
        } catch (const SqliteFailure& failure) {
            Report(Classify(failure.code), failure.message);
        }
    }

    /// Moves the file, with its log, to a name of its own; where the file is missing, its log alone, which would
    /// otherwise be read into the copy that takes the file's place. Empty when nothing was moved.
    fs::path SetAside() {
        const fs::path file = File(), log = WithSuffix(file, "-wal");
        std::error_code error;
        const bool logOnly = !fs::exists(file, error) && !error;
        if (logOnly && SizeOf(log).value_or(0) == 0) {
            // An empty log holds nothing to keep.
            for (std::string_view suffix : {"-wal", "-shm"}) fs::remove(WithSuffix(file, suffix), error);
            return {};
        }
        for (int attempt = 1; attempt < 1000; ++attempt) {
            const fs::path aside =
                WithSuffix(file, attempt == 1 ? std::string(".damaged") : fmt::format(".damaged-{}", attempt));
            const fs::path asideLog = WithSuffix(aside, "-wal");
            // A name is taken by a file or a log set aside before, which are kept in pairs.
            if (fs::exists(asideLog) || (logOnly && fs::exists(aside))) continue;
            if (!RenameNew(logOnly ? log : file, logOnly ? asideLog : aside)) {
                if (fs::exists(logOnly ? asideLog : aside)) continue;
                return {};
            }
            if (!logOnly && fs::exists(log)) RenameNew(log, asideLog);
            fs::remove(WithSuffix(file, "-shm"), error);
            SyncPath(options.folder);
            return aside;
        }
        return {};
    }

    void RemoveDatabase() {
        std::error_code ignored;
        for (std::string_view suffix : {"", "-wal", "-shm"}) fs::remove(WithSuffix(File(), suffix), ignored);
    }

    bool RestoreGoodCopy() {
        const fs::path copy = GoodCopy(), restoring = WithSuffix(File(), ".restoring");
        std::error_code error;
        // An empty copy holds nothing to go on from.
        if (fs::file_size(copy, error) == 0 || error) return false;
        fs::copy_file(copy, restoring, fs::copy_options::overwrite_existing, error);
        if (error) return false;
        SyncPath(restoring);
        if (!RenameNew(restoring, File())) {
            fs::remove(restoring, error);
            return false;
        }
        SyncPath(options.folder);
        return true;
    }

    void TellDamage(bool damaged, const fs::path& aside, bool fromCopy) {
        if (!damaged) {
            damageNotice = fmt::format(
                "Your saved progress {} was missing, so the game {}.{}", File().string(),
                fromCopy ? "goes on from its last good copy" : "starts afresh: its last good copy cannot be read",
                aside.empty() ? "" : fmt::format(" Its log was kept as {}-wal.", aside.string()));
        } else if (aside.empty()) {
            damageNotice = fmt::format(
                "Your saved progress in {} is damaged and could not be moved aside, so it cannot be saved "
                "for now.{}",
                File().string(), fromCopy ? " The game goes on from its last good copy." : "");
        } else if (fromCopy) {
            damageNotice = fmt::format(
                "Your saved progress was damaged, so the game goes on from its last good copy. The damaged file was "
                "kept as {}.",
                aside.string());
        } else {
            damageNotice = fmt::format(
                "Your saved progress was damaged and there is no good copy of it, so the game starts afresh. The "
                "damaged file was kept as {}.",
                aside.string());
        }
        Log::Error(damageNotice);
    }

    /// Replaces the good copy with the file as it stands, which has just been checked or written.
    void RefreshGoodCopy() {
        if (!db || !savingProblem.empty()) return;
        const fs::path copy = GoodCopy(), fresh = WithSuffix(copy, ".new");
        std::error_code ignored;
        fs::remove(fresh, ignored);
        try {
            Statement vacuum(db, "VACUUM INTO ?1");
            Check(db, sqlite3_bind_text(vacuum.handle, 1, fresh.c_str(), -1, SQLITE_TRANSIENT));
            vacuum.Step();
        } catch (const SqliteFailure& failure) {
            fs::remove(fresh, ignored);
            Log::Warning(
                fmt::format("The good copy of the saved progress could not be refreshed: {}", failure.message));
            return;
        }
        SyncPath(fresh);
        fs::rename(fresh, copy, ignored);
        SyncPath(options.folder);
    }

    // Committing ----------------------------------------------------------------------------------------------------

    bool Commit(bool synced) {
        if (options.folder.empty()) {
            changed.clear();
            clearAll = false;
            return true;
        }
        if (!Pending() && !(synced && unsynced)) return true;
        if (unread) return false;
        try {
            Attempt(synced);
        } catch (const SqliteFailure& failure) {
            if (Classify(failure.code) != Trouble::Damaged) {
                Abandon(failure);
                return false;
            }
            // Memory holds every value, so a fresh file can take them all.
            Disconnect();
            damageNotice = fmt::format(
                "Your saved progress was damaged while the game ran, so it is saved afresh. The damaged file was kept "
                "as {}.",
                SetAside().string());
            Log::Error(damageNotice);
            try {
                Attempt(synced);
            } catch (const SqliteFailure& again) {
                Abandon(again);
                return false;
            }
        }
        if (!savingProblem.empty()) {
            savingProblem.clear();
            Log::Info("Progress is being saved again.");
        }
        return true;
    }

    void Attempt(bool synced) {
        // A file deleted while open would take every later commit with it when the game ends.
        std::error_code missing;
        if (db && !fs::exists(File(), missing) && !missing) Disconnect();
        if (!db) {
            std::error_code ignored;
            fs::create_directories(options.folder, ignored);
            if (!Lock(false)) throw SqliteFailure{SQLITE_BUSY, savingProblem};
            Connect(0);
            // The file may have been replaced or lost meanwhile: write everything that memory holds.
            for (const auto& entry : values) MarkChanged(entry.first);
        }
        Execute(db, synced ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        if (!Pending()) {
            // Earlier commits went to the log unsynced; a checkpoint syncs it.
            Check(db, sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr));
            unsynced = false;
            return;
        }
        Execute(db, "BEGIN IMMEDIATE");
        if (clearAll) Execute(db, "DELETE FROM preferences");
        for (const std::string& key : changed) Write(key);
        Execute(db, "COMMIT");
        changed.clear();
        clearAll = false;
        unsynced = !synced;
    }

    void Write(const std::string& key) {
        const auto found = values.find(key);
        sqlite3_stmt* statement = found == values.end() ? remove : upsert;
        sqlite3_reset(statement);
        Check(db, sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC));
        if (found != values.end()) {
            const Value& value = found->second;
            switch (value.kind) {
                case Value::Kind::Integer: Check(db, sqlite3_bind_int(statement, 2, value.integer)); break;
                case Value::Kind::Real: Check(db, sqlite3_bind_double(statement, 2, value.real)); break;
                case Value::Kind::Text:
                    Check(db, sqlite3_bind_text(statement, 2, value.text.data(), static_cast<int>(value.text.size()),
                                                SQLITE_STATIC));
                    break;
            }
        }
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) Fail(db, code);
    }

    /// Keeps the changes for the next attempt, and says why they could not be stored.
    void Abandon(const SqliteFailure& failure) {
        if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // A lock passes; after anything else a fresh connection finds out best what state the file is in.
        if (Classify(failure.code) != Trouble::Locked) Disconnect();
        Report(Classify(failure.code), failure.message);
    }

    void Report(Trouble trouble, std::string_view detail) {
        std::string message;
        switch (trouble) {
            case Trouble::Full:
                message =
                    "Your progress cannot be saved: the disk is full. The game goes on, and saves it as soon as "
                    "there is room.";
                break;
            case Trouble::ReadOnly:
                message = fmt::format(
                    "Your progress cannot be saved: the folder {} cannot be written. The game goes on, and saves it "
                    "as soon as it can.",
                    options.folder.string());
                break;
            case Trouble::Locked:
                message = detail.starts_with("Another copy")
                              ? std::string(detail)
                              : fmt::format(
                                    "Your progress cannot be saved: another program is using {}. The game goes on, and "
                                    "saves it as soon as the file is free.",
                                    File().string());
                break;
            case Trouble::Damaged:
            case Trouble::Other:
                message = fmt::format(
                    "Your progress cannot be saved ({}). The game goes on, and saves it as soon as it can.", detail);
                break;
        }
        if (message == savingProblem) return;
        savingProblem = std::move(message);
        Log::Error(savingProblem);
    }

    void Close() {
        Commit(true);
        RefreshGoodCopy();
        Disconnect();
        if (lockFile >= 0) ::close(lockFile);
        lockFile = -1;
    }

    Options options;
    HashMap<std::string, Value> values;
    std::unordered_set<std::string, Hash<std::string>, std::equal_to<>> changed;
    bool clearAll = false;
    /// The file could not be read at the start, so the values in memory did not start from it: nothing is written.
    bool unread = false;
    /// Committed without a sync since the last synced one.
    bool unsynced = false;
    std::optional<Duration> lastAttempt;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    int lockFile = -1;

    std::string savingProblem, damageNotice;
};

Preferences::Preferences(Options options) : store(std::make_unique<Store>(std::move(options))) {
    try {
        store->Open();
    } catch (...) {
        store->Disconnect();
        if (store->lockFile >= 0) ::close(store->lockFile);
        throw;
    }
}

Preferences::Preferences() : Preferences(Options{App().DataFolder(), {}}) {
    Application& app = App();
    saving = app.During(Phase::Save, [this, &app] { CommitIfDue(app.Clock().Uptime()); });
    suspended = app.Suspended.Add([this] { Save(); });
}

Preferences::~Preferences() {
    try {
        store->Close();
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Preferences");
    }
}

bool Preferences::HasKey(std::string_view key) const {
    return store->values.find(key) != store->values.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const Store::Value* value = store->Find(key, Store::Value::Kind::Integer);
    return value ? value->integer : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Store::Value* value = store->Find(key, Store::Value::Kind::Real);
    return value ? value->real : defaultValue;
}

std::string_view Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Store::Value* value = store->Find(key, Store::Value::Kind::Text);
    return value ? std::string_view(value->text) : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
    bool changed = false;
    Store::Value& stored = store->Change(key, Store::Value::Kind::Integer, changed);
    if (!changed && stored.integer == value) return;
    stored.integer = value;
    store->MarkChanged(key);
}

void Preferences::SetFloat(std::string_view key, float value) {
    bool changed = false;
    Store::Value& stored = store->Change(key, Store::Value::Kind::Real, changed);
    if (!changed && std::bit_cast<std::uint32_t>(stored.real) == std::bit_cast<std::uint32_t>(value)) return;
    stored.real = value;
    store->MarkChanged(key);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    bool changed = false;
    Store::Value& stored = store->Change(key, Store::Value::Kind::Text, changed);
    if (!changed && stored.text == value) return;
    stored.text.assign(value);
    store->MarkChanged(key);
}

void Preferences::DeleteKey(std::string_view key) {
    const auto found = store->values.find(key);
    if (found == store->values.end()) return;
    store->values.erase(found);
    store->MarkChanged(key);
}

void Preferences::DeleteAll() {
    store->values.clear();
    store->changed.clear();
    store->clearAll = true;
}

bool Preferences::Save() {
    return store->Commit(true);
}

void Preferences::CommitIfDue(Duration uptime) {
    if (!store->Pending()) return;
    if (store->lastAttempt && uptime - *store->lastAttempt < commitInterval) return;
    store->lastAttempt = uptime;
    store->Commit(false);
}

bool Preferences::HasPendingChanges() const {
    return store->Pending();
}

const std::string& Preferences::Problem() const {
    return store->savingProblem.empty() ? store->damageNotice : store->savingProblem;
}

}  // namespace Engine
