#include <gmock/gmock.h>

#include <fstream>

#include "support/engine_test.h"
#include "support/programs.h"

namespace {

// The game's progress is one player's: a second copy of the game on the same folder is refused, in one line.
TEST(DataFolderTest, ASecondCopyOnTheSameFolderIsRefused) {
    const Testing::TemporaryFolder content, data;
    std::ofstream(content.Path() / "settings.yaml") << "dpi: 0\nstartScene: stage\n";
    std::ofstream(content.Path() / "stage.yaml") << "name: Stage\n";
    const std::string playtest =
        fmt::format("{} --content {} --data-dir {}", (Testing::ProgramFolder() / "playtest").string(),
                    content.Path().string(), data.Path().string());
    const Testing::ProgramRun run = Testing::RunProgram(
        fmt::format("echo 'wait 2 real' | {0} - >/dev/null 2>&1 & first=$!; sleep 1; echo state | {0} -; status=$?; "
                    "wait $first; exit $status",
                    playtest));
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, testing::HasSubstr("Another copy of the game is already running with the data folder"));
    EXPECT_EQ(run.out, "");
}

}  // namespace
