/*
 * Drives the file manager through real reads and writes in a temporary folder and checks both the
 * files and the outcomes reported. Reading and Writing build operations whose callbacks write a
 * labelled line to the journal. Work goes on outside the test's own thread, so a test starts it,
 * calls Settle to step frames until the manager holds nothing more, and then compares the journal.
 * The cancelling tests hold work open on purpose, one with a future and one with a named pipe, so
 * that the cancel surely comes before the end.
 */
#include "data/files/file_manager.h"

#include <sys/stat.h>

#include <fstream>
#include <future>

#include "data/data_test.h"

namespace Kelvane::Testing {
namespace {

namespace fs = std::filesystem;
using Io::FileManager;
using testing::ElementsAre;

/// Writes each outcome to the journal.
template <class T>
std::shared_ptr<DefaultAsynchronousOperationOf<T>> Reading(std::string label) {
    auto operation =
        std::make_shared<DefaultAsynchronousOperationOf<T>>([label](T) { TheJournal().Write(label + " complete"); });
    // The error must be an ExceptionError; one of another type is journalled as "failed oddly" and
    // so breaks the expected lines.
    operation->failedAction.Add([label](std::shared_ptr<IError> error) {
        TheJournal().Write(label + (dynamic_cast<ExceptionError*>(error.get()) ? " failed" : " failed oddly"));
    });
    operation->exceptionAction.Add([label](std::exception_ptr) { TheJournal().Write(label + " exception"); });
    operation->cancelAction.Add([label] { TheJournal().Write(label + " cancel"); });
    return operation;
}

std::shared_ptr<DefaultAsynchronousOperation> Writing(std::string label) {
    auto operation =
        std::make_shared<DefaultAsynchronousOperation>([label] { TheJournal().Write(label + " complete"); });
    operation->exceptionAction.Add([label](std::exception_ptr) { TheJournal().Write(label + " exception"); });
    operation->cancelAction.Add([label] { TheJournal().Write(label + " cancel"); });
    return operation;
}

struct Progress {
    static void Describe(TypeBuilder<Progress>& type) {
        type.Field("level", &Progress::level).Field("name", &Progress::name);
    }
    int level = 0;
    std::string name;
};

/// Its one value waits, while it is written, until the test lets it go.
struct Held {
    // The getter blocks until the gate opens, which holds a JSON write open in the middle of its
    // work. It must not run on the test's thread, since that thread opens the gate later. The null
    // setter leaves the value read-only.
    static void Describe(TypeBuilder<Held>& type) {
        type.Property(
            "value",
            [](const Held& held) {
                held.gate.wait();
                return 1;
            },
            nullptr);
    }
    // A shared future lets copies of Held wait on the same promise. It must come from a promise,
    // because waiting on an empty future is undefined.
    std::shared_future<void> gate;
};

class FileManagerTest : public DataTest {
protected:
    FileManagerTest() {
        files = &StartSceneWithAssets("start", "", [](SceneInitialiser& initialiser) {
                     initialiser.AcquireManager<FileManager>();
                 }).GetManager<FileManager>();
        Step(2);
        TheJournal().Take();
    }

    std::vector<std::string> Folder(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory iteration has no set order, so the names are sorted before tests compare them.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Steps frames until no operation is left under management. Callbacks capture locals by
    // reference in some tests, so those tests settle before the locals go out of scope.
    bool Settle() {
        return StepUntilReally([&] { return files->ManagedCount() == 0; });
    }

    ::Testing::TemporaryFolder folder;
    FileManager* files = nullptr;
};

TEST_F(FileManagerTest, WritesWholeFilesInPlaceAndReadsThem) {
    const fs::path target = folder.Path() / "made" / "for" / "it.bin";
    // The folders "made/for" do not exist yet, so the write has to create them. The length 11
    // counts five letters, the NUL and five more; without it the string would end at the NUL.
    files->WriteFile(Io::SystemPath(target), std::string("first\0bytes", 11), Writing("write"));
    ASSERT_TRUE(Settle());
    files->WriteFile(Io::SystemPath(target), "second", Writing("again"));
    ASSERT_TRUE(Settle());
    // The second text is shorter than the first, six bytes against eleven, so remains of the old
    // content would show here.
    EXPECT_EQ(Text(target), "second");
    EXPECT_THAT(Folder(target.parent_path()), ElementsAre("it.bin"));  // No temporary file is left.

    std::string read;
    auto reading = Reading<std::string>("read");
    reading->completionAction.Add([&](std::string bytes) { read = std::move(bytes); });
    files->ReadFile(Io::SystemPath(target), reading);
    files->ReadFile(Io::SystemPath(folder.Path() / "missing"), Reading<std::string>("missing"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(read, "second");
    // The two reads run together and may end in either order, so the lines are compared without
    // order. A missing file is reported as failed, not as an exception.
    EXPECT_THAT(TheJournal().Take(),
                testing::UnorderedElementsAre("write complete", "again complete", "read complete", "missing failed"));
}

TEST_F(FileManagerTest, WritesAndReadsJson) {
    const fs::path target = folder.Path() / "progress.json";
    // The test keeps no pointer to this operation, yet its outcome arrives frames later, so the
    // manager must itself hold on to what it needs.
    files->WriteJsonFile(Io::SystemPath(target), Progress{7, "Kit"}, *Writing("write"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Text(target), R"({"level":7,"name":"Kit"})");

    Progress read;
    auto reading = Reading<Progress>("read");
    reading->completionAction.Add([&](Progress value) { read = value; });
    files->ReadJsonFile<Progress>(Io::SystemPath(target), *reading);
    // Malformed JSON goes to exceptionAction, unlike a missing file, which goes to failedAction.
    std::ofstream(folder.Path() / "broken.json") << "{ not json";
    files->ReadJsonFile<Progress>(Io::SystemPath(folder.Path() / "broken.json"), *Reading<Progress>("broken"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(read.level, 7);
    EXPECT_EQ(read.name, "Kit");
    EXPECT_THAT(TheJournal().Take(),
                testing::UnorderedElementsAre("write complete", "read complete", "broken exception"));
}

TEST_F(FileManagerTest, ACancelledWriteLeavesTheTargetAsItWas) {
    const fs::path target = folder.Path() / "kept.json";
    std::ofstream(target) << "old";
    std::promise<void> release;
    const auto handle =
        files->WriteJsonFile(Io::SystemPath(target), Held{release.get_future().share()}, *Writing("write"));
    // The gate is still closed, so the write cannot have ended. The first cancel reports at once,
    // without a step; the second finds nothing to cancel and returns false.
    EXPECT_TRUE(handle->Cancel());
    EXPECT_FALSE(handle->Cancel());
    EXPECT_THAT(TheJournal().Take(), ElementsAre("write cancel"));
    // The gate must open before Settle, or a write blocked in the getter would never be handed
    // back.
    release.set_value();
    ASSERT_TRUE(Settle());  // Handed back, not left until the next scene.
    // Two more frames give a late completion the chance to show itself; a cancelled write must
    // report nothing further.
    Step(2);
    EXPECT_TRUE(TheJournal().Take().empty());
    EXPECT_EQ(Text(target), "old");
    EXPECT_THAT(Folder(folder.Path()), ElementsAre("kept.json"));

    const auto done = files->WriteFile(Io::SystemPath(target), "new", Writing("done"));
    ASSERT_TRUE(Settle());
    // Cancelling a finished write returns false and adds no line after "done complete".
    EXPECT_FALSE(done->Cancel());
    EXPECT_THAT(TheJournal().Take(), ElementsAre("done complete"));
}

TEST_F(FileManagerTest, ASceneChangeCancelsAReadThatIsNotPersistent) {
    const fs::path pipe = folder.Path() / "pipe";
    // Opening a named pipe for reading blocks until a writer opens it, so the read is certain to
    // be unfinished when the scene changes.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    files->ReadFile(Io::SystemPath(pipe), Reading<std::string>("read"));
    StartSceneWithAssets("next", "", [](SceneInitialiser& initialiser) { initialiser.AcquireManager<FileManager>(); });
    // Contains leaves room for other lines that the scene change may write.
    EXPECT_THAT(TheJournal().Take(), testing::Contains("read cancel"));
    // Opening the writing end releases the blocked reader. The pause and the steps around it let
    // the late result arrive, and it must stay out of the journal.
    std::ofstream(pipe) << "late";
    Step(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Step(3);
    EXPECT_TRUE(TheJournal().Take().empty());
}

}  // namespace
}  // namespace Kelvane::Testing
