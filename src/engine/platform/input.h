#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/core/maths.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Cancelled)

/// How a touch was made: a finger on the screen, a pointer such as the mouse, or a stylus.
enum class TouchType { Direct, Indirect, Stylus };
BOOST_DESCRIBE_ENUM(TouchType, Direct, Indirect, Stylus)

/// One finger during one frame. Positions are screen pixels from the bottom left.
struct Touch {
    int fingerId = 0;  ///< Small and reused: the lowest free number when the finger went down. The mouse is 0.
    Vector2 position;
    Vector2 deltaPosition;  ///< Since the last frame.
    TouchPhase phase = TouchPhase::Began;
    double startTime = 0;  ///< Real time when it began.
    // What a touch screen could tell besides; the desktop's pointer presses fully, at a point, straight down.
    float pressure = 1;
    float maximumPossiblePressure = 1;
    float radius = 0;
    float radiusVariance = 0;
    float altitudeAngle = 1.5707964f;
    float azimuthAngle = 0;
    int tapCount = 1;
    TouchType type = TouchType::Direct;
    /// One of the two fingers that the wheel's zoom is played with. They stand for no place the user pointed at, so
    /// the interface does not feel them.
    bool fromWheel = false;
};

/// The keys that the game hears: those that edit text or move a selection, and the letters `A` to `Z` in a row, which
/// name the key whatever the layout types.
enum class Key {
    Back,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Shift,
    Control,
    Space,
    Tab,
    Delete,
    Home,
    End,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};
BOOST_DESCRIBE_ENUM(Key, Back, Enter, Backspace, Left, Right, Up, Down, Shift, Control, Space, Tab, Delete, Home, End,
                    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z)

static_assert(static_cast<int>(Key::Z) < 64, "Every key needs a bit of Input's masks");

/// The state of the fingers and keys for the present frame, filled in at the start of each frame by the window or by
/// whoever drives the application (tests, the playtest tool). Reach it as `App().Service<Input>()`.
class Input {
public:
    /// Every finger that is down, or was lifted or cancelled this frame, in the order they went down. A finger has its
    /// own frame for `Began` and for `Ended` or `Cancelled`, however quick the press.
    std::span<const Touch> Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    /// Where the latest finger to go down was last seen, in screen pixels; it stays there after the finger lifts,
    /// and is (0, 0) until the first touch.
    Vector2 LastPointerPosition() const { return lastPointer; }

    bool KeyHeld(Key key) const { return held & Bit(key); }
    bool KeyPressed(Key key) const { return pressed & Bit(key); }
    bool KeyReleased(Key key) const { return released & Bit(key); }
    /// Text typed this frame, UTF-8.
    const std::string& TypedText() const { return typed; }

    /// The wheel over something that scrolls, this frame: where it points, and how far the content under it is to
    /// move, in pixels before the list's own sensitivity (a turn away from the user moves it down). Zero when the wheel
    /// did not turn there; over the world it pinches instead.
    Vector2 ScrollPosition() const { return scrollPosition; }
    Vector2 ScrollDelta() const { return scrollDelta; }

    /// Pixels of the screen, and its density in dots per inch.
    Vector2 ScreenSize() const { return screenSize; }
    float Dpi() const { return dpi; }

    /// For the window and the drivers of a test: the next frame's state.
    void SetTouches(std::vector<Touch> value) {
        touches = std::move(value);
        if (!touches.empty()) lastPointer = touches.back().position;
    }
    void SetKeys(std::uint64_t heldNow) {
        pressed = heldNow & ~held;
        released = held & ~heldNow;
        held = heldNow;
    }
    void SetTypedText(std::string text) { typed = std::move(text); }
    void SetScroll(Vector2 position, Vector2 delta) {
        scrollPosition = position;
        scrollDelta = delta;
    }
    void SetScreen(Vector2 size, float dotsPerInch) {
        screenSize = size;
        dpi = dotsPerInch;
    }
    static constexpr std::uint64_t Bit(Key key) { return std::uint64_t{1} << static_cast<int>(key); }

private:
    std::vector<Touch> touches;
    std::uint64_t held = 0, pressed = 0, released = 0;
    std::string typed;
    Vector2 scrollPosition, scrollDelta;
    Vector2 lastPointer{0};
    Vector2 screenSize{540, 960};
    float dpi = 160;
};

}  // namespace Engine
