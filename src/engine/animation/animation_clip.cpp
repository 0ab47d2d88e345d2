/*
 * Keeps a clip's events sorted and its length settled, finds the events that a step of playback
 * passes, and calls them. `PassEvents` collects into a list; `SendEvents` later walks that list,
 * calls the methods by name and empties it. Collecting relies on `Settle` having ordered the
 * events and, for an authored length, brought them within it.
 */
#include "engine/animation/animation_clip.h"

#include <any>

namespace Engine {

void ClipCurve::Describe(TypeBuilder<ClipCurve>& type) {
    type.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("curve", &ClipCurve::curve);
}

void ClipEvent::Describe(TypeBuilder<ClipEvent>& type) {
    type.Field("time", &ClipEvent::time).Field("method", &ClipEvent::method).Field("text", &ClipEvent::text);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Base<DataAsset>()
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

void AnimationClip::AddCurve(ClipCurve curve) {
    curves.push_back(std::move(curve));
    Settle();
}

void AnimationClip::AddEvent(ClipEvent event) {
    events.push_back(std::move(event));
    Settle();
}

void AnimationClip::OnAfterRestoring() {
    Settle();
}

void AnimationClip::Settle() {
    // Stable, so events at the same time keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (length > 0) {
        for (ClipEvent& event : events) event.time = Clamp(event.time, 0, length);
        return;
    }
    // A curve ending at 1.5 and an event at 2 give a length of 2; with neither, it becomes 0.
    float end = 0;
    for (const ClipCurve& curve : curves) end = std::max(end, curve.curve.EndTime());
    for (const ClipEvent& event : events) end = std::max(end, event.time);
    length = end;
}

void PassEvents(const std::shared_ptr<const AnimationClip>& clip, double from, double to, SceneObject& object,
                std::vector<PassedEvent>& passed) {
    if (!clip || clip->Events().empty() || !(to > from)) return;
    const double length = clip->Length();
    // The pointer leads into the clip's own vector, so adding an event to the clip before
    // `SendEvents` has run could leave it dangling.
    const auto pass = [&](const ClipEvent& event) { passed.push_back({&object, &event, clip}); };
    if (!clip->Loops() || length <= 0) {
        for (const ClipEvent& event : clip->Events()) {
            // The range excludes `to`, so an event at the very end needs the second test: with
            // length 1, a step from 0.9 to 1 passes an event at 1.
            if (event.time >= from && (event.time < to || to >= length)) pass(event);
        }
        return;
    }
    // Each lap passes the events at its own times; one at the very end of a lap comes with the next lap's start.
    for (double lap = std::max(0.0, std::floor(from / length) - 1); lap * length < to; ++lap) {
        for (const ClipEvent& event : clip->Events()) {
            // Starting one lap early catches that end event: with length 2, a step from 4 to 4.1
            // begins at lap 1, where an event at 2 falls on 4.
            const double at = lap * length + event.time;
            if (at >= from && at < to) pass(event);
        }
    }
}

namespace {

bool HasMethod(const TypeInfo& type, std::string_view name) {
    for (const Callable& method : type.methods) {
        if (method.name == name) return true;
    }
    return std::any_of(type.bases.begin(), type.bases.end(),
                       [&](const TypeInfo::BaseClass& base) { return HasMethod(*base.type, name); });
}

}  // namespace

void SendEvents(std::vector<PassedEvent>& passed) {
    for (const PassedEvent& item : passed) {
        // Made only when a method may take it: a text does not fit inside `std::any`, and most events carry none.
        std::array<std::any, 1> argument;
        const auto text = [&]() -> Callable::Arguments {
            if (!argument[0].has_value()) argument[0] = item.event->text.value_or(std::string());
            return argument;
        };
        // By index, since a method may add components; one destroyed meanwhile is skipped.
        for (std::size_t i = 0; item.object && i < item.object->Components().size(); ++i) {
            Component* component = item.object->Components()[i];
            if (component->IsDestroyed()) continue;
            Guarded(component, [&] {
                const Instance instance = Instance::Of(*component);
                // An event with text tries the method with it, then without. One without text
                // tries the bare call first, and passes an empty string if that fails but the name
                // exists, so a method that takes a text still runs.
                if (item.event->text && TryInvoke(instance, item.event->method, text())) return;
                if (TryInvoke(instance, item.event->method)) return;
                if (!item.event->text && HasMethod(*instance.type, item.event->method)) {
                    TryInvoke(instance, item.event->method, text());
                }
            });
        }
    }
    passed.clear();
}

}  // namespace Engine
