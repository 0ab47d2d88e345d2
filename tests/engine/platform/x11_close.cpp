// Alone in its file, which alone sees the X11 headers and their macros.
#include <X11/Xlib.h>

#include <cstdint>

namespace Testing {

/// Asks the window to close, as a window manager does when its close button is pressed. False without a display.
bool AskWindowToClose(std::uint64_t window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return true;
}

}  // namespace Testing
