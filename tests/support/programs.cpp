#include "support/programs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/engine_test.h"

namespace Testing {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& input) {
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "in") << input;
#if defined(__SANITIZE_ADDRESS__)
    // The program unloads the graphics driver before it ends, and what the driver keeps then shows as leaks of unknown
    // origin: the leak check belongs to the test programs, where the driver stays loaded.
    const std::string environment = "ASAN_OPTIONS=detect_leaks=0 ";
#else
    const std::string environment;
#endif
    const std::string line =
        fmt::format("( {}{} ) <'{}' >'{}' 2>'{}'", environment, commandLine, (folder.Path() / "in").string(),
                    (folder.Path() / "out").string(), (folder.Path() / "err").string());
    const int raw = std::system(line.c_str());
    ProgramRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(folder.Path() / "out");
    run.err = ReadFile(folder.Path() / "err");
    return run;
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace Testing
