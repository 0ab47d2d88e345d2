#include "engine/platform/input_feed.h"

#include "engine/core/errors.h"
#include "engine/platform/text_entry.h"

namespace Engine {

namespace {

// Pinching fingers stay this far from the edges and from each other. At 200 dots per inch the closest is a quarter
// inch.
constexpr float edgeMargin = 24, closestFingers = 48;
// A pinch starts this far apart, as a share of the screen's width, when the screen allows.
constexpr float usualSpread = 0.4f;

float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

InputFeed::Finger* InputFeed::Find(std::int64_t pointer) {
    auto found = std::find_if(fingers.begin(), fingers.end(),
                              [&](const Finger& f) { return f.pointer == pointer && f.lift == Lift::None; });
    return found == fingers.end() ? nullptr : &*found;
}

float InputFeed::Widest(Vector2 centre) const {
    return std::max(2 * std::min(centre.x, screenSize.x - centre.x) - 2 * edgeMargin, 2 * closestFingers);
}

int InputFeed::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (std::none_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.fingerId == id; })) return id;
    }
}

void InputFeed::Press(std::int64_t pointer, Vector2 position) {
    // A pointer that goes down again before its last touch was seen to end starts a touch of its own.
    if (Find(pointer)) return;
    fingers.push_back({pointer, FreeFingerId(), position, position});
}

void InputFeed::Move(std::int64_t pointer, Vector2 position) {
    if (Finger* finger = Find(pointer)) finger->position = position;
}

void InputFeed::Release(std::int64_t pointer, Vector2 position) {
    Finger* finger = Find(pointer);
    if (!finger) return;
    finger->position = position;
    finger->lift = Lift::Ended;
}

void InputFeed::CancelAll() {
    for (Finger& finger : fingers) {
        if (finger.lift == Lift::None) finger.lift = Lift::Cancelled;
    }
    strokes.clear();
    for (const Enumerator& key : Enumerators<Key>()) {
        keyEvents.push_back({KeyEvent::Release, static_cast<Key>(key.value), {}});
    }
}

void InputFeed::Pinch(Vector2 centre, float factor, float seconds, bool wheel) {
    if (!(factor > 0) || !std::isfinite(factor)) throw OutOfRangeError(fmt::format("A pinch factor of {}", factor));
    if (factor == 1) return;
    // Carry on the stroke that is playing, about its own centre, as far as the screen allows.
    Finger* first = Find(pinchFirst);
    Finger* second = Find(pinchSecond);
    if (strokes.size() == 1 && first && second) {
        Stroke& playing = strokes.front();
        const float from = glm::distance(first->position, second->position);
        const float wanted = playing.toDistance * factor;
        const float reached = Clamp(wanted, closestFingers, Widest(playing.centre));
        // The rest, past what fits, is a stroke of its own.
        const float share = reached == wanted ? 1 : Clamp01(std::log(reached / from) / std::log(wanted / from));
        playing = {playing.centre, from, reached, seconds * share, wheel};
        if (reached != wanted) QueueStrokes(playing.centre, 0, wanted / reached, seconds * (1 - share), wheel);
        return;
    }
    QueueStrokes(centre, 0, factor, seconds, wheel);
}

void InputFeed::Wheel(Vector2 pointer, float notches) {
    if (notches == 0) return;
    if (scrollsAt && scrollsAt(pointer)) {
        scrollPosition = pointer;
        scrollDelta.y -= notches * wheelPixels;
        return;
    }
    Pinch(pointer, std::pow(wheelFactor, notches), wheelSeconds * std::abs(notches), true);
}

void InputFeed::QueueStrokes(Vector2 centre, float startDistance, float factor, float seconds, bool wheel) {
    // Both fingers must stay on the screen, so the centre keeps a quarter of the width from either side.
    centre.x = Clamp(centre.x, screenSize.x / 4, screenSize.x * 3 / 4);
    centre.y = Clamp(centre.y, edgeMargin, screenSize.y - edgeMargin);
    const float widest = Widest(centre);
    const float totalLog = std::abs(std::log(factor));
    while (std::abs(std::log(factor)) > 1e-6f) {
        // One stroke goes as far as it can: from the usual spread, or from an edge of what fits.
        const float stroke =
            factor > 1 ? std::min(factor, widest / closestFingers) : std::max(factor, closestFingers / widest);
        float from = startDistance > 0 ? startDistance : screenSize.x * usualSpread;
        from = factor > 1 ? Clamp(from, closestFingers, widest / stroke) : Clamp(from, closestFingers / stroke, widest);
        strokes.push_back({centre, from, from * stroke, seconds * std::abs(std::log(stroke)) / totalLog, wheel});
        factor /= stroke;
        startDistance = 0;
    }
}

void InputFeed::PlayPinch(double realTime) {
    if (strokes.empty()) return;
    Stroke& stroke = strokes.front();
    Finger* first = Find(pinchFirst);
    Finger* second = Find(pinchSecond);
    const Vector2 half{stroke.fromDistance / 2, 0};
    if (!first || !second) {
        // The fingers of the last stroke have to be seen to lift first.
        const bool lifting = std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) {
            return f.pointer == pinchFirst || f.pointer == pinchSecond;
        });
        if (lifting) return;
        Press(pinchFirst, stroke.centre - half);
        Press(pinchSecond, stroke.centre + half);
        Find(pinchFirst)->fromWheel = Find(pinchSecond)->fromWheel = stroke.wheel;
        stroke.startTime = realTime;
        return;
    }
    if (stroke.startTime < 0) stroke.startTime = realTime;
    const float t = stroke.seconds > 0 ? static_cast<float>((realTime - stroke.startTime) / stroke.seconds) : 1.f;
    const float distance = Lerp(stroke.fromDistance, stroke.toDistance, SmoothStep(t));
    const Vector2 offset{distance / 2, 0};
    first->position = stroke.centre - offset;
    second->position = stroke.centre + offset;
    if (t < 1 || (stroke.wheel && realTime - stroke.startTime < wheelHoldSeconds)) return;
    strokes.pop_front();
    first->lift = second->lift = Lift::Ended;
}

void InputFeed::PressKey(Key key) {
    keyEvents.push_back({KeyEvent::Press, key, {}});
}

void InputFeed::ReleaseKey(Key key) {
    keyEvents.push_back({KeyEvent::Release, key, {}});
}

void InputFeed::Type(std::string_view utf8) {
    if (!utf8.empty()) keyEvents.push_back({KeyEvent::Text, Key::Back, std::string(utf8)});
}

void InputFeed::Fill(Input& input, double realTime, TextEntry* keyboard) {
    PlayPinch(realTime);

    std::vector<Touch> frame;
    frame.reserve(fingers.size());
    for (Finger& finger : fingers) {
        Touch touch{finger.fingerId, finger.position, finger.position - finger.shown, TouchPhase::Stationary,
                    finger.startTime};
        touch.fromWheel = finger.fromWheel;
        if (finger.startTime < 0) {
            // The first frame shows where it went down, however far it has gone since.
            touch.phase = TouchPhase::Began;
            touch.position = finger.shown;
            touch.deltaPosition = {};
            touch.startTime = finger.startTime = realTime;
        } else if (finger.lift != Lift::None) {
            touch.phase = finger.lift == Lift::Ended ? TouchPhase::Ended : TouchPhase::Cancelled;
            finger.gone = true;
        } else if (touch.deltaPosition != Vector2()) {
            touch.phase = TouchPhase::Moved;
        }
        finger.shown = touch.position;
        frame.push_back(touch);
    }
    std::erase_if(fingers, [](const Finger& f) { return f.gone; });
    input.SetTouches(std::move(frame));
    input.SetScroll(scrollPosition, std::exchange(scrollDelta, {}));

    // A key pressed and released before the frame is held for this one and let go in the next.
    std::uint64_t fresh = 0, late = 0;
    std::string typed;
    const auto entry = [&] { return keyboard && keyboard->Current() ? keyboard : nullptr; };
    for (KeyEvent& event : keyEvents) {
        const std::uint64_t bit = Input::Bit(event.key);
        if (event.key == Key::Control && event.kind != KeyEvent::Text) control = event.kind == KeyEvent::Press;
        if (event.kind == KeyEvent::Text) {
            if (TextEntry* open = entry()) {
                open->Type(event.text);
            } else {
                typed += event.text;
            }
        } else if (event.kind == KeyEvent::Release) {
            if (fresh & bit) {
                late |= bit;
            } else {
                keysDown &= ~bit;
            }
        } else if (TextEntry* open = entry()) {
            open->Press(event.key, control);
        } else if (!(keysDown & bit)) {
            keysDown |= bit;
            fresh |= bit;
            late &= ~bit;
        }
    }
    keyEvents.clear();
    input.SetKeys(keysDown);
    input.SetTypedText(std::move(typed));
    keysDown &= ~late;
}

bool InputFeed::IsIdle() const {
    return fingers.empty() && strokes.empty() && keyEvents.empty() && keysDown == 0 && scrollDelta == Vector2();
}

}  // namespace Engine
