#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/input.h"

namespace Engine {

class TextEntry;

/// Turns what a window or a script reports as it happens, pointers and keys, into the `Input` of each frame. However
/// quickly a press comes and goes, its touch has a frame of its own for `Began` and then one for `Ended` or
/// `Cancelled`, and a key is held for at least one frame. Positions are screen pixels from the bottom left.
///
/// A pinch is played as two made-up fingers on a horizontal line, moving apart (a factor above 1) or together, always
/// symmetric about a fixed centre, so that it does not pan. A pinch that would not fit on the screen is played as
/// several strokes, lifting the fingers in between, as a person would. A wheel's fingers are marked `Touch::fromWheel`
/// and stay down for at least `wheelHoldSeconds`, longer than a tap lasts, so that a notch, quick and barely moving,
/// is never taken for one.
class InputFeed {
public:
    /// Any number names a pointer, such as the system's finger id; this one is the mouse.
    static constexpr std::int64_t mouse = -1;
    /// How long one wheel notch takes to play, and how much it zooms.
    static constexpr float wheelSeconds = 0.15f;
    static constexpr float wheelFactor = 1.15f;
    /// How long a wheel's fingers stay down at least, from the latest notch.
    static constexpr float wheelHoldSeconds = 0.4f;
    /// How far one notch scrolls a list, a line of text, before the list's own `scrollSensitivity`.
    static constexpr float wheelPixels = 20;

    void Press(std::int64_t pointer, Vector2 position);
    /// Ignored for a pointer that is not down.
    void Move(std::int64_t pointer, Vector2 position);
    void Release(std::int64_t pointer, Vector2 position);
    /// Ends every touch as cancelled and lets go of every key: the window lost the focus.
    void CancelAll();

    /// Zooms by `factor` about `centre` within `seconds`. While one plays, another with the same centre carries it on
    /// from where it is, as wheel notches do. Throws `OutOfRangeError` unless the factor is positive.
    void Pinch(Vector2 centre, float factor, float seconds) { Pinch(centre, factor, seconds, false); }
    /// Notches of the wheel (positive away from the user) with the pointer there: a scroll where `scrollsAt` says so,
    /// otherwise a pinch about the pointer that zooms in for positive notches.
    void Wheel(Vector2 pointer, float notches);
    /// Whether the wheel at that point of the screen is a scroll, for whatever lies there, rather than a zoom; it never
    /// is when unset.
    std::function<bool(Vector2)> scrollsAt;

    void PressKey(Key key);
    void ReleaseKey(Key key);
    void Type(std::string_view utf8);

    /// The screen that pinches have to fit on, in pixels.
    void SetScreenSize(Vector2 size) { screenSize = size; }

    /// Writes the next frame into `input`: touches, keys and typed text. `realTime` is in seconds, as
    /// `Touch::startTime`. While `keyboard` has a session open, text and keys go to it and the frame shows none.
    void Fill(Input& input, double realTime, TextEntry* keyboard = nullptr);

    /// No finger is down, no key held, and nothing waits to be shown.
    bool IsIdle() const;

private:
    enum class Lift { None, Ended, Cancelled };
    struct Finger {
        std::int64_t pointer;
        int fingerId;
        Vector2 position, shown;
        double startTime = -1;  ///< Below 0 until its `Began` frame.
        Lift lift = Lift::None;
        bool gone = false;  ///< Its last frame has been shown.
        bool fromWheel = false;
    };
    struct Stroke {
        Vector2 centre;
        float fromDistance, toDistance, seconds;
        bool wheel = false;
        double startTime = -1;  ///< Below 0 until it starts.
    };
    /// Keys and text wait for the frame, which knows whether a text entry takes them.
    struct KeyEvent {
        enum { Press, Release, Text } kind;
        Key key = Key::Back;
        std::string text;
    };

    static constexpr std::int64_t pinchFirst = -2, pinchSecond = -3;

    /// A pointer that is down and not yet released.
    Finger* Find(std::int64_t pointer);
    float Widest(Vector2 centre) const;
    int FreeFingerId() const;
    void PlayPinch(double realTime);
    void Pinch(Vector2 centre, float factor, float seconds, bool wheel);
    void QueueStrokes(Vector2 centre, float startDistance, float factor, float seconds, bool wheel);

    std::vector<Finger> fingers;
    std::deque<Stroke> strokes;
    std::vector<KeyEvent> keyEvents;
    Vector2 scrollPosition, scrollDelta;
    std::uint64_t keysDown = 0;
    bool control = false;
    Vector2 screenSize{540, 960};
};

}  // namespace Engine
