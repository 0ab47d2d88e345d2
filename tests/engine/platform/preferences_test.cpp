#include "engine/platform/preferences.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "engine/scene/application.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::Fails;
using Testing::TakeErrors;

/// A SQLite file-system layer over the usual one whose writes or opens fail with a chosen code, as on a full or
/// read-only disk.
class FaultyDisk {
public:
    static constexpr const char* name = "faulty";

    FaultyDisk() {
        static const bool registered = [] {
            sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
            static sqlite3_vfs vfs = *real;
            vfs.zName = name;
            vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            vfs.pAppData = real;
            vfs.xOpen = &Open;
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        EXPECT_TRUE(registered);
    }
    ~FaultyDisk() {
        failure = sharedMemoryFailure = SQLITE_OK;
        unreadable.clear();
    }

    /// What every write answers from now on; `SQLITE_OK` lets them through.
    void FailWrites(int code) { failure = code; }
    /// What making the shared memory of a log answers from now on, as where the folder cannot take a new file or the
    /// disk is full. A file in write-ahead mode can then be opened but not read, even for reading only.
    void FailSharedMemory(int code) { sharedMemoryFailure = code; }
    /// Makes every open of the files with this name fail, as for a file that cannot be read; empty lets them through.
    void FailOpensOf(std::string fileName) { unreadable = std::move(fileName); }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* faulty = reinterpret_cast<File*>(file);
        faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
        faulty->base.pMethods = nullptr;
        if (path && !unreadable.empty() && fs::path(path).filename() == unreadable) return SQLITE_CANTOPEN;
        const int code = real->xOpen(real, path, faulty->real, flags, outFlags);
        faulty->base.pMethods = faulty->real->pMethods ? &methods : nullptr;
        return code;
    }

    static inline std::atomic<int> failure = SQLITE_OK, sharedMemoryFailure = SQLITE_OK;
    static inline std::string unreadable;
    static inline const sqlite3_io_methods methods = {
        2,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* to, int size, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), to, size, at);
        },
        [](sqlite3_file* f, const void* from, int size, sqlite3_int64 at) {
            const int code = failure;
            return code != SQLITE_OK ? code : Real(f)->pMethods->xWrite(Real(f), from, size, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
        [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
        [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
        [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
        [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            const int code = sharedMemoryFailure;
            return code != SQLITE_OK ? code : Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int count, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, count, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
        nullptr,
        nullptr,
    };
};

/// One row of the file as another program sees it: the value as text, and its SQLite type.
struct StoredValue {
    std::string text, type;
    bool operator==(const StoredValue&) const = default;
};

// On an application of its own, for the log that tests check, but with a store apart from it.
class PreferencesTest : public Testing::EngineTest {
protected:
    fs::path File() const { return folder.Path() / "preferences.db"; }

    std::unique_ptr<Preferences> Open(std::string vfs = {}) {
        return std::make_unique<Preferences>(Preferences::Options{folder.Path(), std::move(vfs)});
    }

    fs::path GoodCopy() const { return folder.Path() / "preferences.db.backup"; }

    /// The table read by a connection of its own, as another program would; empty when it cannot be read.
    std::map<std::string, StoredValue> ReadFile(const fs::path& file = {}) const {
        std::map<std::string, StoredValue> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((file.empty() ? File() : file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT), typeof(value) FROM preferences", -1, &select,
                               nullptr);
            while (select && sqlite3_step(select) == SQLITE_ROW) {
                auto column = [&](int index) {
                    const auto* text = sqlite3_column_text(select, index);
                    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
                };
                rows[column(0)] = {column(1), column(2)};
            }
            sqlite3_finalize(select);
        }
        sqlite3_close_v2(db);
        return rows;
    }

    static void WriteBytes(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
        fs::path result = path;
        result += suffix;
        return result;
    }

    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    Testing::TemporaryFolder folder;
};

TEST_F(PreferencesTest, KeepsEachKindAndGivesTheDefaultForAnotherKind) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        store->SetFloat("volume", 0.25f);
        store->SetString("name", "Kestrel");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        EXPECT_EQ(store->GetInt("volume", -1), -1);
        EXPECT_EQ(store->GetFloat("name", -1), -1);
        EXPECT_EQ(store->GetString("level", "none"), "none");
        EXPECT_EQ(store->GetInt("gone", -1), -1);
    }
    EXPECT_EQ(ReadFile(),
              (std::map<std::string, StoredValue>{
                  {"level", {"7", "integer"}}, {"name", {"Kestrel", "text"}}, {"volume", {"0.25", "real"}}}));

    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("name"), "Kestrel");
    EXPECT_FALSE(store->HasKey("gone"));
    // A value may change its kind.
    store->SetString("level", "high");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("name"));
    store.reset();
    EXPECT_TRUE(ReadFile().empty());
}

TEST_F(PreferencesTest, ReadsAllocateNothing) {
    auto store = Open();
    const std::string longKey(100, 'k');
    const std::string keyI = longKey + "i", keyF = longKey + "f", keyS = longKey + "s", absent = longKey + "absent";
    store->SetInt(keyI, 1);
    store->SetFloat(keyF, 2);
    store->SetString(keyS, std::string(100, 'v'));

    const Testing::AllocationCounter allocations;
    int sum = 0;
    for (const char* suffix : {"i", "f", "s"}) {
        const std::string_view key = suffix[0] == 'i' ? keyI : suffix[0] == 'f' ? keyF : keyS;
        sum += store->GetInt(key) + static_cast<int>(store->GetFloat(key)) +
               static_cast<int>(store->GetString(key).size()) + store->HasKey(key);
        sum += store->GetInt(absent) + store->HasKey(absent) + static_cast<int>(store->GetString(absent).size());
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(sum, 1 + 2 + 100 + 3);
    std::string madeHere(100, 'x');
    EXPECT_EQ(allocations.Count(), 1);  // The counter counts.
}

TEST_F(PreferencesTest, RefusesASecondProgramOnTheSameFolder) {
    auto first = Open();
    EXPECT_THAT([&] { Open(); }, Fails<InvalidOperationError>("Another copy of the game is already running"));
    first.reset();
    EXPECT_NO_THROW(Open());

    // A lock that cannot be taken at all keeps a second copy out no less.
    fs::remove(folder.Path() / "preferences.lock");
    fs::create_directory(folder.Path() / "preferences.lock");
    EXPECT_THAT([&] { Open(); }, Fails<InvalidOperationError>("Another copy of the game is already running"));
}

// A writer is killed at random moments, most of them inside a commit of forty values that always change together.
// What it reported as saved must be there, and every value from the same commit.
TEST_F(PreferencesTest, AKilledWriterLeavesEveryCommitWholeOrAbsent) {
    constexpr int slots = 40;
    std::mt19937 random(7);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            Preferences store({folder.Path(), {}});
            for (int level = store.GetInt("level") + 1;; ++level) {
                store.SetInt("level", level);
                store.SetString("price", std::to_string(level * 7));
                for (int slot = 0; slot < slots; ++slot) store.SetFloat(fmt::format("slot{}", slot), level * 0.5f);
                if (store.Save() && ::write(pipeEnds[1], &level, sizeof level) != sizeof level) ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        int reported = 0, level = 0;
        ASSERT_EQ(::read(pipeEnds[0], &level, sizeof level), static_cast<ssize_t>(sizeof level));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(500, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        reported = level;
        while (::read(pipeEnds[0], &level, sizeof level) == static_cast<ssize_t>(sizeof level)) reported = level;
        ::close(pipeEnds[0]);

        Preferences store({folder.Path(), {}});
        ASSERT_EQ(store.Problem(), "");
        const int stored = store.GetInt("level");
        ASSERT_GE(stored, reported) << "round " << round;
        ASSERT_GE(stored, lastSeen);
        ASSERT_EQ(store.GetString("price"), std::to_string(stored * 7));
        for (int slot = 0; slot < slots; ++slot) ASSERT_EQ(store.GetFloat(fmt::format("slot{}", slot)), stored * 0.5f);
        lastSeen = stored;
    }
    EXPECT_GT(lastSeen, 25);
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideAndTheGoodCopyTakesOver) {
    {
        auto store = Open();
        for (int index = 0; index < 2000; ++index) store->SetInt(fmt::format("filler{}", index), index);
    }
    const std::string valid = ReadBytes(File());
    Open()->SetInt("level", 1);  // Its end refreshes the good copy.

    // An emptied file is a valid, empty database to SQLite.
    const std::string damages[] = {"not a database at all, just text", std::string(4096, '\xff'),
                                   valid.substr(0, valid.size() / 2), ""};
    int level = 1;
    for (const std::string& damage : damages) {
        WriteBytes(File(), damage);
        auto store = Open();
        EXPECT_EQ(store->GetInt("level"), level);
        EXPECT_EQ(store->GetInt("filler1999"), 1999);
        EXPECT_THAT(store->Problem(), testing::HasSubstr("goes on from its last good copy"));
        store->SetInt("level", ++level);
    }
    EXPECT_EQ(TakeErrors("goes on from its last good copy"), 4);
    // Nothing set aside is ever overwritten: each damaged file has a name of its own.
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged"), damages[0]);
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged-2"), damages[1]);
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged-3"), damages[2]);
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged-4"), damages[3]);
    EXPECT_EQ(Open()->GetInt("level"), 5);

    // Without a good copy, or with an emptied one, the game starts afresh, and still keeps the damaged file.
    for (const bool emptiedCopy : {false, true}) {
        const fs::path copy = folder.Path() / "preferences.db.backup";
        if (emptiedCopy) {
            WriteBytes(copy, "");
        } else {
            fs::remove(copy);
        }
        WriteBytes(File(), emptiedCopy ? "" : damages[0]);
        auto store = Open();
        EXPECT_FALSE(store->HasKey("level"));
        EXPECT_THAT(store->Problem(), testing::HasSubstr("starts afresh"));
        EXPECT_EQ(TakeErrors("starts afresh"), 1);
        store->SetInt("level", 1);
    }
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged-5"), damages[0]);
    EXPECT_EQ(ReadBytes(folder.Path() / "preferences.db.damaged-6"), "");
}

// A valid database that is not this game's table is damage too, and a missing file is no reason to start afresh: the
// good copy is there. The file found is kept as it was, byte for byte.
TEST_F(PreferencesTest, AFileThatIsMissingOrNotOursGivesWayToTheGoodCopy) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        store->SetString("name", "Kit");
    }
    // What a writer killed before its last commit was copied in leaves behind: a log of pages that are not the copy's.
    std::string log;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE preferences SET value = 9", nullptr, nullptr, nullptr), SQLITE_OK);
        log = ReadBytes(WithSuffix(File(), "-wal"));
        sqlite3_close(db);
    }
    ASSERT_FALSE(log.empty());
    struct Case {
        std::string_view name, sql;
        bool logLeft = false;
    };
    const Case cases[] = {
        {"missing", ""},
        {"missing, its log left", "", true},
        {"another table", "CREATE TABLE other(x)"},
        {"a column more", "CREATE TABLE preferences(key TEXT, value, extra NOT NULL)"},
        {"other columns", "CREATE TABLE preferences(a, b)"},
        {"no primary key", "CREATE TABLE preferences(key TEXT, value)"},
        {"a view", "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW preferences AS SELECT * FROM t"},
        {"nothing at all", "PRAGMA user_version = 3"},
    };
    int setAside = 0;
    for (const Case& found : cases) {
        SCOPED_TRACE(found.name);
        fs::remove(File());
        std::string foreign;
        if (found.logLeft) {
            WriteBytes(WithSuffix(File(), "-wal"), log);
            foreign = log;
        } else if (!found.sql.empty()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, std::string(found.sql).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            foreign = ReadBytes(File());
        }
        auto store = Open();
        EXPECT_EQ(store->GetInt("level"), 7);
        EXPECT_EQ(store->GetString("name"), "Kit");
        const std::string_view told = found.sql.empty() ? "was missing, so the game goes on from its last good copy"
                                                        : "was damaged, so the game goes on from its last good copy";
        EXPECT_THAT(store->Problem(), testing::HasSubstr(told));
        EXPECT_EQ(TakeErrors(told), 1);
        if (!foreign.empty()) {
            const std::string name = ++setAside == 1 ? ".damaged" : fmt::format(".damaged-{}", setAside);
            EXPECT_TRUE(ReadBytes(WithSuffix(File(), name + (found.logLeft ? "-wal" : ""))) == foreign) << name;
        }
        store.reset();
        EXPECT_EQ(ReadFile(GoodCopy())["level"].text, "7");
    }
}

// A folder that cannot take the file's shared memory at the start, as when it is read-only or the disk is full: the
// game goes on from the file, read without it, and saves over it only what started from it.
TEST_F(PreferencesTest, GoesOnFromAFileThatCannotBeWrittenAtTheStart) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        store->SetString("name", "Kit");
    }
    struct Case {
        int code;
        std::string_view message;
    };
    const Case cases[] = {{SQLITE_CANTOPEN, "cannot be written"}, {SQLITE_FULL, "the disk is full"}};
    FaultyDisk disk;
    int level = 7;
    for (const Case& trouble : cases) {
        SCOPED_TRACE(trouble.message);
        disk.FailSharedMemory(trouble.code);
        auto store = Open(FaultyDisk::name);
        EXPECT_EQ(store->GetInt("level"), level);
        EXPECT_EQ(store->GetString("name"), "Kit");
        EXPECT_THAT(store->Problem(), testing::HasSubstr(trouble.message));
        EXPECT_EQ(TakeErrors(trouble.message), 1);
        store->SetInt("level", ++level);
        EXPECT_FALSE(store->Save());

        disk.FailSharedMemory(SQLITE_OK);
        EXPECT_TRUE(store->Save());
        store.reset();
        const std::map<std::string, StoredValue> expected = {{"level", {std::to_string(level), "integer"}},
                                                             {"name", {"Kit", "text"}}};
        EXPECT_EQ(ReadFile(), expected);
        EXPECT_EQ(ReadFile(GoodCopy()), expected);
    }
}

// A file that cannot be read at all: the game goes on from the good copy, or afresh, and never writes over it, even
// once it could.
TEST_F(PreferencesTest, NeverWritesOverAFileItCouldNotRead) {
    Open()->SetInt("level", 7);
    {
        // The file holds more than its good copy, as after a run that was killed.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE preferences SET value = 8", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string file = ReadBytes(File());
    FaultyDisk disk;
    for (const bool withCopy : {true, false}) {
        SCOPED_TRACE(withCopy ? "with a good copy" : "without one");
        if (!withCopy) fs::remove(GoodCopy());
        const std::string copy = ReadBytes(GoodCopy());
        disk.FailOpensOf("preferences.db");
        auto store = Open(FaultyDisk::name);
        EXPECT_EQ(store->GetInt("level"), withCopy ? 7 : 0);
        const std::string_view told = withCopy ? "cannot be read (unable to open database file), so the game goes on "
                                                 "from its last good copy and saves nothing until it starts again"
                                               : "so the game starts afresh and saves nothing";
        EXPECT_THAT(store->Problem(), testing::HasSubstr(told));
        EXPECT_EQ(TakeErrors(told), 1);
        store->SetInt("level", 1);
        EXPECT_FALSE(store->Save());
        disk.FailOpensOf({});
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->HasPendingChanges());
        store.reset();
        EXPECT_TRUE(ReadBytes(File()) == file);
        EXPECT_TRUE(ReadBytes(GoodCopy()) == copy);
    }
    EXPECT_EQ(Open()->GetInt("level"), 8);
}

// A disk that cannot take the changes: one message, the game goes on from memory, and saving resumes by itself.
TEST_F(PreferencesTest, KeepsTheChangesWhileTheDiskRefusesThem) {
    struct Case {
        int code;
        std::string_view message;
    };
    const Case cases[] = {{SQLITE_FULL, "the disk is full"}, {SQLITE_READONLY, "cannot be written"}};
    FaultyDisk disk;
    auto store = Open(FaultyDisk::name);
    int level = 0;
    for (const Case& trouble : cases) {
        SCOPED_TRACE(trouble.message);
        disk.FailWrites(trouble.code);
        for (int attempt = 0; attempt < 3; ++attempt) {
            store->SetInt("level", ++level);
            store->SetString("price", std::to_string(level * 7));
            EXPECT_FALSE(store->Save());
            EXPECT_TRUE(store->HasPendingChanges());
        }
        EXPECT_EQ(store->GetInt("level"), level);
        EXPECT_THAT(store->Problem(), testing::HasSubstr(trouble.message));
        EXPECT_EQ(TakeErrors(trouble.message), 1);

        disk.FailWrites(SQLITE_OK);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->Problem(), "");
        EXPECT_EQ(ReadFile().at("level").text, std::to_string(level));
        EXPECT_EQ(ReadFile().at("price").text, std::to_string(level * 7));
    }
}

TEST_F(PreferencesTest, WritesEverythingAgainWhenTheFileIsDeletedUnderIt) {
    auto store = Open();
    store->SetInt("level", 3);
    store->SetString("name", "Kit");
    ASSERT_TRUE(store->Save());
    fs::remove(File());
    store->SetInt("coins", 5);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFile(), (std::map<std::string, StoredValue>{
                              {"coins", {"5", "integer"}}, {"level", {"3", "integer"}}, {"name", {"Kit", "text"}}}));
}

TEST_F(PreferencesTest, WaitsForAFileThatAnotherProgramHasLocked) {
    auto store = Open();
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("level", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_THAT(store->Problem(), testing::HasSubstr("another program is using"));
    EXPECT_EQ(TakeErrors("another program is using"), 1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Save());
    EXPECT_EQ(ReadFile().at("level").text, "2");
}

/// Stores the level as the game does when it goes to the background.
class LevelOnPause final : public Component {
public:
    void OnPausing(bool paused) override {
        if (paused) App().Service<Preferences>().SetInt("level", 3);
    }
};

class PreferencesInApplicationTest : public Testing::EngineTest {
protected:
    fs::path File() const { return dataFolder.Path() / "preferences.db"; }

    /// What another program would read in the file now.
    std::optional<int> StoredLevel() const {
        std::optional<int> level;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'level'", -1, &select, nullptr);
            if (select && sqlite3_step(select) == SQLITE_ROW) level = sqlite3_column_int(select, 0);
            sqlite3_finalize(select);
        }
        sqlite3_close_v2(db);
        return level;
    }
};

TEST_F(PreferencesInApplicationTest, CommitsAtTheEndOfAFrameAtMostOnceASecond) {
    Preferences& store = app->Service<Preferences>();
    store.SetInt("level", 1);
    EXPECT_EQ(StoredLevel(), std::nullopt);  // Setting touches no disk.
    Step();
    EXPECT_EQ(StoredLevel(), 1);

    store.SetInt("level", 2);
    Step(30);
    EXPECT_EQ(StoredLevel(), 1);
    Step(31);
    EXPECT_EQ(StoredLevel(), 2);

    // Pausing and quitting commit at once, after the handlers have had their say.
    SceneObject::Create().AddComponent<LevelOnPause>();
    Step();
    app->SetPaused(true);
    EXPECT_EQ(StoredLevel(), 3);
    app->SetPaused(false);
    store.SetInt("level", 4);
    Restart();
    EXPECT_EQ(app->Service<Preferences>().GetInt("level"), 4);
}

}  // namespace
}  // namespace Engine
