/*
 * Runs the built `academy` program as a separate process and checks only what a caller sees: exit
 * status, output and error text. Status 2 stands for a command line it refuses, 1 for a start that
 * fails later, and 0 for success.
 */
#include <gmock/gmock.h>

#include "support/programs.h"

namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using Testing::ProgramFolder;
using Testing::RunProgram;

std::string Academy(const std::string& arguments) {
    return (ProgramFolder() / "academy").string() + " " + arguments;
}

TEST(AcademyTest, ABadOptionGetsOneLineAndStatusTwo) {
    // Settings are checked against the content's defaults before the window is looked for.
    for (const char* arguments :
         {"--size 5x", "--size 0x100", "--bogus", "--setting novalue", "--setting =1", "--data-dir", "a b",
          "--setting frob=1", "--setting dpi=abc", "--setting showDebugAdverts=sometimes"}) {
        SCOPED_TRACE(arguments);
        // The arguments are pasted into one command line, so "a b" arrives as two separate words.
        const Testing::ProgramRun run = RunProgram(Academy(arguments));
        EXPECT_EQ(run.status, 2);
        // The pattern has to match the whole error text, so a second line, such as a usage hint,
        // would fail here.
        EXPECT_THAT(run.err, MatchesRegex("academy: [^\n]+\n"));
        EXPECT_EQ(run.out, "");
    }
}

TEST(AcademyTest, HelpAndVersion) {
    const Testing::ProgramRun version = RunProgram(Academy("--version"));
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, MatchesRegex("academy [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    const Testing::ProgramRun help = RunProgram(Academy("--help"));
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--data-dir", "--size", "--experiment", "--setting", "--content", "LINK"}) {
        EXPECT_THAT(help.out, HasSubstr(option));
    }
}

TEST(AcademyTest, WithoutADisplayItSaysSoInOneLine) {
    // Every option is understood before the window is looked for; a setting takes one value, and the link follows.
    const Testing::ProgramRun run =
        RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " +
                   Academy("--size 300x500 --setting dpi=1 --setting productName=b qz://open"));
    // Status 1 and not 2 shows that the options and the link were accepted and that only the
    // missing display stopped the run.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, MatchesRegex("academy: Cannot open a window: no display[^\n]*\n"));
}

}  // namespace
