/*
 * Installs the build into a temporary folder, then runs the installed programs from there, with
 * the root folder as the working directory for the scene run.
 */
#include <gmock/gmock.h>

#include "support/engine_test.h"
#include "support/programs.h"

namespace {

// An installed copy finds its content and samples from wherever it is started.
TEST(InstallTest, AnInstalledCopyRunsFromAnywhere) {
    const Testing::TemporaryFolder prefix, data;
    // The programs lie one level below the build folder that `cmake --install` needs.
    const std::filesystem::path build = Testing::ProgramFolder().parent_path();
    const Testing::ProgramRun install =
        Testing::RunProgram(fmt::format("cmake --install {} --prefix {}", build.string(), prefix.Path().string()));
    ASSERT_EQ(install.status, 0) << install.err;

    const Testing::ProgramRun run =
        Testing::RunProgram(fmt::format("cd / && {} --data-dir {} --epoch 1800000000 --scene canvas -",
                                        (prefix.Path() / "bin" / "playtest").string(), data.Path().string()),
                            "state\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The state opens with the epoch given above, so the scene ran and answered.
    EXPECT_THAT(run.out, testing::StartsWith("{\"time\":1800000000.0,"));
    EXPECT_EQ(Testing::RunProgram((prefix.Path() / "bin" / "academy").string() + " --version").status, 0);
}

}  // namespace
