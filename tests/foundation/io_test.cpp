/*
 * Checks path values first and then the file and directory operations that take them. The path
 * tests cover normalising, splitting, comparing and naming, and need nothing on disk. The file
 * tests work in a temporary folder held by their fixture, and build their paths through In().
 * Expected failures are matched by error type, and where the wording matters also by message.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <future>
#include <set>

#include "foundation/io/files.h"
#include "support/engine_test.h"

namespace Kelvane::Io {
namespace {

using Path::EnginePath;
using Path::RelativePath;
using Path::ResourcesPath;
using ::Testing::Fails;

TEST(Paths, NormaliseSplitAndCombine) {
    EXPECT_EQ(RelativePath("a\\b\\c").PathString(), "a/b/c");
    const SystemPath root("/data/Data");
    // "." and the default relative path add nothing when appended, so no trailing slash appears
    // that would make the paths differ.
    EXPECT_EQ(root.Append(RelativePath(".")), root);
    EXPECT_EQ(root.Append(RelativePath()), root);
    EXPECT_EQ(RelativePath().Append(RelativePath("x/y")).PathString(), "x/y");
    EXPECT_EQ(root.AppendRelativePath("cache/ABC").PathString(), "/data/Data/cache/ABC");
    EXPECT_EQ(root.ToString(), "[Kelvane.Io.Path.SystemPath: /data/Data]");
    // The leading slash yields no segment, but a doubled slash inside yields an empty one.
    EXPECT_THAT(SystemPath("/a//b").Split(), testing::ElementsAre("a", "", "b"));
    EXPECT_THAT([] { SystemPath(""); }, Fails<ArgumentError>("Cannot specify empty strings when using path-type"));
    // The explicit length keeps the zero character in the string; without it the text would end
    // after "a" and be valid.
    EXPECT_THAT([] { RelativePath(std::string("a\0b", 3)); }, Fails<ArgumentError>("has invalid path-characters."));
    EXPECT_THROW(SystemPath("/data").GetDirectory(), ArgumentError);
}

TEST(Paths, FileNames) {
    const SystemPath folder("/a/b/");
    // After a trailing slash the file name is empty. Name and extension then return empty text,
    // while Hidden has nothing to judge and throws.
    EXPECT_EQ(folder.GetFilename(), "");
    EXPECT_EQ(folder.GetExtension(), "");
    EXPECT_THAT([&] { (void)folder.Hidden(); }, Fails<InvalidOperationError>("File name is empty"));
    EXPECT_EQ(SystemPath("/x/archive.tar.gz").GetExtension(), "gz");
    EXPECT_EQ(SystemPath("/x/archive.tar.gz").GetFilenameMinusExtension(), "archive.tar");
    // The extension is what follows the last dot, even when that dot is the first character.
    EXPECT_EQ(SystemPath("/x/.hidden").GetExtension(), "hidden");
    EXPECT_TRUE(SystemPath("/x/.hidden").Hidden());
}

TEST(Paths, EqualityIgnoresCaseAndRefusesOtherClasses) {
    EXPECT_EQ(SystemPath("/Data/File"), SystemPath("/data/file"));
    // Equal paths must hash alike, or hashed containers would miss a path spelt in another case.
    EXPECT_EQ(std::hash<SystemPath>()(SystemPath("/Data/File")), std::hash<SystemPath>()(SystemPath("/data/file")));
    // Comparing different path classes raises an error instead of returning false, so mixed
    // classes cannot pass unnoticed as merely unequal.
    EXPECT_THAT([] { (void)(SystemPath("/a") == RelativePath("/a")); },
                Fails<ArgumentError>("Cannot test whether paths are equal because they're of different types."));
    EXPECT_THAT([] { SystemPath("/a").CompareTo(RelativePath("a")); },
                Fails<ArgumentError>("Cannot compare path of type: Kelvane.Io.Path.SystemPath"));
    // By character codes "B" sorts before "a"; ignoring case puts "/a" first.
    EXPECT_LT(SystemPath("/a").CompareTo(SystemPath("/B")), 0);
}

TEST(Paths, TemporarySiblingsAreDistinctEvenFromManyThreads) {
    const SystemPath source("/data/cache/ABC");
    const std::string temporary = source.CreateTemporary().PathString();
    ASSERT_TRUE(temporary.starts_with("/data/cache/ABC."));
    // "/data/cache/ABC." has 16 characters, so the check from there on covers just the suffix.
    EXPECT_TRUE(std::all_of(temporary.begin() + 16, temporary.end(), [](char c) { return std::isdigit(c); }));

    std::vector<std::future<std::vector<std::string>>> workers;
    for (int worker = 0; worker < 8; ++worker) {
        // The async policy forces real threads; by default the work could be put off until get()
        // and run one after another. The captured source outlives the workers because get() waits
        // for each.
        workers.push_back(std::async(std::launch::async, [&] {
            std::vector<std::string> names;
            for (int index = 0; index < 200; ++index) names.push_back(source.CreateTemporary().PathString());
            return names;
        }));
    }
    std::set<std::string> all;
    for (auto& worker : workers) {
        for (auto& name : worker.get()) all.insert(name);
    }
    // 8 workers with 200 names each; a repeated name would make the set smaller.
    EXPECT_EQ(all.size(), 1600u);
}

TEST(Paths, ResourceNames) {
    using Manipulator = ResourcesPath::Manipulator;
    EXPECT_EQ(Manipulator::GetAsString(ResourcesPath("Assets/Resources/ui/panels/main.asset")), "ui/panels/main");
    EXPECT_EQ(Manipulator::GetAsString(ResourcesPath("Assets/Resources/logo.png")), "logo");
    // The last Resources folder counts, and both it and the extension are left out of the name.
    EXPECT_EQ(Manipulator::GetAsString(ResourcesPath("Resources/a/Resources/b.asset")), "b");
    EXPECT_THAT(
        [] { Manipulator::GetAsString(ResourcesPath("Assets/Art/x.png")); },
        Fails<InvalidOperationError>("Specified path does not contain a 'Resources' folder - Assets/Art/x.png"));
    EXPECT_EQ(ResourcesPath("Assets/Resources/a.png").GetDirectory().PathString(), "Assets/Resources");
    const EnginePath appended = ResourcesPath("Assets").Append(RelativePath("x"));
    EXPECT_EQ(appended.PathString(), "Assets/x");
}

// Each test gets its own fixture object and with it its own folder member, so the same file names
// can be used again.
class Files : public testing::Test {
protected:
    ::Testing::TemporaryFolder folder;
    SystemPath In(const std::string& name) const { return SystemPath(folder.Path() / name); }
};

TEST_F(Files, ReadAndWrite) {
    const SystemPath file = In("text.txt");
    File::WriteAllText(file, "first");
    File::AppendAllText(file, " second");
    EXPECT_EQ(File::ReadAllText(file), "first second");
    {
        auto stream = File::OpenWrite(file);
        *stream << "FIRST";
    }
    EXPECT_EQ(File::ReadAllText(file), "FIRST second") << "opening to write does not cut";

    const SystemPath marked = In("marked.txt");
    // The three leading bytes are the UTF-8 byte order mark, which is not part of the returned
    // text.
    File::WriteAllBytes(marked, std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 'h', 'i'});
    EXPECT_EQ(File::ReadAllText(marked), "hi");
    File::WriteAllBytes(marked, std::vector<std::uint8_t>{0xFF, 0xFE, 'h', 0, 0xE9, 0});
    EXPECT_EQ(File::ReadAllText(marked), "h\u00E9");

    // Deleting a file that does not exist is no error.
    File::Delete(In("missing"));
    EXPECT_FALSE(File::Exists(In("missing")));
}

TEST_F(Files, MissingFilesAreReportedAsSuch) {
    EXPECT_THROW(File::Copy(In("missing"), In("copy"), false), FileNotFoundException);
    EXPECT_THROW(File::GetAttributes(In("missing")), IoError) << "a handler of the wider error catches it";
    const SystemPath file = In("file");
    File::WriteAllText(file, "x");
    EXPECT_EQ(File::GetAttributes(file), FileAttributes::Normal);
    File::SetAttributes(file, FileAttributes::ReadOnly);
    EXPECT_TRUE(HasFlag(File::GetAttributes(file), FileAttributes::ReadOnly));
    File::SetAttributes(file, FileAttributes::Normal);
    // In("") names the temporary folder itself.
    EXPECT_TRUE(HasFlag(File::GetAttributes(In("")), FileAttributes::Directory));
}

TEST_F(Files, MoveRefusesAndReplaceKeepsABackup) {
    const SystemPath a = In("a"), b = In("b"), backup = In("b.old");
    File::WriteAllText(a, "new");
    File::WriteAllText(b, "old");
    // Move does not overwrite: the target exists, so it throws and both files stay as they were.
    EXPECT_THROW(File::Move(a, b), IoError);
    EXPECT_EQ(File::ReadAllText(b), "old");
    // The content of a takes the place of b, the former b goes to the backup, and a is gone. That
    // frees the name a for the move below.
    File::Replace(a, b, &backup);
    EXPECT_EQ(File::ReadAllText(b), "new");
    EXPECT_EQ(File::ReadAllText(backup), "old");
    EXPECT_FALSE(File::Exists(a));
    File::Move(b, a);
    EXPECT_EQ(File::ReadAllText(a), "new");
    // After the move b no longer exists, so there is no source to replace with.
    EXPECT_THROW(File::Replace(b, a), FileNotFoundException);
}

TEST_F(Files, Listings) {
    // Missing parents are created too, and a second call on an existing folder changes nothing.
    Directory::EnsureExists(In("sub/deeper"));
    Directory::EnsureExists(In("sub/deeper"));
    File::WriteAllText(In("top.json"), "{}");
    File::WriteAllText(In("sub/deeper/inner.json"), "{}");
    File::WriteAllText(In("sub/other.txt"), "");
    using Option = Directory::SearchOption;
    EXPECT_EQ(Directory::GetFiles(In(""), "*.json", Option::TopDirectoryOnly).size(), 1u);
    const auto all = Directory::GetFiles(In(""), "*.json", Option::AllDirectories);
    ASSERT_EQ(all.size(), 2u);
    // Only direct children are listed, so "deeper" is not counted.
    EXPECT_EQ(Directory::GetDirectories(In("")).size(), 1u);
    // A folder with content is deleted only when the recursive flag is passed.
    EXPECT_THROW(Directory::Delete(In("sub")), IoError);
    Directory::Delete(In("sub"), true);
    EXPECT_FALSE(Directory::Exists(In("sub")));
    // The cast makes a value that no enumerator has, to reach the branch for unknown options.
    EXPECT_THAT([] { Directory::ConvertSearchOption(static_cast<Option>(7)); },
                Fails<InvalidOperationError>("Unexpected search option"));
}

}  // namespace
}  // namespace Kelvane::Io
