/*
 * Runs an application frame by frame on a virtual clock and fails a test on logged errors that it
 * did not claim. The fixture installs a recording log before it starts the application, and the
 * free functions reach that log through one shared pointer to remove the lines a test expects.
 * Errors left when the fixture is destroyed become test failures. Scenes come in as YAML text,
 * added to the resources under generated names.
 */
#include "support/engine_test.h"

#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/register_types.h"

namespace Testing {

namespace {

struct Line {
    Engine::LogType type;
    std::string text;
};

/// Keeps what is logged during a test, so that errors nobody expected fail it.
class RecordingLog final : public Engine::ILogHandler {
public:
    void LogMessage(Engine::LogType type, std::string_view tag, std::string_view message) override {
        const std::lock_guard lock(mutex);
        lines.push_back({type, tag.empty() ? std::string(message) : fmt::format("{}: {}", tag, message)});
        if (type != Engine::LogType::Log)
            fmt::print(stderr, "[log] {}: {}\n", Engine::EnumName(type), lines.back().text);
    }
    void LogException(const std::exception& exception, std::string_view context) override {
        const std::lock_guard lock(mutex);
        lines.push_back({Engine::LogType::Exception, fmt::format("{}: {}", context, exception.what())});
        fmt::print(stderr, "[log] Exception: {}\n", lines.back().text);
    }

    int Take(std::string_view text, bool errors) {
        const std::lock_guard lock(mutex);
        const auto before = lines.size();
        // Matched lines are removed, so none is counted twice, and the drop in size is the count.
        // Every type but Warning and Log is an error here, exceptions included.
        std::erase_if(lines, [&](const Line& line) {
            const bool isError = line.type != Engine::LogType::Warning && line.type != Engine::LogType::Log;
            const bool wanted = errors ? isError : line.type == Engine::LogType::Warning;
            return wanted && line.text.find(text) != std::string::npos;
        });
        return static_cast<int>(before - lines.size());
    }

    std::vector<std::string> Errors() {
        const std::lock_guard lock(mutex);
        std::vector<std::string> errors;
        for (const Line& line : lines) {
            if (line.type != Engine::LogType::Warning && line.type != Engine::LogType::Log) errors.push_back(line.text);
        }
        return errors;
    }

private:
    std::mutex mutex;
    std::vector<Line> lines;
};

std::shared_ptr<RecordingLog>& CurrentLog() {
    static std::shared_ptr<RecordingLog> log;
    return log;
}

}  // namespace

std::filesystem::path ProjectFolder() {
    return KELVANE_PROJECT_FOLDER;
}

std::filesystem::path PictureFile(std::string_view name) {
    const std::filesystem::path folder = ProjectFolder() / "build" / "pictures";
    std::filesystem::create_directories(folder);
    return folder / name;
}

int TakeErrors(std::string_view text) {
    return CurrentLog() ? CurrentLog()->Take(text, true) : 0;
}

int TakeWarnings(std::string_view text) {
    return CurrentLog() ? CurrentLog()->Take(text, false) : 0;
}

TemporaryFolder::TemporaryFolder() {
    std::random_device device;
    path = std::filesystem::temp_directory_path() / fmt::format("kelvane-test-{:08x}{:08x}", device(), device());
    std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

EngineTest::EngineTest() {
    Engine::RegisterTypes();
    CurrentLog() = std::make_shared<RecordingLog>();
    Engine::Log::SetHandler(CurrentLog());
    Restart();
}

EngineTest::~EngineTest() {
    // The application ends first, so errors logged during its shutdown are still collected below.
    app.reset();
    for (const std::string& error : CurrentLog()->Errors()) ADD_FAILURE() << "Unexpected error logged: " << error;
    Engine::Log::SetHandler(nullptr);
    CurrentLog() = nullptr;
}

void EngineTest::Step(int frames, double secondsEach) {
    for (int frame = 0; frame < frames; ++frame) {
        clock->Advance(secondsEach);
        app->Step();
    }
}

void EngineTest::Wait(double seconds) {
    // Rounds up to whole frames: 0.5 s gives 30, and 0.51 s gives 30.6, so 31. The small
    // subtraction stops a quotient that rounding left just above a whole number from costing an
    // extra frame.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
    Step(frames);
}

bool EngineTest::StepUntil(Engine::FunctionRef<bool()> condition, double seconds) {
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame.
    for (double waited = 0; waited <= seconds; waited += frameSeconds) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

bool EngineTest::StepUntilReally(Engine::FunctionRef<bool()> condition) {
    // Real time sets the limit here, while each pass still advances the virtual clock by one
    // frame. The sleep leaves the other thread time to work.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

void EngineTest::Restart() {
    // The old application must end before a new one uses the same data folder. The clock object is
    // kept, so virtual time runs on.
    app.reset();
    Engine::Application::Options options;
    options.contentFolders = {ProjectFolder() / "content", ProjectFolder() / "samples"};
    options.dataFolder = dataFolder.Path();
    options.clock = clock;
    options.seed = 1;
    app = std::make_unique<Engine::Application>(std::move(options));
    // The log stays with the test, whatever the application does with it.
    Engine::Log::SetHandler(CurrentLog());
}

void EngineTest::AddFile(std::string_view fileName, std::string text) {
    app->GetResources().AddFile(fileName, std::move(text));
}

Engine::SceneObject& EngineTest::Build(std::string yaml) {
    // A restart does not reset the counter, so names stay distinct within a test: test_build_1,
    // then test_build_2.
    const std::string name = fmt::format("test_build_{}", ++builtScenes);
    AddFile(name + ".yaml", std::move(yaml));
    Engine::Scene* scene = app->GetScenes().Load(name);
    if (!scene || scene->Roots().empty()) throw Engine::InvalidOperationError("Nothing was built from " + name);
    return *scene->Roots().front();
}

}  // namespace Testing
