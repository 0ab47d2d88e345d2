#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/graphics_context.h"
#include "engine/platform/input_feed.h"

namespace Engine {

class Application;

/// The game's window on a desktop: resizable, with high-DPI pixels and an OpenGL ES 3.0 context that waits for the
/// display's refresh. Each frame it fills `Input` (the mouse is finger 0, the wheel a pinch, Escape the back key) and
/// feeds `TextEntry`. Minimised, the application is paused and the window sleeps until it is restored; closing it,
/// SIGINT and SIGTERM all take the application's quit path. Main thread only, one at a time. Provide it as the
/// application's `GraphicsContext` before anything draws; it has to outlive what drew with it.
class Window final : public GraphicsContext {
public:
    struct Options {
        std::string title = "Kelvane Academy";
        int width = 540, height = 960;  ///< In the desktop's units, which high-DPI screens have more pixels to.
    };

    /// Throws `NotSupportedError`, with one line that says why, when there is no display or no OpenGL ES 3.0.
    explicit Window(const Options& options);
    ~Window() override;

    std::uint32_t ScreenFramebuffer() const override { return 0; }
    Vector2 PixelSize() const override;

    /// Plays one frame: takes in what happened since the last, steps the application and shows the picture. While
    /// minimised it sleeps in here. False once the application has quit: the window was closed, a quit signal came or
    /// the application asked to.
    bool RunFrame(Application& app);
    /// Plays frames until the application has quit.
    void Run(Application& app);

    bool IsMinimised() const;
    /// What the window's events are turned into.
    InputFeed& Feed() { return feed; }
    /// For tests: the window's id in the X server, or 0 under another video system.
    std::uint64_t SystemId() const;

private:
    struct State;

    /// False when the application is to quit.
    bool TakeEvents(Application& app);
    /// Pauses until restored, sleeping. False when the application is to quit meanwhile.
    bool SleepWhileMinimised(Application& app);

    std::unique_ptr<State> state;
    InputFeed feed;
    std::optional<double> dpiSetting;
    std::chrono::steady_clock::time_point lastFrame;
};

}  // namespace Engine
