/*
 * Runs the game's window on SDL: it turns SDL's events into input, paces the frames and shows
 * them. `State` owns the SDL objects and the `minimised` and `quit` flags, which its event
 * handlers set. `RunFrame` first takes the waiting events, then sleeps if the window is minimised,
 * then fills `Input` from the feed, steps the application and swaps the buffers. The quit flag or
 * a caught signal ends this at either of the first two steps and makes the application quit.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/errors.h"
#include "engine/platform/input.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/screen.h"
#include "engine/platform/text_entry.h"
#include "engine/scene/settings.h"

namespace Engine {

/// In a file of its own, which alone sees the X11 headers and their macros.
std::uint64_t X11WindowId(SDL_Window* window);

namespace {

// How long the sleep while minimised lasts between looks at the quit signals.
constexpr int minimisedWaitMilliseconds = 200;
// A frame at 60 a second, less a little so that a display that does wait is never made to miss its refresh.
constexpr auto shortestFrame = std::chrono::microseconds(16'000);

// Letters are mapped by their distance from "a", so `Key` has to list A to Z in a row: SDLK_c lies
// 2 after SDLK_a and gives the key 2 after `Key::A`. A key without a match gives nullopt, and
// `Handle` drops it.
std::optional<Key> KeyOf(SDL_Keycode code) {
    // SDL names a letter by its lower-case character.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return std::nullopt;
    }
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool minimised = false, quit = false;

    // Also runs when the `Window` constructor throws, since `state` is complete by then; hence the
    // null checks. The context goes before the window it was made for, and both before the video
    // system.
    ~State() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// From the window's units, top down, to pixels from the bottom left.
    Vector2 ToPixels(float x, float y) const {
        int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
        SDL_GetWindowSize(window, &width, &height);
        SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
        // A window of 540 x 960 units with 1080 x 1920 pixels has a scale of 2, so (100, 200)
        // becomes (200, 1920 - 400) = (200, 1520). A window without a size keeps the scale 1
        // instead of dividing by zero.
        const float scaleX = width > 0 ? float(pixelWidth) / float(width) : 1.f;
        const float scaleY = height > 0 ? float(pixelHeight) / float(height) : 1.f;
        return {x * scaleX, float(pixelHeight) - y * scaleY};
    }

    // `TakeEvents` and the sleep while minimised both send their events here, so a quit or a
    // restore works the same in either.
    void Handle(const SDL_Event& event, InputFeed& feed, TextEntry& keyboard) {
        switch (event.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT: HandleWindow(event.window, feed, keyboard); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches reach the game as fingers only, so the mouse that the system makes of them is dropped.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    feed.Press(InputFeed::mouse, ToPixels(float(event.button.x), float(event.button.y)));
                } else {
                    feed.Release(InputFeed::mouse, ToPixels(float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    feed.Move(InputFeed::mouse, ToPixels(float(event.motion.x), float(event.motion.y)));
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With a flipped wheel direction SDL reports the amounts with the opposite sign;
                // this turns them back.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                int x = 0, y = 0;
                // The place of the wheel's turn is taken from the mouse's last known position, in
                // window units.
                SDL_GetMouseState(&x, &y);
                feed.Wheel(ToPixels(float(x), float(y)), event.wheel.preciseY * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 0, height = 0;
                SDL_GL_GetDrawableSize(window, &width, &height);
                // SDL gives fingers as fractions of the window, top down, so they skip `ToPixels`.
                // At 1080 x 1920 pixels, (0.5, 0.25) becomes (540, 1440).
                const Vector2 at{event.tfinger.x * float(width), (1 - event.tfinger.y) * float(height)};
                if (event.type == SDL_FINGERDOWN) feed.Press(event.tfinger.fingerId, at);
                if (event.type == SDL_FINGERMOTION) feed.Move(event.tfinger.fingerId, at);
                if (event.type == SDL_FINGERUP) feed.Release(event.tfinger.fingerId, at);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const std::optional<Key> key = KeyOf(event.key.keysym.sym);
                // A held key sends SDL_KEYDOWN again and again; only the first counts as a press.
                if (!key || event.key.repeat) break;
                if (event.type == SDL_KEYDOWN) {
                    feed.PressKey(*key);
                } else {
                    feed.ReleaseKey(*key);
                }
                break;
            }
            // Typed characters come from here and not from the key events, since SDL has already
            // applied the keyboard layout and any input method.
            case SDL_TEXTINPUT: feed.Type(event.text.text); break;
            default: break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event, InputFeed& feed, TextEntry& keyboard) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE: quit = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                // The release of a finger or key that is down may never reach this window now, so
                // it is called off here instead of staying held.
                feed.CancelAll();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can also come back straight to maximised.
            case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                feed.CancelAll();
                keyboard.SetFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: keyboard.SetFocus(true); break;
            default: break;
        }
    }
};

// The order matters: hints come before SDL starts its video, since it reads the driver and signal
// hints while starting, and the GL attributes come before the window, whose pixel format they
// decide. Each failure throws `NotSupportedError`.
Window::Window(const Options& options) : state(std::make_unique<State>()) {
    // The program takes SIGINT and SIGTERM itself, so that they reach the quit path even while it sleeps.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Has X11 set up OpenGL ES through EGL rather than GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Left to itself, SDL would fall back on a video system that shows nothing.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // A variable that is set but empty counts as unset. A driver named in SDL_VIDEODRIVER passes
    // here without a display and is judged after SDL has started.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        throw NotSupportedError("Cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    // SDL tries the drivers in the order listed, so X11 is the fallback when Wayland cannot be
    // used.
    if (!set("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, set("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw NotSupportedError(fmt::format("Cannot open a window: no display ({})", SDL_GetError()));
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // Starting SDL succeeds with these, for instance when SDL_VIDEODRIVER names one, but nothing
    // would be seen.
    if (driver == "offscreen" || driver == "dummy") {
        throw NotSupportedError(fmt::format("Cannot open a window: no display (only SDL's {} video)", driver));
    }
    // Comes after the display checks, so a constructor that throws there has not touched the
    // signals yet.
    QuitSignals::Catch();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    state->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state->window) throw NotSupportedError(fmt::format("Cannot open a window: {}", SDL_GetError()));
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) throw NotSupportedError(fmt::format("No OpenGL ES 3.0 for the window: {}", SDL_GetError()));
    // Without vsync the frame loop would spin; an adaptive one is preferred where the driver has it.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // SDL sends SDL_TEXTINPUT only while text input is on.
    SDL_StartTextInput();
}

// Defined here because the `unique_ptr` can delete `State` only where that type is complete.
Window::~Window() = default;

Vector2 Window::PixelSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(state->window, &width, &height);
    return {float(width), float(height)};
}

bool Window::IsMinimised() const {
    return state->minimised;
}

std::uint64_t Window::SystemId() const {
    return X11WindowId(state->window);
}

// Empties the queue before it looks at the quit flag, so the events behind a quit are still
// handled.
bool Window::TakeEvents(Application& app) {
    TextEntry& keyboard = app.Service<TextEntry>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) state->Handle(event, feed, keyboard);
    return !state->quit && !QuitSignals::Received();
}

bool Window::SleepWhileMinimised(Application& app) {
    if (!state->minimised) return true;
    app.SetPaused(true);
    TextEntry& keyboard = app.Service<TextEntry>();
    while (state->minimised && !state->quit && !QuitSignals::Received()) {
        SDL_Event event;
        // A signal makes no SDL event, so the wait has to time out for the loop to look at
        // `QuitSignals` again.
        if (SDL_WaitEventTimeout(&event, minimisedWaitMilliseconds)) {
            state->Handle(event, feed, keyboard);
        }
    }
    // The loop ends on a restore or on a quit; on a quit the application stays paused.
    if (state->quit || QuitSignals::Received()) return false;
    app.SetPaused(false);
    return true;
}

bool Window::RunFrame(Application& app) {
    // The events go first, since they may be what minimises the window.
    if (!TakeEvents(app) || !SleepWhileMinimised(app)) {
        app.Quit();
        return false;
    }
    // Read on the first frame and then kept, so a later change of the setting has no effect. A
    // setting that fails to read is kept as 0 and logged just once.
    if (!dpiSetting) {
        try {
            dpiSetting = app.GetSettings().Number("dpi");
        } catch (const Error& error) {
            Log::Exception(error, "the dpi setting");
            dpiSetting = 0;
        }
    }
    // Asked anew each frame, since the window can be resized or moved to a screen with another
    // density.
    const Vector2 pixels = PixelSize();
    Input& input = app.Service<Input>();
    input.SetScreen(pixels, ScreenDensity(pixels, *dpiSetting));
    feed.SetScreenSize(pixels);
    // Has to come before `Step`, so that the application sees this frame's input and not the last
    // one's.
    feed.Fill(input, app.Time().RealTime(), &app.Service<TextEntry>());
    app.Step();
    // The application quits by itself when its run cannot go on.
    if (app.IsQuitting()) return false;
    SDL_GL_SwapWindow(state->window);
    // Where the display does not wait for its refresh (a virtual one, or a driver that ignores the request), the
    // frame waits by itself rather than drawing again and again.
    const auto now = std::chrono::steady_clock::now();
    if (now < lastFrame + shortestFrame) std::this_thread::sleep_until(lastFrame + shortestFrame);
    // If the last frame counts from 0 ms and this one is ready at 5, it waits until 16 and 16 is
    // kept; ready at 20, it does not wait and 20 is kept. A slow frame is thus not made up for by
    // a burst of short ones, and since `now` was taken before the sleep, oversleeping does not add
    // up.
    lastFrame = std::max(now, lastFrame + shortestFrame);
    return true;
}

void Window::Run(Application& app) {
    while (RunFrame(app)) {
    }
}

}  // namespace Engine
