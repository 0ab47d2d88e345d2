#include "engine/platform/window.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>

#include <SDL.h>

#include "engine/platform/input.h"
#include "support/engine_test.h"

namespace Testing {
bool AskWindowToClose(std::uint64_t window);
}

namespace {

using namespace Engine;

/// An X server of its own, without a screen, for as long as the test runs. Tests run side by side, so each picks a
/// display number at random and tries again with another when that one was taken.
class VirtualDisplay {
public:
    VirtualDisplay() {
        std::mt19937 pick(std::random_device{}());
        for (int attempt = 0; attempt < 20 && display.empty() && !missing; ++attempt) {
            Start(std::uniform_int_distribution(100, 30000)(pick));
        }
        if (display.empty()) return;
        const char* old = std::getenv("DISPLAY");
        if (old) previous = old;
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~VirtualDisplay() {
        if (previous) {
            setenv("DISPLAY", previous->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    explicit operator bool() const { return !display.empty(); }
    /// Xvfb is not installed.
    bool Missing() const { return missing; }

private:
    /// Starts a server on that display; it says its number once it is ready, or ends at once when the number is taken.
    void Start(int number) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        const std::string name = ":" + std::to_string(number);
        server = fork();
        if (server == 0) {
            // It ends with the test, even one that crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x1100x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string said;
        char buffer[16];
        for (ssize_t got; server > 0 && said.find('\n') == std::string::npos &&
                          (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeEnds[0]);
        int status = 0;
        if (server > 0 && said == std::to_string(number) + "\n" && waitpid(server, &status, WNOHANG) == 0) {
            display = name;
            return;
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, &status, 0);
            missing = WIFEXITED(status) && WEXITSTATUS(status) == 127;
        }
        server = -1;
    }

    pid_t server = -1;
    std::string display;
    std::optional<std::string> previous;
    bool missing = false;
};

class WindowTest : public Testing::EngineTest {
protected:
    /// Runs frames of the window, recording what the game saw in each, for as long as it keeps running.
    bool Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            clock->Advance(frameSeconds);
            if (!window->RunFrame(*app)) return false;
            const auto touches = app->Service<Input>().Touches();
            if (!touches.empty()) seen.emplace_back(touches.begin(), touches.end());
        }
        return true;
    }

    /// Runs xdotool on the window, with the window's id for `{}`, then lets the events arrive.
    void Xdo(std::string_view commands) {
        const std::string line =
            fmt::format("xdotool {} 2>&1", fmt::format(fmt::runtime(commands), window->SystemId()));
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::vector<std::vector<Touch>> Take() { return std::exchange(seen, {}); }

    VirtualDisplay display;  ///< First made, last gone: the window closes before its server does.
    std::shared_ptr<Window> window;
    std::vector<std::vector<Touch>> seen;
};

TEST_F(WindowTest, ClicksDragsWheelResizingAndClosingUnderARealServer) {
    if (display.Missing()) GTEST_SKIP() << "No Xvfb here";
    ASSERT_TRUE(display) << "No X server would start";
    window = std::make_shared<Window>(Window::Options{"Window test", 540, 960});
    app->Provide<GraphicsContext>(window);
    ASSERT_TRUE(Frames(5));
    EXPECT_EQ(window->PixelSize(), Vector2(540, 960));
    EXPECT_EQ(app->Service<Input>().ScreenSize(), Vector2(540, 960));

    Xdo("mousemove --window {} 100 200 click 1");
    ASSERT_TRUE(Frames(5));
    auto frames = Take();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
    EXPECT_EQ(frames[0][0].position, Vector2(100, 960 - 200));
    EXPECT_EQ(frames[1][0].phase, TouchPhase::Ended);

    Xdo("mousemove --window {} 100 300 mousedown 1");
    ASSERT_TRUE(Frames(2));
    Xdo("mousemove --window {} 150 350");
    ASSERT_TRUE(Frames(2));
    Xdo("mousemove --window {} 200 400 mouseup 1");
    ASSERT_TRUE(Frames(3));
    frames = Take();
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames.front()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](auto& f) { return f[0].phase == TouchPhase::Moved; }));
    EXPECT_EQ(frames.back()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(frames.back()[0].position, Vector2(200, 960 - 400));
    for (const auto& frame : frames) EXPECT_EQ(frame.size(), 1u);

    Xdo("mousemove --window {} 270 480 click 4");
    ASSERT_TRUE(Frames(30));
    frames = Take();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front().size(), 2u);
    EXPECT_EQ(frames.front()[0].phase, TouchPhase::Began);
    EXPECT_EQ(frames.back()[0].phase, TouchPhase::Ended);
    const auto spread = [](const std::vector<Touch>& f) { return glm::distance(f[0].position, f[1].position); };
    EXPECT_NEAR(spread(frames.back()) / spread(frames.front()), InputFeed::wheelFactor, 1e-3f);

    // Letters arrive by the key, whatever they type; no touch comes with them.
    Xdo("mousemove --window {} 270 480 keydown s keydown d");
    ASSERT_TRUE(Frames(3));
    EXPECT_TRUE(app->Service<Input>().KeyHeld(Key::S));
    EXPECT_TRUE(app->Service<Input>().KeyHeld(Key::D));
    Xdo("keyup s keyup d");
    ASSERT_TRUE(Frames(3));
    EXPECT_FALSE(app->Service<Input>().KeyHeld(Key::S));
    EXPECT_FALSE(app->Service<Input>().KeyHeld(Key::D));
    EXPECT_TRUE(Take().empty());

    Xdo("windowsize {} 600 700");
    ASSERT_TRUE(Frames(5));
    EXPECT_EQ(app->Service<Input>().ScreenSize(), Vector2(600, 700));
    Take();

    // xdotool can only destroy a window, so the test asks it to close as a window manager would.
    ASSERT_TRUE(Testing::AskWindowToClose(window->SystemId()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Frames(10));
    EXPECT_TRUE(app->IsQuitting());
}

TEST_F(WindowTest, MinimisedItSleepsPausedAndATerminationSignalQuits) {
    if (display.Missing()) GTEST_SKIP() << "No Xvfb here";
    ASSERT_TRUE(display) << "No X server would start";
    window = std::make_shared<Window>(Window::Options{"Window test", 540, 960});
    app->Provide<GraphicsContext>(window);
    ASSERT_TRUE(Frames(2));
    int suspended = 0;
    const Connection counting = app->Suspended.Add([&] { ++suspended; });

    const auto windowEvent = [this](SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    std::thread restorer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        windowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool running = Frames(1);
    restorer.join();
    EXPECT_TRUE(running);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(suspended, 1);
    EXPECT_FALSE(app->IsPaused());

    std::raise(SIGTERM);
    EXPECT_FALSE(Frames(1));
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(suspended, 2);
}

}  // namespace
