#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace Testing {

/// The checkout that the tests were built in.
std::filesystem::path ProjectFolder();
/// Where a test leaves a picture to look at: `build/pictures/` of the checkout, made when missing.
std::filesystem::path PictureFile(std::string_view name);

/// Every test fails on an error or exception that is logged and not claimed. This claims those logged so far that
/// contain `text`, and says how many there were: `EXPECT_EQ(TakeErrors("no such field"), 1)`.
int TakeErrors(std::string_view text = {});
/// The same for warnings, which need not be claimed.
int TakeWarnings(std::string_view text = {});

/// Matches a callable that throws `E` with `text` in its message: `EXPECT_THAT([&] { ... }, Fails<E>("text"))`.
template <class E = Engine::Error>
auto Fails(std::string text = {}) {
    return testing::ThrowsMessage<E>(testing::HasSubstr(std::move(text)));
}

/// A fresh folder, removed with all in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

/// A fresh application on virtual clocks, with a data folder of its own and the shipped content and samples. A layer's
/// fixture derives from this and registers its types in its constructor.
class EngineTest : public testing::Test {
protected:
    static constexpr double frameSeconds = 1.0 / 60;

    EngineTest();
    ~EngineTest() override;
    /// Ends the application while the members of a derived fixture, which its objects may point at, are still alive.
    void TearDown() override { app.reset(); }

    void Step(int frames = 1, double secondsEach = frameSeconds);
    void Wait(double seconds);
    /// Steps until the condition holds, for at most that much virtual time, and says whether it did.
    bool StepUntil(Engine::FunctionRef<bool()> condition, double seconds = 60);
    /// The same for what another thread does: it gives that thread up to ten real seconds.
    bool StepUntilReally(Engine::FunctionRef<bool()> condition);
    /// Quits, and starts again with the same data folder and clock.
    void Restart();

    /// Adds a content file, named with its extension, until the next restart.
    void AddFile(std::string_view fileName, std::string text);
    /// Loads one object, written as in a content file, into a scene of its own.
    Engine::SceneObject& Build(std::string yaml);

    TemporaryFolder dataFolder;
    std::shared_ptr<Engine::VirtualClock> clock = std::make_shared<Engine::VirtualClock>();
    std::unique_ptr<Engine::Application> app;

private:
    int builtScenes = 0;
};

}  // namespace Testing
