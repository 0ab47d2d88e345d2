#pragma once

#include <filesystem>
#include <string>

namespace Testing {

/// How a program run by `RunProgram` ended.
struct ProgramRun {
    int status = -1;  ///< The exit status; 128 + N for one ended by signal N, as the shell tells it.
    std::string out, err;
};

/// Runs a shell command line, with `input` on its standard input, and waits for it.
ProgramRun RunProgram(const std::string& commandLine, const std::string& input = {});
/// The folder of the programs that were built with the tests.
std::filesystem::path ProgramFolder();

}  // namespace Testing
