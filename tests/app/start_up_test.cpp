/*
 * Starts the real programs on content or data folders that were broken on purpose, and checks that
 * they end with the reason. The shipped content is copied for each kind of damage and one piece is
 * cut out of the copy, so the project's own files stay as they are. `playtest` covers the causes
 * one by one, and `academy` repeats one of them with a window.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "support/engine_test.h"
#include "support/programs.h"

namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;

/// The shipped content, copied to be changed.
fs::path CopyContent(const Testing::TemporaryFolder& folder) {
    // The copy has a fixed name, so each copy needs a temporary folder of its own.
    const fs::path content = folder.Path() / "content";
    fs::copy(Testing::ProjectFolder() / "content", content, fs::copy_options::recursive);
    return content;
}

void Rewrite(const fs::path& file, const std::string& pattern, const std::string& replacement) {
    std::ifstream in(file);
    // The whole file is read before it is opened for writing, which empties it. A pattern that
    // matches nothing writes the text back unchanged.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(file) << std::regex_replace(text, std::regex(pattern), replacement);
}

// A start-up that cannot go on ends the run with the reason, at once, rather than leave the game waiting for a
// start that never comes.
TEST(StartUpTest, AStartThatCannotGoOnSaysWhyAndEnds) {
    const Testing::TemporaryFolder folder;
    const fs::path blocked = folder.Path() / "blocked";
    fs::create_directories(blocked);
    // A plain file sits where the game wants a folder, so making folders below it fails with "Not
    // a directory".
    std::ofstream(blocked / "Data") << "a file where the game keeps a folder";
    const fs::path noGlobals = CopyContent(folder);
    // Cuts the `globals` line together with the lines after it that are indented by four spaces or
    // more, which are its nested values.
    Rewrite(noGlobals / "idle" / "economy.yaml", "  globals: [^\\n]*\\n(    [^\\n]*\\n)*", "");
    const Testing::TemporaryFolder other, another;
    const fs::path noLevels = CopyContent(other), emptyLevels = CopyContent(another);
    Rewrite(noLevels / "idle" / "economy.yaml", "  levels: [^\\n]*\\n", "");
    // Only the header is left, so the sheet exists but has no rows. This differs from the case
    // above, where the economy no longer names any levels.
    std::ofstream(emptyLevels / "idle" / "sheets" / "levels.csv") << "xp,reward\n";

    const struct {
        std::string options;
        int status;
        std::string says;
    } cases[] = {
        {"--data-dir " + blocked.string(), 1,
         "Cannot make the folder " + (blocked / "Data").string() + ": Not a directory"},
        {"--experiment nonsense", 2, "--experiment: there is no experiment \"nonsense\"; there are \"Control 1\""},
        {"--content " + noGlobals.string(), 1, "There must be exactly 1: MetaDataStorageIdleGlobals"},
        {"--content " + noLevels.string(), 1, "no MetaDataStorageIdleLevelUp rows"},
        {"--content " + emptyLevels.string(), 1, "levels.csv:1: expected a row after the header"},
    };
    for (const auto& [options, status, says] : cases) {
        SCOPED_TRACE(options);
        // The commands would print a state if the game got as far as running, so the empty output
        // below proves that it never did.
        const Testing::ProgramRun run = Testing::RunProgram(
            fmt::format("{} --epoch 1800000000 {} -", (Testing::ProgramFolder() / "playtest").string(), options),
            "ready\nstate\n");
        EXPECT_EQ(run.status, status);
        EXPECT_THAT(run.err, HasSubstr(says));
        // Other lines may come first, but the reason has to be the last line. The second form is
        // for the unknown experiment, which is refused as an option and so ends with status 2.
        EXPECT_THAT(run.err, testing::MatchesRegex("(.*\n)?playtest: The scene game cannot start: [^\n]+\n|"
                                                   "(.*\n)?playtest: --experiment: [^\n]+\n"));
        EXPECT_EQ(run.out, "");
    }
}

// The window ends too, with the same line.
TEST(StartUpTest, TheWindowEndsWithTheReason) {
    const Testing::TemporaryFolder folder;
    std::ofstream(folder.Path() / "Data") << "a file where the game keeps a folder";
    // `xvfb-run` supplies a virtual display, so the failure is not the missing window. If the
    // program hung, `timeout` would end it with a status other than 1.
    const Testing::ProgramRun run =
        Testing::RunProgram(fmt::format("timeout 120 xvfb-run -a -s '-screen 0 600x1000x24' {} --data-dir {}",
                                        (Testing::ProgramFolder() / "academy").string(), folder.Path().string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, testing::MatchesRegex("(.*\n)?academy: The scene game cannot start: Cannot make the folder "
                                               "[^\n]*Data: Not a directory\n"));
}

}  // namespace
